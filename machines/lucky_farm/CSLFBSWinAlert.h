#pragma once
// The mill bonus's result: the coins won roll up, the board shows the free
// spins, their multiplier and the expanding wild; collect pays and starts the
// free spins, double (after an advertisement) doubles coins, spins and
// multiplier but not the expanding wild.
//
// The scene sets, beside CSAlertRewardAnim's parts: bonusGame, boardScript, reels.
#include <functional>
#include <string>

#include "lobby/CSAlertRewardAnim.h"

namespace slots {

class CSLFBGAlertBoard;
class CSLFBonusGame;
class CSReels;

class CSLFBSWinAlert final : public CSAlertRewardAnim {
 public:
  Ref<CSLFBonusGame> bonusGame;
  Ref<CSLFBGAlertBoard> boardScript;
  Ref<CSReels> reels;

  void Appear(std::function<void()> callback) override;
  void OnCollect() override;
  void OnDouble() override;

 protected:
  std::string NoCoinsText() const override;

  bool collected() const { return _collected; }

 private:
  void ShowBoard();
  bool _collected = false;
};

}  // namespace slots
