#include "machines/zombieland/CSZLBGStartAlert.h"

#include "engine/CSReels.h"
#include "engine/CSReelsAnimation.h"
#include "machines/zombieland/CSZLBonusGame.h"

namespace slots {

void CSZLBGStartAlert::OnCollect() {
  if (!_active) return;  // one start per opening: the button still takes taps while it fades
  CSAlert::OnCollect();
  if (bonusGame) bonusGame->Appear(graveCount);
  if (reels && reels->reelsAnimation()) reels->reelsAnimation()->StopAnimatePlayLines();
}

}  // namespace slots
