#pragma once
// The scatter bonus alert: the coins won roll up, the board shows the free
// spins and their multiplier; collect pays and starts the free spins, double
// (after an advertisement) doubles coins, spins and multiplier.
//
// The scene sets, beside CSAlertRewardAnim's parts: boardScript, reels.
#include <functional>
#include <memory>
#include <string>

#include "lobby/CSAlertRewardAnim.h"
#include "machines/classic_seven/CSCSRules.h"

namespace slots {

class CSLFBGAlertBoard;
class CSReels;

class CSCSWinAlert final : public CSAlertRewardAnim {
 public:
  Ref<CSLFBGAlertBoard> boardScript;
  Ref<CSReels> reels;

  using CSAlertRewardAnim::Appear;
  void Appear(std::shared_ptr<CSCSBonusGameSettings> settings, std::function<void()> callback);
  void OnCollect() override;
  void OnDouble() override;

  const std::shared_ptr<CSCSBonusGameSettings>& settings() const { return _settings; }

 protected:
  std::string NoCoinsText() const override;

 private:
  void ShowBoard();
  std::shared_ptr<CSCSBonusGameSettings> _settings;
  bool _collected = false;
};

}  // namespace slots
