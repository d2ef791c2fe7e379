/*
 * Runs an endless pulse on the arrow and its glow, switched by the animate property. Every change
 * goes through Apply, which kills the running tweens and resets the scale, then either hides the
 * glow or starts both loops afresh. Disabling or destroying the arrow switches the pulse off by
 * the same path.
 */
#include "machines/lucky_farm/CSLFBGArrow.h"

#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"

namespace slots {

void CSLFBGArrow::Start() {
  if (glow) _glow = glow->GetComponent<Image>();
}

void CSLFBGArrow::animate(bool value) {
  // Without this check, setting true again would restart a running pulse.
  if (value == _animate) return;
  _animate = value;
  Apply();
}

void CSLFBGArrow::OnDisable() {
  if (_animate) animate(false);
}

void CSLFBGArrow::OnDestroy() {
  if (_animate) animate(false);
}

void CSLFBGArrow::Apply() {
  Tween::KillAll(gameObject());
  if (glow) Tween::KillAll(glow.get());
  // animate may be switched on before Start has found the Image, so it is looked up here too.
  if (!_glow && glow) _glow = glow->GetComponent<Image>();
  transform().localScale({1, 1, 1});
  if (!_animate) {
    if (_glow) _glow->color({clean.r, clean.g, clean.b, 0});
    return;
  }
  Debug::Log("animate");
  Tween::Scale(gameObject(), Vec3{0.9f, 1.1f, 1}, 1.0f).Loops(-1, LoopType::Yoyo);
  if (!_glow) return;
  Ref<Image> image = _glow;
  const Color c = clean;
  Tween::Value(glow.get(), 0, 0.5f, 1.0f).Loops(-1, LoopType::Yoyo).OnUpdate([image, c](float a) {
    if (image) image->color({c.r, c.g, c.b, a});
  });
}

}  // namespace slots
