/*
 * Holds the gamble's payout until the alert is admitted, and zeroes the panel's pending win before
 * the inherited collect runs.
 */
#include "machines/cards/CSZLGambleAlert.h"

#include "panels/CSBottomPanel.h"

namespace slots {

void CSZLGambleAlert::Appear(float coins) {
  Ref<CSZLGambleAlert> me(this);
  if (!Admit([me, coins] {
        if (me) me->Appear(coins);
      }))
    return;
  _reward = coins;
  Appear(std::function<void()>());
}

void CSZLGambleAlert::OnCollect() {
  if (hudPanel) hudPanel->win(0);
  CSAlertRewardAnim::OnCollect();
}

}  // namespace slots
