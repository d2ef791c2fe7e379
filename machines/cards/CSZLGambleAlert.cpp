/*
 * Stores the reward before the base opening, and clears the pending win before the base collects.
 */
#include "machines/cards/CSZLGambleAlert.h"

#include "panels/CSBottomPanel.h"

namespace slots {

void CSZLGambleAlert::Appear(float coins) {
  _reward = coins;
  Appear(std::function<void()>());
}

void CSZLGambleAlert::OnCollect() {
  if (hudPanel) hudPanel->win(0);
  CSAlertRewardAnim::OnCollect();
}

}  // namespace slots
