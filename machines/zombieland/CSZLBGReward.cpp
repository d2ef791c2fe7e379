/*
 * Fades a label through its CanvasGroup and remembers the last requested state, so that a repeated
 * request starts no new fade.
 */
#include "machines/zombieland/CSZLBGReward.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace slots {

void CSZLBGReward::Awake() {
  _group = gameObject()->GetComponent<CanvasGroup>();
  if (!_group) {
    _group = gameObject()->AddComponent<CanvasGroup>();
    _group->alpha(0);
  }
}

void CSZLBGReward::animate(bool value) {
  if (value == _animate) return;
  _animate = value;
  // A fade still running would compete with the new one for the opacity.
  Tween::KillAll(gameObject());
  if (_group) Tween::Fade(_group.get(), value ? 1.0f : 0.0f, kFade);
}

}  // namespace slots
