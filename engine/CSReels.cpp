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
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "panels/CSFreeGamePanel.h"
#include "panels/CSTopPanel.h"
#include "panels/CSWinCelebration.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/PagedScrollView.h"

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
    // A spin whose bet was taken, and the free game under way, are played out as
    // a kill would have them: the bet is not lost by leaving.
    const float played =
        settleOnLeaving && (journal->spin() || journal->freeGame()) ? settleOnLeaving(*journal) : 0;
    journal->MachineLeft();
    Changed();
    CSLedger::Credit(CSCoinReason::Settle, played, "spin played out");
  }
  // What the free game has won so far was won, and is paid.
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
    // The save that credits it writes the journal without it.
    Ref<CSBottomPanel> bar = basePanel;
    if (coins && CSLedger::instance())
      coins->Add(CSLedger::instance()->Fresh(CSCoinReason::Win, pending,
                                             [bar] {
                                               if (bar) bar->win(0);
                                             }),
                 false);
  }
  CSJournal* journal = Journal(*this);
  if (basePanel->CanSpin()) {
    if (journal) {
      // Before the bet's save: the journal written with it holds the spin.
      journal->BetTaken(CSJournal::Spin{machineName,
                                        basePanel->totalBet(),
                                        CSGameSettings::instance->JournalSeed(),
                                        _freeGame,
                                        {}});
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
    if (topPanel) topPanel->OutOfCoins(basePanel.get());
    return;
  }
  // The spin pays at the bet it was started with: during autospin the bet
  // buttons stay live while the reels turn.
  _spinBet = basePanel->totalBet();
  _celebrate.Kill();  // the last win's celebration, not yet begun, is not shown now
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

void CSReels::LandNext(const std::vector<CSSymbolType>& kinds) {
  _landNext = kinds;
}

// What the player has seen of a spin stays what it is, should it be played out.
void CSReels::ReelStopped(int32_t column) {
  CSReel* r = ReelAt(column);
  if (r && _landNext.size() == static_cast<size_t>(kReelCount) * 3) {
    for (int32_t row = 0; row < 3; ++row)
      if (CSSymbol* s = (*r)[row]) s->SetType(_landNext[static_cast<size_t>(column * 3 + row)]);
    if (column == kReelCount - 1) _landNext.clear();
  }
  CSJournal* journal = Journal(*this);
  if (!journal || !journal->spin() || !r) return;
  std::vector<int32_t> kinds;
  for (int32_t row = 0; row < 3; ++row)
    kinds.push_back(static_cast<int32_t>((*r)[row] ? (*r)[row]->type : CSSymbolType::SymbolNone));
  journal->ReelShown(column, std::move(kinds));
  Changed();
}

void CSReels::JournalBonusResult(std::function<void()>* paying, float coins, int32_t freeSpins,
                                 int32_t multiplier, bool expandWild) {
  CSJournal* journal = Journal(*this);
  if (!journal) return;
  if (journal->bonus() && journal->bonus()->scatters == 0)
    journal->BonusDoubled(coins, freeSpins, multiplier);  // shown already: the double effect
  else
    journal->BonusShown(coins, freeSpins, multiplier, expandWild);
  if (paying)
    *paying = [] {
      if (CSGameSettings::instance)
        CSGameSettings::instance->journal.Paid(CSJournal::Due::BonusCoins);
    };
  Changed();
}

void CSReels::JournalBonusStep(int32_t step) {
  if (CSJournal* journal = Journal(*this)) {
    journal->BonusStepTaken(step);
    Changed();
  }
}

void CSReels::SpinCompleted() {
  StopSound("reel_spin");
  PlaySound("spin_stop");
  auto evaluate = Guarded(this, &CSReels::FindPayLines);
  if (_expandWild)
    _expandWild->CheckExpandWild(evaluate);
  else
    evaluate();
}

void CSReels::FindPayLines() {
  enable(true);
  CSPaylineList list = CSFindMatchManager::GetPayLines(
      lines, [this](CSCell c) { return CellToSymbol(c); }, _freeGame);
  if (!list.empty()) {
    CalculateResult(list);
    return;
  }
  JournalResult(list, 0);
  if (_freeGame)
    FreeGameAutoSpin();
  else
    AutoSpin();
}

void CSReels::CalculateResult(const CSPaylineList& paylines) {
  const int32_t count = static_cast<int32_t>(lines.size());
  const int32_t lineBet = count > 0 ? _spinBet / count : 0;
  const float win = CSFindMatchManager::WinAmountForPaylines(paylines, static_cast<float>(lineBet));
  if (win > 0) PlaySound("Win_1");
  if (_freeGame) {
    if (freeGamePanel) {
      freeGamePanel->SetWin(win);
      _freeGameWon = freeGamePanel->win();
    }
    JournalResult(paylines, win);
    if (_reelsAnimation)
      _reelsAnimation->StartAnimatePlayLines(paylines, Guarded(this, &CSReels::FreeGameAutoSpin));
    return;
  }
  JournalResult(paylines, win);
  if (basePanel) basePanel->win(win);
  if (!_reelsAnimation) return;
  // A bonus is its own celebration; any other win large for its bet is celebrated
  // once its lines have been shown.
  const bool bonus = !paylines.empty() && paylines.front()->type == CSSymbolType::SymbolScatter &&
                     paylines.front()->count() >= 3;
  const bool celebrate = celebration && !bonus && celebration->tiers.For(win, _spinBet);
  if (_autoSpin) {
    if (!celebrate) {
      _reelsAnimation->StartAnimatePlayLines(paylines, Guarded(this, &CSReels::AutoSpin));
      return;
    }
    Ref<CSReels> self(this);
    const int32_t bet = _spinBet;
    _reelsAnimation->StartAnimatePlayLines(paylines, [self, win, bet] {
      if (self && self->celebration)
        self->celebration->Celebrate(win, bet, Guarded(self.get(), &CSReels::AutoSpin));
    });
    return;
  }
  _reelsAnimation->StartAnimatePlayLines(paylines);
  if (!celebrate) return;
  // The endless cycle shows each line for 1.5 s with 0.5 s between: once round,
  // or the first two lines of many.
  const float once = 2.0f * static_cast<float>(std::min<size_t>(paylines.size(), 2)) - 0.5f;
  Ref<CSWinCelebration> show = celebration;
  const int32_t bet = _spinBet;
  _celebrate = Tween::DelayedCall(gameObject(), once, [show, win, bet] {
    if (show) show->Celebrate(win, bet, nullptr);
  });
}

// The spin is decided, before anything shows its win: the win becomes the pending
// win (or the free game's total), and the bonus its scatters start is owed from now
// on, until its game shows the result.
void CSReels::JournalResult(const CSPaylineList& paylines, float win) {
  CSJournal* journal = Journal(*this);
  if (!journal || !journal->spin()) return;
  if (journal->spin()->free)
    journal->ResultDecided(freeGamePanel ? freeGamePanel->win() : journal->freeGame()->win);
  else
    journal->ResultDecided(win);
  if (!_freeGame && !paylines.empty() && paylines.front()->type == CSSymbolType::SymbolScatter &&
      paylines.front()->count() >= 3)
    journal->BonusOwed(machineName, _spinBet, paylines.front()->count(),
                       CSGameSettings::instance->JournalSeed());
  Changed();
}

bool CSReels::WaitForModals(void (CSReels::*then)()) {
  ModalQueue& queue = ModalQueue::Current();
  if (queue.Idle()) return false;
  // The next spin waits under an open alert or panel and follows once all have closed.
  Ref<CSReels> self(this);
  queue.WhenIdle(gameObject(), [self, then] {
    if (self) (self.get()->*then)();
  });
  return true;
}

void CSReels::AutoSpin() {
  if (!_autoSpin || _freeGame || WaitForModals(&CSReels::AutoSpin)) return;
  Spin();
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
  _freeSpinsPlayed = 0;
  _freeGameWon = 0;
  if (pageView && pageView->currentPage() != 1) pageView->GoToPage(1);
  UpdateFreeGamePanel(true);
  if (CSJournal* journal = Journal(*this); journal && freeGamePanel) {
    // The bonus's free spins become the free game's, with its multiplier and wild.
    const uint64_t seed =
        journal->bonus() ? journal->bonus()->seed : CSGameSettings::instance->JournalSeed();
    journal->FreeGameStarted(CSJournal::FreeGame{machineName, _spinBet, freeGamePanel->freeSpins(),
                                                 0, freeGamePanel->win(), seed + 1,
                                                 CSGameManager::expandWild});
    Changed();
  }
  Tween::DelayedCall(gameObject(), kFreeSpinDelay, Guarded(this, &CSReels::FreeGameAutoSpin));
}

void CSReels::FreeGameAutoSpin() {
  if (WaitForModals(&CSReels::FreeGameAutoSpin)) return;
  if (!freeGamePanel || freeGamePanel->freeSpins() <= 0) {
    freeGame(false);
    return;
  }
  freeGamePanel->freeSpins(freeGamePanel->freeSpins() - 1);
  ++_freeSpinsPlayed;
  if (CSJournal* journal = Journal(*this); journal && journal->freeGame()) {
    journal->FreeSpinTaken();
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

std::string CSReels::FreeGameSummary(int32_t spins, int32_t multiplier, float win) {
  std::string text = std::to_string(spins) + (spins == 1 ? " FREE SPIN" : " FREE SPINS") + " AT X" +
                     std::to_string(std::max(multiplier, 1));
  if (!(win > 0)) text += "\nNO WIN THIS TIME";
  return text;
}

void CSReels::UpdateFreeGamePanel(bool value) {
  if (!freeGamePanel) return;
  if (value) {
    freeGamePanel->win(0);
    return;
  }
  FreeGameTotal total{freeGamePanel->win(), {}, {}};
  CSJournal* journal = Journal(*this);
  if (journal && journal->freeGame()) {
    // The run's total moves from the free game to its alert.
    const bool toAlert = total.win > 0 && !FreeGameTotalEvent.empty();
    journal->FreeGameEnded(toAlert);
    if (toAlert) {
      total.paying = [] {
        if (CSGameSettings::instance)
          CSGameSettings::instance->journal.Paid(CSJournal::Due::FreeGameTotal);
      };
      total.doubled = [] {
        if (!CSGameSettings::instance) return;
        CSGameSettings::instance->journal.AlertDoubled(CSJournal::Due::FreeGameTotal);
        CSGameSettings::instance->JournalChanged();
      };
    }
    Changed();
  }
  // Every free game ends with its summary, also one that won nothing.
  if (freeGameSummary)
    freeGameSummary->text(
        FreeGameSummary(_freeSpinsPlayed, freeGamePanel->winMultiplier(), freeGamePanel->win()));
  FreeGameTotalEvent.Invoke(total);
  freeGamePanel->freeSpins(0);
}

}  // namespace slots
