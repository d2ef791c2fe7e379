#pragma once
// A machine screen opened headless on a save of its own, and the spins a flow test
// lands: the fixture every machine's flow tests derive from.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameData.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "engine/CSSymbolType.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "platform/GameObject.h"

namespace slots {

// [column][row], row 0 at the bottom.
using Grid = std::array<std::array<CSSymbolType, 3>, 5>;

// `grid` with scatters on the top row of its first `count` reels.
inline Grid WithScatters(Grid grid, int count) {
  for (int i = 0; i < count; ++i) grid[static_cast<size_t>(i)][2] = CSSymbolType::SymbolScatter;
  return grid;
}

class MachineFlow : public ::testing::Test {
 protected:
  static constexpr const char* kSpin = "Canvas/BottomPanel/Spin";

  void TearDown() override { game.reset(); }

  // The screen `scene` on a save of `data`, run until the advertisements have loaded.
  void OpenScene(const std::string& scene, const CSGameData& data, double settle = 1.1) {
    ASSERT_TRUE(CSSaveFile(SavePath()).Save(data));
    game.reset();  // one world at a time
    game = HeadlessGame::Open(scene);
    game->RunFor(settle);
    reels = Get<CSReels>("Canvas/ReelsFrame/Reels");
    bank = Get<CSBankCoinPanel>("Canvas/TopPanel/Coins");
    bottom = Get<CSBottomPanel>("Canvas/BottomPanel");
    ASSERT_TRUE(reels && bank && bottom) << scene << " is no machine screen";
  }

  // The component `C` on the object at `path`; null when either is missing.
  template <class C>
  C* Get(const std::string& path) const {
    GameObject* go = game->Find(path);
    return go ? go->GetComponent<C>() : nullptr;
  }

  void PutGrid(const Grid& grid) {
    for (int32_t c = 0; c < 5; ++c)
      for (int32_t r = 0; r < 3; ++r)
        reels->CellToSymbol({c, r})->SetType(grid[static_cast<size_t>(c)][static_cast<size_t>(r)]);
  }
  // For a spin that has just started: its draws are all made by 2.7 s; put `grid`
  // there and run on until the reels have stopped (2.9 s) and it is evaluated.
  void Land(const Grid& grid) {
    game->RunFor(2.7);
    PutGrid(grid);
    game->RunFor(0.2);
  }
  // A tap on Spin, landing on `grid`.
  void SpinTo(const Grid& grid) {
    ASSERT_TRUE(reels->enable()) << "the reels are still busy";
    ASSERT_TRUE(game->Tap(kSpin));
    Land(grid);
  }

  std::unique_ptr<HeadlessGame> game;
  CSReels* reels = nullptr;
  CSBankCoinPanel* bank = nullptr;
  CSBottomPanel* bottom = nullptr;
};

}  // namespace slots
