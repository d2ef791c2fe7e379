#pragma once
// The first launch's alert: pays the welcome bonus, then offers the sign-in
// panel of the promoted method once; closing that panel collects the first
// daily reward. With no "AuthButton" on screen there is no offer, and the
// day's reward waits on its collect button.
//
// The scene sets, beside CSAlertRewardAnim's parts: dailyReward.
#include "lobby/CSAlertRewardAnim.h"

namespace slots {

class CSLobbyDailyReward;

class CSAlertWellcome : public CSAlertRewardAnim {
 public:
  Ref<CSLobbyDailyReward> dailyReward;

  void Appear(std::function<void()> callback) override;
  void OnCollect() override;
  void OnLunchRegisterPanel();

 private:
  bool _collected = false;
};

}  // namespace slots
