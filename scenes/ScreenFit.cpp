/*
 * Checks the canvas size every frame after the updates, but moves and resizes the registered
 * objects only when that size has changed.
 */
#include "scenes/ScreenFit.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/CanvasScaler.h"

namespace slots {

void ScreenFit::Awake() {
  _scaler = gameObject()->GetComponent<CanvasScaler>();
}

void ScreenFit::LateUpdate() {
  const Vec2 size = transform().size();
  if (size.x <= 0 || size.y <= 0) return;
  if (_scaler) {
    const Vec2 ref = _scaler->referenceResolution;
    // 1 matches the height, 0 the width: 2560x1080 is 2.37 against 1.78, so it gets 1, while
    // 1024x768 gets 0.
    const float match = size.x / size.y > ref.x / ref.y ? 1.0f : 0.0f;
    if (_scaler->matchWidthOrHeight() != match) _scaler->matchWidthOrHeight(match);
  }
  if (size == _fitted) return;
  _fitted = size;
  for (const Pin& p : top)
    if (p.object) {
      const Vec3 at = p.object->transform().localPosition();
      p.object->transform().localPosition({at.x, size.y / 2 - p.offset, at.z});
    }
  for (const Pin& p : bottom)
    if (p.object) {
      const Vec3 at = p.object->transform().localPosition();
      p.object->transform().localPosition({at.x, -size.y / 2 + p.offset, at.z});
    }
  for (const Ref<GameObject>& go : fullWidth)
    if (go) go->transform().size({std::max(size.x, 1920.0f), go->transform().size().y});
  for (const Ref<GameObject>& go : cover)
    if (go) {
      // The larger candidate wins on each side: 2560x1080 gives 2560x1440, which overflows the
      // height but leaves no gap.
      const float w = std::max(size.x, size.y * 16 / 9), h = std::max(size.y, size.x * 9 / 16);
      go->transform().size({w, h});
    }
}

}  // namespace slots
