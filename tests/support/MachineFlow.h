#pragma once
// A machine screen opened headless on a save of its own, and the spins a flow test
// lands: the fixture every machine's flow tests derive from, and the grids they land.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameData.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "engine/CSSymbolType.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "platform/GameObject.h"

namespace slots {

// [column][row], row 0 at the bottom.
using Grid = std::array<std::array<CSSymbolType, 3>, 5>;

namespace grids {
using T = CSSymbolType;
// No two neighbouring reels share a kind on any machine: no line pays, no scatter.
inline constexpr Grid kNothing = {{{T::Symbol_3, T::Symbol_4, T::Symbol_5},
                                   {T::Symbol_6, T::Symbol_7, T::Symbol_8},
                                   {T::Symbol_9, T::Symbol_10, T::Symbol_11},
                                   {T::Symbol_3, T::Symbol_4, T::Symbol_5},
                                   {T::Symbol_6, T::Symbol_7, T::Symbol_8}}};
// Classic Seven: three cherries at the left of the middle line (line 1) and nothing
// else that pays, 12 line bets. Top row 3 4 5 6 7, middle 13 13 13 8 9, bottom
// 10 11 12 3 4.
inline constexpr Grid kCherries = {{{T::Symbol_10, T::Symbol_13, T::Symbol_3},
                                    {T::Symbol_11, T::Symbol_13, T::Symbol_4},
                                    {T::Symbol_12, T::Symbol_13, T::Symbol_5},
                                    {T::Symbol_3, T::Symbol_8, T::Symbol_6},
                                    {T::Symbol_4, T::Symbol_9, T::Symbol_7}}};
// Lucky Farm: three cows at the left of the middle line, 60 line bets.
inline constexpr Grid kCows = {{{T::Symbol_10, T::Symbol_4, T::Symbol_5},
                                {T::Symbol_9, T::Symbol_4, T::Symbol_6},
                                {T::Symbol_8, T::Symbol_4, T::Symbol_7},
                                {T::Symbol_7, T::Symbol_8, T::Symbol_8},
                                {T::Symbol_6, T::Symbol_9, T::Symbol_10}}};
// Zombieland: three zombies at the left of the middle line, 100 line bets.
inline constexpr Grid kZombies = {{{T::Symbol_4, T::Symbol_3, T::Symbol_10},
                                   {T::Symbol_5, T::Symbol_3, T::Symbol_11},
                                   {T::Symbol_6, T::Symbol_3, T::Symbol_5},
                                   {T::Symbol_7, T::Symbol_8, T::Symbol_6},
                                   {T::Symbol_11, T::Symbol_9, T::Symbol_4}}};
}  // namespace grids

// `grid` with scatters on the top row of its first `count` reels.
inline Grid WithScatters(Grid grid, int count) {
  for (int i = 0; i < count; ++i) grid[static_cast<size_t>(i)][2] = CSSymbolType::SymbolScatter;
  return grid;
}
// `grid` with three scatters on the top row of reels 0, 2 and 4.
inline Grid TopScatters(Grid grid) {
  grid[0][2] = grid[2][2] = grid[4][2] = CSSymbolType::SymbolScatter;
  return grid;
}

// The visible cells of `reels` show `grid`.
inline void PutGrid(CSReels& reels, const Grid& grid) {
  for (int32_t c = 0; c < 5; ++c)
    for (int32_t r = 0; r < 3; ++r)
      reels.CellToSymbol({c, r})->SetType(grid[static_cast<size_t>(c)][static_cast<size_t>(r)]);
}
// For a spin that has just started: its draws are all made by 2.7 s; put `grid`
// there and run on until the reels have stopped (2.9 s) and it is evaluated.
inline void Land(HeadlessGame& game, CSReels& reels, const Grid& grid) {
  game.RunFor(2.7);
  PutGrid(reels, grid);
  game.RunFor(0.2);
}

// `Reels` and `Bottom` are the machine's own, for tests that use what only it has.
template <class Reels = CSReels, class Bottom = CSBottomPanel>
class MachineFlowOf : public ::testing::Test {
 protected:
  static constexpr const char* kSpin = "Canvas/BottomPanel/Spin";
  // A bonus's win alert, on every machine.
  static constexpr const char* kWinCollect = "Canvas/WinAlert/Board/Panel/Layout/Collect";
  static constexpr const char* kWinDouble = "Canvas/WinAlert/Board/Panel/Layout/Double";

  void TearDown() override { game.reset(); }

  // The screen `scene` on a save of `data`, run until the advertisements have loaded.
  void OpenScene(const std::string& scene, const CSGameData& data, double settle = 1.1) {
    game.reset();  // leaving pays what was in play: before the new record is written
    ASSERT_TRUE(CSSaveFile(SavePath()).Save(data));
    ReopenScene(scene, settle);
  }
  // The screen again, on the save as the last one left it.
  void ReopenScene(const std::string& scene, double settle = 1.1) {
    game.reset();  // one world at a time
    game = HeadlessGame::Open(scene);
    game->RunFor(settle);
    reels = Get<Reels>("Canvas/ReelsFrame/Reels");
    bank = Get<CSBankCoinPanel>("Canvas/TopPanel/Coins");
    bottom = Get<Bottom>("Canvas/BottomPanel");
    ASSERT_TRUE(reels && bank && bottom) << scene << " is no machine screen";
  }

  // The screen gone as a kill would leave it: the save and the journal as they were
  // on disk, nothing of what leaving writes.
  void Kill() {
    namespace fs = std::filesystem;
    const std::string files[] = {SavePath(), SavePath() + ".journal"};
    for (const auto& f : files)
      fs::copy_file(f, f + ".killed", fs::copy_options::overwrite_existing);
    game.reset();
    for (const auto& f : files) fs::rename(f + ".killed", f);
  }

  // The component `C` on the object at `path`; null when either is missing.
  template <class C>
  C* Get(const std::string& path) const {
    GameObject* go = game->Find(path);
    return go ? go->template GetComponent<C>() : nullptr;
  }

  void PutGrid(const Grid& grid) { slots::PutGrid(*reels, grid); }
  void Land(const Grid& grid) { slots::Land(*game, *reels, grid); }
  // A tap on Spin, landing on `grid`.
  void SpinTo(const Grid& grid) {
    ASSERT_TRUE(reels->enable()) << "the reels are still busy";
    ASSERT_TRUE(game->Tap(kSpin));
    Land(grid);
  }

  std::unique_ptr<HeadlessGame> game;
  Reels* reels = nullptr;
  CSBankCoinPanel* bank = nullptr;
  Bottom* bottom = nullptr;
};

using MachineFlow = MachineFlowOf<>;

}  // namespace slots
