/*
 * Runs one endless yoyo tween on the glint, started in Start and killed in OnDestroy through the
 * same guarded setter.
 */
#include "machines/classic_seven/CSCSBlock.h"

#include "platform/Tween.h"

namespace slots {

void CSCSBlock::Awake() {
  _rectTransform = &gameObject()->transform();
}

void CSCSBlock::Start() {
  animate(true);
}

void CSCSBlock::OnDestroy() {
  animate(false);
}

void CSCSBlock::animate(bool value) {
  if (value == _animate) return;
  _animate = value;
  if (!value) {
    _tween.Kill();
    return;
  }
  if (!blick || !_rectTransform) return;
  // Half the height plus the margin, downwards: a block 300 high gives -(100 + 150) = -250.
  const float to = -(kBeyond + _rectTransform->size().y / 2);
  _tween = Tween::MoveLocalY(blick.get(), to, kSweep)
               .Ease(Ease::InOutSine)
               .Loops(-1, LoopType::Yoyo)
               .Idle();
}

}  // namespace slots
