/*
 * Moves a shine band across the object's Image with one looping tween. enable() starts or stops
 * the tween, its updates store a new _shineLocation, and ShowBand copies that to the image. Start
 * looks up the image, so a position set earlier reaches it only then.
 */
#include "lobby/CSGlowAnimation.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"

namespace slots {

void CSGlowAnimation::Start() {
  _material = gameObject()->GetComponent<Image>();
  ShowBand();  // a sweep started before the first frame
  if (!animateOnWake) return;
  Ref<CSGlowAnimation> self(this);
  Tween::DelayedCall(gameObject(), 1.0f, [self] {
    if (self && !self->_enable) self->enable(true);
  }).IgnoreTimeScale(ignoreTimeScale);
}

void CSGlowAnimation::OnDestroy() {
  if (_enable) StopSweep();
}

void CSGlowAnimation::enable(bool value) {
  if (_enable == value) return;
  _enable = value;
  if (value)
    StartSweep();
  else
    StopSweep();
}

void CSGlowAnimation::StartSweep() {
  // With duration 1 the value runs from -1 to 1 in 2 seconds: one second of pause, then one second
  // from location to location + 1.
  _action.Kill();
  // Below 0 the band holds still: the pause between two sweeps.
  _action = Tween::Value(gameObject(), -duration, 1, 2 * duration)
                .Ease(Ease::Linear)
                .Loops(repeat == 0 ? 1 : repeat)
                .IgnoreTimeScale(ignoreTimeScale)
                .Idle()
                .OnUpdate([self = Ref<CSGlowAnimation>(this)](float v) {
                  if (!self || v <= 0 || v > 1) return;
                  self->_shineLocation = self->location + v;
                  self->ShowBand();
                });
}

void CSGlowAnimation::ShowBand() {
  if (_material) _material->shine.location = _shineLocation;
}

void CSGlowAnimation::StopSweep() {
  // Rest is 0, not location; without the ShowBand after it the image would keep the last swept
  // position.
  _shineLocation = 0;
  ShowBand();
  _action.Kill();
}

}  // namespace slots
