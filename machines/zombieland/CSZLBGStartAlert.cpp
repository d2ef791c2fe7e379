/*
 * Shows how many graves may be opened and, on collect, opens the bonus board with that count and
 * stops the play-line animation.
 */
#include "machines/zombieland/CSZLBGStartAlert.h"

#include <string>
#include <utility>

#include "engine/CSReels.h"
#include "engine/CSReelsAnimation.h"
#include "machines/zombieland/CSZLBonusGame.h"
#include "platform/ui/Label.h"

namespace slots {

void CSZLBGStartAlert::Appear(std::function<void()> callback) {
  Ref<CSZLBGStartAlert> me(this);
  // When Admit refuses, nothing is shown now; the function handed to it repeats this call with the
  // same callback, provided the alert still exists.
  if (!Admit([me, callback] {
        if (me) me->Appear(callback);
      }))
    return;
  if (countLabel) countLabel->text("Open " + std::to_string(graveCount) + " graves!");
  CSAlert::Appear(std::move(callback));
}

void CSZLBGStartAlert::OnCollect() {
  if (!_active) return;  // one start per opening: the button still takes taps while it fades
  CSAlert::OnCollect();
  if (bonusGame) bonusGame->Appear(graveCount);
  if (reels && reels->reelsAnimation()) reels->reelsAnimation()->StopAnimatePlayLines();
}

}  // namespace slots
