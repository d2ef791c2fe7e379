#pragma once
// The reels controller of a machine screen: lays out the five reels, runs a spin
// from the press of the spin button to the evaluated result, takes the bet,
// credits the pending win and drives autospin and free spins. Each machine
// derives its own: what three or more scatters start, how free spins are shown.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/CSLine.h"
#include "engine/CSPayline.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Prefab.h"
#include "platform/Tween.h"

namespace slots {

class CSWinCelebration;
class Label;
class CSBottomPanel;
class CSJournal;
class CSExpandWild;
class CSFreeGamePanel;
class CSReel;
class CSReelAutoSpin;
class CSReelsAnimation;
class CSSymbol;
class CSTopPanel;
class PagedScrollView;

class CSReels : public Component {
 public:
  static constexpr int32_t kReelCount = 5;
  static constexpr float kFreeSpinDelay = 1.0f;  // from the start of free spins to the first

  // Raised with true when free spins start and false when they end.
  Event<bool> FreeGameValueChangedEvent;

  // Set up with the machine screen.
  Prefab reel;                // makes one reel (a CSReel with its symbol template)
  std::vector<CSLine> lines;  // in evaluation order
  Ref<CSBottomPanel> basePanel;
  Ref<CSFreeGamePanel> freeGamePanel;  // may be unset
  Ref<PagedScrollView> pageView;       // page 0 the game, page 1 the free-spin display
  Ref<CSTopPanel> topPanel;
  // The total of a run of free spins, for the screen's reward alert: it shows `win`,
  // runs `paying` as it pays and `doubled` when the video doubles it (both may be
  // empty). Without a listener the total stays with the free game's panel.
  struct FreeGameTotal {
    float win = 0;
    std::function<void()> paying;
    std::function<void()> doubled;
  };
  Event<const FreeGameTotal&> FreeGameTotalEvent;
  // A win large for its bet is celebrated after its lines have been shown once.
  Ref<CSWinCelebration> celebration;  // may be unset
  // On the free game's total alert: how many spins were played and at what multiplier.
  Ref<Label> freeGameSummary;  // may be unset
  // The next spin stops on these kinds, reel by reel from the left, rows from the
  // bottom (15 of them): for scripts that play a given result.
  void LandNext(const std::vector<CSSymbolType>& kinds);
  // "8 FREE SPINS AT X2", and a second line when they won nothing.
  static std::string FreeGameSummary(int32_t spins, int32_t multiplier, float win);
  // The machine's catalog name ("classic_seven", machines/MachineCatalog.h): what an
  // interrupted spin is played out with at the next start. Without it nothing is journalled.
  std::string machineName;

  ~CSReels() override = 0;  // each machine has its own

  void Spin();
  void SetAutoSpin(bool value);
  bool autoSpin() const { return _autoSpin; }
  bool enable() const { return _enable; }
  void enable(bool value);
  bool freeGame() const { return _freeGame; }
  void freeGame(bool value);

  // The lookup handed to the evaluation.
  CSSymbol* CellToSymbol(CSCell cell) const;
  CSReel* ReelAt(int32_t column) const;
  const std::array<Ref<CSReel>, kReelCount>& reels() const { return _reels; }
  Vec2 tileSize() const { return _tileSize; }
  CSReelsAnimation* reelsAnimation() const { return _reelsAnimation.get(); }

  void StartFreeGame();
  void EndFreeGame();
  void FreeGameAutoSpin();

  // In slot order.
  virtual void CalculateResult(const CSPaylineList& paylines);
  // Once per spin, when the presentation first shows 3 or more scatters.
  virtual void BonusGame(int32_t scatterCount);
  virtual void UpdateFreeGamePanel(bool value);

  // A machine's bonus game reports its result when it shows it, before the player
  // collects it; its alert runs `paying` (set here, may be null) as it pays the
  // coins: the journal lets go of them then. Called again when the result changes
  // (the double effect).
  void JournalBonusResult(std::function<void()>* paying, float coins, int32_t freeSpins,
                          int32_t multiplier, bool expandWild = false);
  // One step of the bonus game (a mill's stop, a grave's pick), kept before it shows.
  void JournalBonusStep(int32_t step);

  // Plays out the spin and the free game under way in `journal` (machines/CSSettle.h)
  // and returns their win: leaving the machine settles them as a kill would.
  static inline float (*settleOnLeaving)(const CSJournal& journal) = nullptr;

 protected:
  void Start() override;
  // Leaving while the reels turn or in the middle of free spins plays them out and
  // pays them, with what the free spins have won so far. The journal then lets go
  // of what was in flight; it keeps the pending win (the bar pays it) and a level
  // reward owed, offered again.
  void OnDestroy() override;

 private:
  void SpinCompleted();
  void ReelStopped(int32_t column);
  void FindPayLines();
  void JournalResult(const CSPaylineList& paylines, float win);
  void AutoSpin();
  // True when a modal is open or waiting: `then` runs again once none is.
  bool WaitForModals(void (CSReels::*then)());

  std::array<Ref<CSReel>, kReelCount> _reels;
  Vec2 _tileSize;
  bool _autoSpin = false;
  Ref<CSReelAutoSpin> _autoSpinComponent;
  bool _enable = false;
  Ref<CSReelsAnimation> _reelsAnimation;
  bool _freeGame = false;
  Ref<CSExpandWild> _expandWild;
  int32_t _spinBet = 0;  // the total bet of the spin under way or last evaluated
  // The free game's win so far, kept here too: leaving pays it even when the
  // free-game panel is torn down first.
  float _freeGameWon = 0;
  int32_t _freeSpinsPlayed = 0;
  std::vector<CSSymbolType> _landNext;
  TweenHandle _celebrate;  // the celebration after the lines' first showing  // the total bet of
                           // the spin under way or last evaluated
};

}  // namespace slots
