#pragma once
// The graves bonus's result: the coins roll up, the board shows the free spins and
// the extra multiplier; collect pays and starts the free game, double (after an
// advertisement) doubles coins, free spins and multiplier.
//
// The scene sets, beside CSAlertRewardAnim's parts: bonusGame, boardScript, reels.
#include <functional>
#include <string>

#include "lobby/CSAlertRewardAnim.h"

namespace slots {

class CSLFBGAlertBoard;
class CSReels;
class CSZLBonusGame;

class CSZLBGWinAlert final : public CSAlertRewardAnim {
 public:
  Ref<CSZLBonusGame> bonusGame;
  Ref<CSLFBGAlertBoard> boardScript;
  Ref<CSReels> reels;

  void Appear(std::function<void()> callback) override;
  void OnCollect() override;
  void OnDouble() override;

 protected:
  std::string NoCoinsText() const override;

 private:
  void ShowBoard();
  void Journal();
  bool _collected = false;
};

}  // namespace slots
