#include "machines/classic_seven/CSCSWinAlert.h"

#include "engine/CSReels.h"
#include "machines/lucky_farm/CSLFBGAlertBoard.h"
#include "online/CSAdMobManager.h"
#include "panels/CSBottomPanel.h"

namespace slots {

void CSCSWinAlert::Appear(std::shared_ptr<CSCSBonusGameSettings> settings,
                          std::function<void()> callback) {
  Ref<CSCSWinAlert> me(this);
  if (!Admit([me, settings, callback] {
        if (me) me->Appear(settings, callback);
      }))
    return;
  _settings = settings ? std::move(settings) : CSCSBonusGameSettings::Zero();
  _reward = _settings->coins;
  _collected = false;
  ShowBoard();
  CSAlertRewardAnim::Appear(std::move(callback));
}

void CSCSWinAlert::ShowBoard() {
  if (!boardScript || !_settings) return;
  boardScript->multiplier(_settings->multiplier);
  boardScript->freeSpins(_settings->freeSpins);
}

void CSCSWinAlert::OnCollect() {
  // One collect per opening: the buttons still take taps while it fades out.
  if (!_active || _collected) return;
  _collected = true;
  // The line win of the spin that brought the scatters: the free spins that
  // follow no longer credit it, so it is paid here, once.
  if (reels && reels->basePanel) reels->basePanel->CollectWin();
  if (reels) reels->freeGame(true);
  AddCoins();
  Ref<CSCSWinAlert> self(this);
  Disappear([self] {
    if (!self || !self->boardScript) return;
    self->boardScript->multiplier(0);
    self->boardScript->freeSpins(0);
    self->boardScript->expandWild(false);
  });
}

void CSCSWinAlert::OnDouble() {
  if (!CSAdMobManager::instance || _collected) return;  // nothing to watch, or too late
  Ref<CSCSWinAlert> self(this);
  CSAdMobManager::instance->ShowAds([self] {
    if (!self || !self->_settings || self->_collected) return;
    CSCSRules::DoubleEffect(*self->_settings);
    self->ShowBoard();
    self->AnimateRewardCoins(self->_reward, self->_reward * 2);
    self->_reward *= 2;
    if (self->reels)
      self->reels->JournalBonusResult(&self->paying, self->_reward, self->_settings->freeSpins,
                                      self->_settings->multiplier);
    self->EnableDoubleButton(false);
  });
}

std::string CSCSWinAlert::NoCoinsText() const {
  return boardScript ? boardScript->PrizeText() : std::string();
}

}  // namespace slots
