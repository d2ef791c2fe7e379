#include "machines/lucky_farm/CSLFBSWinAlert.h"

#include "core/CSGameManager.h"
#include "core/CSGameSettings.h"
#include "engine/CSReels.h"
#include "machines/lucky_farm/CSLFBGAlertBoard.h"
#include "machines/lucky_farm/CSLFBonusGame.h"
#include "machines/lucky_farm/CSLFBonusRule.h"
#include "online/CSAdMobManager.h"
#include "panels/CSBottomPanel.h"

namespace slots {
namespace {

// The mill's result, owed until collected: its coins, and its free spins at the
// multiplier (and with the expanding wild) the free game will play them at.
void Journal(CSLFBSWinAlert& alert) {
  if (!alert.reels || !alert.bonusGame) return;
  const BonusPrize prize = LuckyFarmPrize(alert.bonusGame->counters(), false);
  alert.reels->JournalBonusResult(&alert.paying, alert.reward(), prize.freeSpins, prize.multiplier,
                                  CSGameManager::expandWild);
}

}  // namespace

void CSLFBSWinAlert::Appear(std::function<void()> callback) {
  Ref<CSLFBSWinAlert> me(this);
  if (!Admit([me, callback] {
        if (me) me->Appear(callback);
      }))
    return;
  _reward = bonusGame ? static_cast<float>(bonusGame->coins()) : 0.0f;
  _collected = false;
  ShowBoard();
  if (boardScript) boardScript->expandWild(CSGameManager::expandWild);
  Journal(*this);
  CSAlertRewardAnim::Appear(std::move(callback));
}

void CSLFBSWinAlert::ShowBoard() {
  if (!boardScript || !bonusGame) return;
  boardScript->multiplier(bonusGame->mulitplier());
  boardScript->freeSpins(bonusGame->freeSpins());
}

void CSLFBSWinAlert::OnCollect() {
  // One collect per opening: the buttons still take taps while it fades out.
  if (!_active || _collected) return;
  _collected = true;
  // The line win of the spin that brought the scatters: the free spins that
  // follow no longer credit it, so it is paid here, once.
  if (reels && reels->basePanel) reels->basePanel->CollectWin();
  AddCoins();
  if (reels) reels->freeGame(true);
  Ref<CSLFBSWinAlert> self(this);
  Disappear([self] {
    if (!self) return;
    if (self->boardScript) {
      self->boardScript->multiplier(0);
      self->boardScript->freeSpins(0);
      self->boardScript->expandWild(false);
    }
    if (CSLFBonusGame* game = self->bonusGame.get()) {
      game->coins(0);
      game->mulitplier(0);
      game->freeSpins(0);
      game->expandWild(false);
      game->millArrows(0);
    }
  });
}

void CSLFBSWinAlert::OnDouble() {
  if (!CSAdMobManager::instance || _collected) return;  // nothing to watch, or too late
  Ref<CSLFBSWinAlert> self(this);
  CSAdMobManager::instance->ShowAds([self] {
    if (!self || self->_collected || !self->bonusGame) return;
    CSLFBonusGame& game = *self->bonusGame;
    CSLFBonusCounters doubled = game.counters();
    CSLFRules::DoubleEffect(doubled);
    game.mulitplier(doubled.multiplier);
    game.freeSpins(doubled.freeSpins);
    self->ShowBoard();
    self->AnimateRewardCoins(self->_reward, self->_reward * 2);
    self->_reward *= 2;
    Journal(*self);
    self->EnableDoubleButton(false);
  });
}

std::string CSLFBSWinAlert::NoCoinsText() const {
  return boardScript ? boardScript->PrizeText() : std::string();
}

}  // namespace slots
