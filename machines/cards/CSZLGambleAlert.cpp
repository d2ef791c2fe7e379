#include "machines/cards/CSZLGambleAlert.h"

#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "platform/Log.h"

namespace slots {

void CSZLGambleAlert::Appear(float coins) {
  _reward = coins;
  Appear(std::function<void()>());
}

void CSZLGambleAlert::Appear(std::function<void()> callback) {
  _owed = true;
  CSAlertRewardAnim::Appear(std::move(callback));
}

void CSZLGambleAlert::OnCollect() {
  _owed = false;  // first, so nothing can pay it a second time
  if (hudPanel) hudPanel->win(0);
  CSAlertRewardAnim::OnCollect();
}

void CSZLGambleAlert::OnDestroy() {
  CSAlertRewardAnim::OnDestroy();
  if (!_owed || !(_reward > 0)) return;
  _owed = false;
  if (CSBankCoinPanel::PayOnLeave(coinPanel.get(), _reward))
    Debug::Log("gamble stake paid on leaving");
}

}  // namespace slots
