#pragma once
// A small machine screen for tests and benchmarks: the services, a reels object
// with five reels of a test symbol, the example machine's lines and symbols, the
// bottom and top bars with the coin bank and experience bar, the paged view with
// the free-spin panel, the reward alert and the store.
//
// Spin results: every weighted draw of a spin has been made by 2.7 s (reel 4's
// last one comes at about 2.57 s), and the reels stop from 2.5 s to 2.9 s without
// another draw in the visible rows. Land() puts a chosen grid there, so the
// evaluation at 2.9 s reads it, exactly as if the draws had given it.
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "HeadlessGame.h"
#include "engine/CSMachineData.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "platform/Audio.h"

namespace slots {

class Button;
class CSAlertRewardAnim;
class CSBankCoinPanel;
class CSBottomPanel;
class CSExpandWild;
class CSExperiencePanel;
class CSFreeGamePanel;
class CSGameSettings;
class CSGameStore;
class CSReelAutoSpin;
class CSReelsAnimation;
class CSSoundManager;
class CSTopPanel;
class PagedScrollView;

// The machine's symbol: nothing of its own.
class TestSymbol final : public CSSymbol {
 public:
  using CSSymbol::CSSymbol;
};

// What the machine's own controller would do, recorded.
class TestReels final : public CSReels {
 public:
  std::vector<int32_t> bonusGames;  // the scatter counts BonusGame was called with
  int32_t freeSpinsToGive = 0;      // the count the machine's bonus settings would give

  void BonusGame(int32_t scatterCount) override;
  void UpdateFreeGamePanel(bool value) override;
};

struct MachineOptions {
  float coins = 10000;
  int32_t minBet = 25;
  int32_t maxStep = 10;
  // Replaces the example machine's lines (empty: keep them).
  std::vector<CSLine> lines;
  // Changes to the example's design data before the screen is built.
  std::function<void(CSMachineData&)> design;
};

// [column][row], row 0 at the bottom.
using Grid = std::array<std::array<CSSymbolType, 3>, 5>;

// Three rows, top first, five kinds each: "W" wild, "S" scatter, "3".."13" the
// ordinary kinds. Rows("3 3 3 3 3", "4 5 6 7 8", "W S 9 10 11").
Grid Rows(std::string_view top, std::string_view middle, std::string_view bottom);

class Machine {
 public:
  static constexpr float kTile = 240;  // the art's symbol size
  static constexpr const char* kSpinPath = "Canvas/BottomPanel/Spin";
  static constexpr const char* kPlusPath = "Canvas/BottomPanel/Plus";  // one bet step up

  explicit Machine(MachineOptions options = {});
  ~Machine();

  // The symbol at a cell of the visible grid.
  CSSymbol* At(int32_t column, int32_t row) const;

  HeadlessGame game;
  CSMachineData design;
  RecordingAudio* sounds = nullptr;

  CSGameSettings* settings = nullptr;
  CSSoundManager* soundManager = nullptr;
  TestReels* reels = nullptr;
  CSReelsAnimation* presentation = nullptr;
  CSExpandWild* expandWild = nullptr;
  CSReelAutoSpin* autoSpin = nullptr;
  CSBottomPanel* bottom = nullptr;
  Button* spinButton = nullptr;
  CSTopPanel* top = nullptr;
  CSBankCoinPanel* bank = nullptr;
  CSExperiencePanel* xp = nullptr;
  CSGameStore* store = nullptr;
  PagedScrollView* pages = nullptr;
  CSFreeGamePanel* freePanel = nullptr;
  CSAlertRewardAnim* rewardAlert = nullptr;

  int count(const char* sound) const { return sounds->count(sound); }

  // The kinds the visible cells show, and setting them directly.
  Grid Shown() const;
  void SetGrid(const Grid& grid);
  // For a spin that has just started: run to its last draw, put `grid` there,
  // and run on until the reels have stopped and the result is evaluated.
  void Land(const Grid& grid);
  // Press spin (a tap through the input), then Land.
  void SpinTo(const Grid& grid);
  // Frames until the n-th spin of the screen has started (counted by "spin_start").
  bool RunUntilSpins(int n, double maxSeconds = 30);
};

}  // namespace slots
