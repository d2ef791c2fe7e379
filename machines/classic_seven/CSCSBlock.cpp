/*
 * Runs the glint as one endless tween, started in Start and stopped in OnDestroy; the setter
 * ignores repeated values, so a second tween is not stacked on the first.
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
    Tween::Kill(_tweenId);
    _tweenId = 0;
    return;
  }
  if (!blick || !_rectTransform) return;
  // A block 300 high gives -(100 + 150) = -250.
  const float to = -(kBeyond + _rectTransform->size().y / 2);
  _tweenId = Tween::MoveLocalY(blick.get(), to, kSweep)
                 .Ease(Ease::InOutSine)
                 .Loops(-1, LoopType::Yoyo)
                 .Id();
}

}  // namespace slots
