#include "machines/zombieland/CSZLBGWinAlert.h"

#include "engine/CSReels.h"
#include "machines/lucky_farm/CSLFBGAlertBoard.h"
#include "machines/zombieland/CSZLBonusGame.h"
#include "machines/zombieland/CSZLBonusRule.h"
#include "machines/zombieland/CSZLRules.h"
#include "online/CSAdMobManager.h"
#include "panels/CSBottomPanel.h"

namespace slots {

void CSZLBGWinAlert::Appear(std::function<void()> callback) {
  Ref<CSZLBGWinAlert> me(this);
  if (!Admit([me, callback] {
        if (me) me->Appear(callback);
      }))
    return;
  _reward = bonusGame ? static_cast<float>(bonusGame->coins) : 0.0f;
  _collected = false;
  ShowBoard();
  Journal();
  CSAlertRewardAnim::Appear(std::move(callback));
}

// The graves' result, owed until collected: its coins, and its free spins at the
// multiplier the free game will play them at.
void CSZLBGWinAlert::Journal() {
  if (!reels || !bonusGame) return;
  const BonusPrize prize = ZombielandPrize(bonusGame->result(), false);
  reels->JournalBonusResult(&paying, _reward, prize.freeSpins, prize.multiplier);
}

void CSZLBGWinAlert::ShowBoard() {
  if (!boardScript || !bonusGame) return;
  // The multiplier the free spins will be played at (not the graves' extra count);
  // hidden when they pay plain.
  const int32_t m = CSZLRules::FreeGameMultiplier(bonusGame->result());
  boardScript->multiplier(m > 1 ? m : 0);
  boardScript->freeSpins(bonusGame->freeSpins);
}

void CSZLBGWinAlert::OnCollect() {
  // One collect per opening: the buttons still take taps while it fades out.
  if (!_active || _collected) return;
  _collected = true;
  // The line win of the spin that brought the scatters: the free spins that
  // follow no longer credit it, so it is paid here, once.
  if (reels && reels->basePanel) reels->basePanel->CollectWin();
  if (bonusGame) bonusGame->Paid();
  if (reels) reels->freeGame(true);
  AddCoins();
  Ref<CSZLBGWinAlert> self(this);
  Disappear([self] {
    if (!self || !self->boardScript) return;
    self->boardScript->multiplier(0);
    self->boardScript->freeSpins(0);
  });
}

void CSZLBGWinAlert::OnDouble() {
  if (!CSAdMobManager::instance || _collected) return;  // nothing to watch, or too late
  Ref<CSZLBGWinAlert> self(this);
  CSAdMobManager::instance->ShowAds([self] {
    if (!self || self->_collected || !self->bonusGame) return;
    CSZLBonusResult r = self->bonusGame->result();
    CSZLRules::DoubleEffect(r);
    // The coins owed if the player leaves before collecting double too.
    r.coins *= 2;
    self->bonusGame->result(r);
    self->ShowBoard();
    self->AnimateRewardCoins(self->_reward, self->_reward * 2);
    self->_reward *= 2;
    self->Journal();
    self->EnableDoubleButton(false);
  });
}

std::string CSZLBGWinAlert::NoCoinsText() const {
  return boardScript ? boardScript->PrizeText() : std::string();
}

}  // namespace slots
