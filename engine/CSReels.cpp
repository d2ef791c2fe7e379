#include "engine/CSReels.h"

#include <utility>

#include "core/CSGameManager.h"
#include "core/CSGameSettings.h"
#include "core/CSSoundManager.h"
#include "engine/CSExpandWild.h"
#include "engine/CSFindMatchManager.h"
#include "engine/CSReel.h"
#include "engine/CSReelAutoSpin.h"
#include "engine/CSReelsAnimation.h"
#include "engine/CSSymbol.h"
#include "lobby/CSAlertRewardAnim.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "panels/CSFreeGamePanel.h"
#include "panels/CSTopPanel.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/ui/PagedScrollView.h"
#include "store/CSGameStore.h"

namespace slots {
namespace {
// The live journal, when this screen's spins are journalled.
CSJournal* Journal(const CSReels& reels) {
  if (reels.machineName.empty() || !CSGameSettings::instance) return nullptr;
  return &CSGameSettings::instance->journal;
}
void Changed() {
  if (CSGameSettings::instance) CSGameSettings::instance->JournalChanged();
}
void PlaySound(const char* name) {
  if (CSSoundManager::instance) CSSoundManager::instance->Play(name);
}
void StopSound(const char* name) {
  if (CSSoundManager::instance) CSSoundManager::instance->Stop(name);
}
}  // namespace

CSReels::~CSReels() = default;

void CSReels::Start() {
  _autoSpinComponent = gameObject()->GetComponent<CSReelAutoSpin>();
  _expandWild = gameObject()->GetComponent<CSExpandWild>();
  _reelsAnimation = gameObject()->GetComponent<CSReelsAnimation>();

  const Vec2 own = transform().size();
  _tileSize = {own.x / kReelCount, own.y / 3};
  for (int32_t column = 0; column < kReelCount; ++column) {
    GameObject* made = Instantiate(reel, gameObject());
    CSReel* r = made ? made->GetComponent<CSReel>() : nullptr;
    if (!r) {
      Debug::LogError(gameObject()->name() + ": the reel template makes no reel");
      return;
    }
    r->StartWithSize(_tileSize, column);
    made->transform().localPosition({_tileSize.x * (static_cast<float>(column) + 0.5f), 0, 0});
    // Reel 4 ends up first, reel 0 fifth; the line picture and everything else
    // after them is drawn over the reels.
    made->SetSiblingIndex(0);
    _reels[static_cast<size_t>(column)] = r;
  }
  enable(true);
}

void CSReels::OnDestroy() {
  CSJournal* journal = Journal(*this);
  if (journal) {
    const auto reward = journal->levelReward;
    const float pending = journal->pendingWin;  // the bar pays it as it goes, if it has not yet
    *journal = {};
    journal->levelReward = reward;
    journal->pendingWin = pending;
    Changed();
  }
  // The spins left are given up: the save has no place to keep them, and
  // playing them out unseen would hand out wins nobody watched. What the free
  // game has won so far was won, and is paid.
  if (_freeGame && _freeGameWon > 0) {
    const float won = _freeGameWon;
    _freeGameWon = 0;  // first, so nothing can pay it a second time
    if (freeGamePanel) freeGamePanel->win(0);
    CSLedger::Credit(CSCoinReason::Win, won, "free game win");
  }
  // The switch belongs to this machine's free game; the next screen starts without it.
  CSGameManager::expandWild = false;
}

CSReel* CSReels::ReelAt(int32_t column) const {
  if (column < 0 || column >= kReelCount) return nullptr;
  return _reels[static_cast<size_t>(column)].get();
}

CSSymbol* CSReels::CellToSymbol(CSCell cell) const {
  CSReel* r = ReelAt(cell.column);
  return r ? (*r)[cell.row] : nullptr;
}

void CSReels::Spin() {
  if (!_enable || !basePanel) return;
  CSBankCoinPanel* coins = basePanel->coins.get();
  // The previous spin's win is credited here, exactly once, whether or not this
  // spin goes ahead.
  if (!_freeGame && basePanel->win() > 0) {
    const float pending = basePanel->win();
    basePanel->win(0);  // first: the save that credits it writes the journal without it
    if (coins && CSLedger::instance())
      coins->Add(CSLedger::instance()->Fresh(CSCoinReason::Win, pending), false);
  }
  CSJournal* journal = Journal(*this);
  if (basePanel->CanSpin()) {
    if (journal) {
      // Before the bet's save: the journal written with it holds the spin.
      journal->spin = CSJournal::Spin{machineName,
                                      basePanel->totalBet(),
                                      CSGameSettings::instance->JournalSeed(),
                                      _freeGame,
                                      {}};
      Changed();
    }
    if (!_freeGame) {
      if (coins && CSLedger::instance())
        coins->Add(CSLedger::instance()->Fresh(CSCoinReason::Bet,
                                               -static_cast<float>(basePanel->totalBet())),
                   false);
      basePanel->AddXP();
    }
  } else if (!_freeGame) {
    SetAutoSpin(false);
    if (topPanel && topPanel->store) topPanel->store->Appear();
    return;
  }
  // The spin pays at the bet it was started with: during autospin the bet
  // buttons stay live while the reels turn.
  _spinBet = basePanel->totalBet();
  enable(false);
  if (_reelsAnimation) _reelsAnimation->StopAnimatePlayLines();
  basePanel->win(0);
  PlaySound("spin_start");
  PlaySound("reel_spin");
  Ref<CSReels> self(this);
  for (int32_t column = 0; column < kReelCount; ++column) {
    CSReel* r = ReelAt(column);
    if (!r) continue;
    if (column == kReelCount - 1)
      r->Animate([self, column] {
        if (!self) return;
        self->ReelStopped(column);
        self->SpinCompleted();
      });
    else
      r->Animate([self, column] {
        if (self) self->ReelStopped(column);
      });
  }
}

// What the player has seen of a spin stays what it is, should it be played out.
void CSReels::ReelStopped(int32_t column) {
  CSJournal* journal = Journal(*this);
  CSReel* r = ReelAt(column);
  if (!journal || !journal->spin || !r) return;
  auto& kinds = journal->spin->shown[static_cast<size_t>(column)];
  kinds.clear();
  for (int32_t row = 0; row < 3; ++row)
    kinds.push_back(static_cast<int32_t>((*r)[row] ? (*r)[row]->type : CSSymbolType::SymbolNone));
  Changed();
}

void CSReels::JournalBonusResult(CSAlertRewardAnim* alert, float coins, int32_t freeSpins,
                                 int32_t multiplier) {
  CSJournal* journal = Journal(*this);
  if (!journal) return;
  const uint64_t seed =
      journal->bonus ? journal->bonus->seed : CSGameSettings::instance->JournalSeed();
  journal->bonus = CSJournal::Bonus{machineName, _spinBet, 0, coins, freeSpins, multiplier, seed};
  if (alert)
    alert->paying = [] {
      if (!CSGameSettings::instance) return;
      auto& j = CSGameSettings::instance->journal;
      if (j.bonus) j.bonus->coins = 0;
      if (j.bonus && j.bonus->freeSpins == 0) j.bonus.reset();
    };
  Changed();
}

void CSReels::SpinCompleted() {
  StopSound("reel_spin");
  PlaySound("spin_stop");
  Ref<CSReels> self(this);
  auto evaluate = [self] {
    if (self) self->FindPayLines();
  };
  if (_expandWild)
    _expandWild->CheckExpandWild(evaluate);
  else
    evaluate();
}

void CSReels::FindPayLines() {
  enable(true);
  CSPaylineList list = CSFindMatchManager::GetPayLines(
      lines, [this](CSCell c) { return CellToSymbol(c); }, _freeGame);
  if (CSJournal* journal = Journal(*this)) {
    // The spin is decided: its win becomes the pending win (or the free game's) below.
    journal->spin.reset();
    if (!_freeGame && !list.empty() && list.front()->type == CSSymbolType::SymbolScatter &&
        list.front()->count() >= 3)
      // The bonus it starts is owed from now on, until its game shows the result.
      journal->bonus = CSJournal::Bonus{machineName,
                                        _spinBet,
                                        list.front()->count(),
                                        0,
                                        0,
                                        0,
                                        CSGameSettings::instance->JournalSeed()};
    Changed();
  }
  if (!list.empty()) {
    CalculateResult(list);
    return;
  }
  if (_freeGame) FreeGameAutoSpin();
  if (_autoSpin && !_freeGame) Spin();
}

void CSReels::CalculateResult(const CSPaylineList& paylines) {
  const int32_t count = static_cast<int32_t>(lines.size());
  const int32_t lineBet = count > 0 ? _spinBet / count : 0;
  const float win = CSFindMatchManager::WinAmountForPaylines(paylines, static_cast<float>(lineBet));
  if (win > 0) PlaySound("Win_1");
  Ref<CSReels> self(this);
  if (_freeGame) {
    if (freeGamePanel) {
      freeGamePanel->SetWin(win);
      _freeGameWon = freeGamePanel->win();
      if (CSJournal* journal = Journal(*this); journal && journal->freeGame) {
        journal->freeGame->win = freeGamePanel->win();
        Changed();
      }
    }
    if (_reelsAnimation)
      _reelsAnimation->StartAnimatePlayLines(paylines, [self] {
        if (self) self->FreeGameAutoSpin();
      });
    return;
  }
  if (basePanel) basePanel->win(win);
  if (!_reelsAnimation) return;
  if (_autoSpin)
    _reelsAnimation->StartAnimatePlayLines(paylines, [self] {
      if (self) self->AutoSpin();
    });
  else
    _reelsAnimation->StartAnimatePlayLines(paylines);
}

void CSReels::AutoSpin() {
  if (_autoSpin && !_freeGame) Spin();
}

void CSReels::BonusGame(int32_t scatterCount) {
  SetAutoSpin(false);
  // Three scatters or more start a bonus: a short fanfare over the music.
  if (scatterCount >= 3 && CSSoundManager::instance) CSSoundManager::instance->Play("bonus_sting");
}

void CSReels::SetAutoSpin(bool value) {
  if (_freeGame || value == _autoSpin) return;
  _autoSpin = value;
  if (_autoSpinComponent) _autoSpinComponent->SwapSpinSprite(basePanel.get());
  if (value) Spin();
}

void CSReels::enable(bool value) {
  if (value == _enable) return;
  _enable = value;
  // While autospin or free spins run the bar stays as it is, so the spin button
  // can still stop autospin.
  if (!_freeGame && !_autoSpin && basePanel) basePanel->SetEnable(value);
}

void CSReels::freeGame(bool value) {
  if (value == _freeGame) return;
  _freeGame = value;
  if (basePanel) {
    basePanel->enableSpin(!value);
    // Free spins pay at the bet they started with: no bet changes meanwhile.
    basePanel->SetEnable(!value);
  }
  FreeGameValueChangedEvent.Invoke(value);
  if (value)
    StartFreeGame();
  else
    EndFreeGame();
}

void CSReels::StartFreeGame() {
  _autoSpin = false;
  _freeGameWon = 0;
  if (pageView && pageView->currentPage() != 1) pageView->GoToPage(1);
  UpdateFreeGamePanel(true);
  if (CSJournal* journal = Journal(*this); journal && freeGamePanel) {
    // The bonus's free spins become the free game's.
    const int32_t multiplier = journal->bonus ? journal->bonus->multiplier : 0;
    const uint64_t seed =
        journal->bonus ? journal->bonus->seed : CSGameSettings::instance->JournalSeed();
    journal->freeGame =
        CSJournal::FreeGame{machineName,          _spinBet, freeGamePanel->freeSpins(), multiplier,
                            freeGamePanel->win(), seed + 1};
    if (journal->bonus) {
      journal->bonus->freeSpins = 0;
      if (journal->bonus->coins == 0) journal->bonus.reset();
    }
    Changed();
  }
  Ref<CSReels> self(this);
  Tween::DelayedCall(gameObject(), kFreeSpinDelay, [self] {
    if (self) self->FreeGameAutoSpin();
  });
}

void CSReels::FreeGameAutoSpin() {
  if (!freeGamePanel || freeGamePanel->freeSpins() <= 0) {
    freeGame(false);
    return;
  }
  freeGamePanel->freeSpins(freeGamePanel->freeSpins() - 1);
  if (CSJournal* journal = Journal(*this); journal && journal->freeGame) {
    journal->freeGame->spinsLeft = freeGamePanel->freeSpins();
    Changed();
  }
  Spin();
}

void CSReels::EndFreeGame() {
  _freeGameWon = 0;  // the total-win alert takes it from here
  if (pageView) pageView->GoToPage(0);
  UpdateFreeGamePanel(false);
  CSGameManager::expandWild = false;
}

void CSReels::UpdateFreeGamePanel(bool value) {
  if (!freeGamePanel) return;
  if (value) {
    freeGamePanel->win(0);
    return;
  }
  CSJournal* journal = Journal(*this);
  if (journal) {
    // The run's total moves from the free game to its alert, or is paid at once.
    journal->freeGame.reset();
    if (freeGamePanel->win() > 0 && rewardAlert) {
      journal->rewardOwed = freeGamePanel->win();
      rewardAlert->paying = [] {
        if (CSGameSettings::instance) CSGameSettings::instance->journal.rewardOwed = 0;
      };
    }
    Changed();
  }
  if (freeGamePanel->win() > 0 && rewardAlert)
    rewardAlert->AppearWithReward(freeGamePanel->win(), {});
  freeGamePanel->freeSpins(0);
}

}  // namespace slots
