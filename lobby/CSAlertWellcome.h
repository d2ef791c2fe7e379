#pragma once
// The first launch's alert: pays the welcome bonus into the lobby's coin bank.
// The sign-in offer that follows it comes with the sign-in panels; until then
// OnLunchRegisterPanel finds no "AuthButton" and stops, as it does whenever
// that button is not on screen.
#include "lobby/CSAlertRewardAnim.h"

namespace slots {

class CSAlertWellcome : public CSAlertRewardAnim {
 public:
  void Appear(std::function<void()> callback) override;
  void OnCollect() override;
  void OnLunchRegisterPanel();

 private:
  bool _collected = false;
};

}  // namespace slots
