/*
 * Spins a machine with the growing wild switched on or off and checks the reels at set moments:
 * when a lower wild has swapped up, when its reel turns wild and when the lines are evaluated. The
 * tests build a Machine, set the static CSGameManager::expandWild after that and, except for the
 * free-spin one, bring up a known grid before running game time up to the moment of interest. The
 * timings follow from two lengths: the swap, at a fixed speed per row, and the grow animation,
 * which has to turn the reel within the second before evaluation.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CSGameManager.h"
#include "engine/CSExpandWild.h"
#include "engine/CSReel.h"
#include "machine_fixture.h"
#include "machine_lines.h"
#include "panels/CSBottomPanel.h"
#include "platform/ui/Image.h"

namespace slots {
namespace {

constexpr float kSpeed = CSExpandWild::kSwapSpeed * CSExpandWild::kCanvasUnitsPerWorldUnit;
constexpr float kOneRow = Machine::kTile / kSpeed;  // a swap over one row, in seconds

// When the evaluation starts after the reels stopped: the reels take spins again.
TEST(ExpandWild, TheEvaluationWaitsForEveryWildToGrow) {
  struct Case {
    const char* name;
    bool on;
    Grid grid;
    double wait;
  };
  // Each wait is the longest swap plus the second for growing. A wild on the bottom row travels
  // two rows, one on the middle row travels one and one already on top none, so a second wild
  // lower on its reel adds nothing.
  const Case cases[] = {
      {"feature off", false, Rows("4 W 6 7 8", "5 6 7 8 9", "6 7 8 9 10"), 0},
      {"no wild", true, kLose, 0},
      {"wild on top of reel 1", true, Rows("4 W 6 7 8", "5 6 7 8 9", "6 7 8 9 10"), 1.0},
      {"two wilds on reel 1", true, Rows("4 W 6 7 8", "5 W 7 8 9", "6 7 8 9 10"), 1.0},
      {"wild at the bottom of reel 3", true, Rows("4 5 6 7 8", "5 6 7 8 9", "6 7 8 W 10"),
       2 * kOneRow + 1.0},
      {"reel 0 swapping, reel 4 not", true, Rows("4 5 6 7 W", "W 6 7 8 9", "6 7 8 9 10"),
       kOneRow + 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m(RowLines());
    CSGameManager::expandWild = c.on;
    m.SpinTo(c.grid);
    if (c.wait == 0) {
      EXPECT_TRUE(m.reels->enable()) << "evaluated when the last reel stopped";
      continue;
    }
    EXPECT_FALSE(m.reels->enable());
    // Checks 0.02 s on either side of the expected moment, so being early fails as well as being
    // late.
    m.game.RunFor(c.wait - 0.02);
    EXPECT_FALSE(m.reels->enable());
    m.game.RunFor(0.04);
    EXPECT_TRUE(m.reels->enable());
  }
}

TEST(ExpandWild, AWildOnTopGrowsAtOnceAndTheReelTurnsWildAtSevenTenths) {
  Machine m(RowLines());
  CSGameManager::expandWild = true;
  const float g = m.design.wildExpand.animationData.duration;
  ASSERT_LT(g, 1.0f / CSExpandWild::kTurnWildAt) << "the art must turn the reel before evaluation";
  m.game.Tap(Machine::kSpinPath);
  m.game.RunFor(2.7);
  // Placed while the reels still turn, so the symbol can be remembered before the stop and
  // compared after it.
  m.SetGrid(Rows("4 W 6 7 8", "5 6 7 8 9", "6 7 8 9 10"));
  CSSymbol* wild = m.At(1, 2);
  m.game.RunUntil([&] { return m.count("spin_stop") == 1; }, 1);
  EXPECT_EQ(m.At(1, 2), wild) << "no move";
  ASSERT_TRUE(wild->picture()->sprite());
  EXPECT_EQ(wild->picture()->sprite()->name, "classic_seven/wild_expand_0");
  EXPECT_EQ(wild->transform().size(), (Vec2{240, 720}));
  // The picture is three rows tall and the pivot lies at 2.5 / 3 of its height, the centre of the
  // top row, so it reaches down over the reel without the symbol moving.
  EXPECT_EQ(wild->transform().pivot(), (Vec2{0.5f, 0.8333333f}));

  m.game.RunFor(0.7 * g - 0.02);
  EXPECT_EQ(m.At(1, 0)->type, CSSymbolType::Symbol_7);
  m.game.RunFor(0.04);
  for (int32_t row = 0; row < 3; ++row) {
    EXPECT_EQ(m.At(1, row)->type, CSSymbolType::SymbolWild) << row;
    EXPECT_EQ(m.At(1, row)->replacement.get(), wild) << row;
  }
  EXPECT_EQ(m.At(1, 0)->curr->type, CSSymbolType::Symbol_7) << "its data stays as it was";
}

TEST(ExpandWild, ALowerWildSwapsToTheTopFirst) {
  Machine m(RowLines());
  CSGameManager::expandWild = true;
  m.game.Tap(Machine::kSpinPath);
  m.game.RunFor(2.7);
  m.SetGrid(Rows("4 5 6 7 8", "5 6 7 8 9", "6 7 8 W 10"));
  CSReel* reel = m.reels->ReelAt(3);
  CSSymbol* wild = (*reel)[0];
  CSSymbol* upper = (*reel)[2];
  m.game.RunUntil([&] { return m.count("spin_stop") == 1; }, 1);
  const Vec3 top = reel->gameObject()->transform().LocalToWorld().Apply(reel->RestPosition(2).xy());
  const Vec3 bottom =
      reel->gameObject()->transform().LocalToWorld().Apply(reel->RestPosition(0).xy());
  // Slots and cells are exchanged at once when the reel stops; only the pictures take time to
  // travel.
  EXPECT_EQ((*reel)[2], wild);
  EXPECT_EQ((*reel)[0], upper);
  EXPECT_EQ(wild->cell, (CSCell{3, 2}));
  EXPECT_EQ(upper->cell, (CSCell{3, 0}));
  EXPECT_EQ(wild->gameObject()->siblingIndex(), 3) << "drawn over the reel's other symbols";

  const double d = 2 * kOneRow;
  m.game.RunFor(d - 0.02);
  EXPECT_EQ(wild->transform().pivot(), (Vec2{0.5f, 0.5f})) << "grows once it is up";
  m.game.RunFor(0.04);
  EXPECT_NEAR(wild->transform().position().y, top.y, 0.01);
  EXPECT_NEAR(upper->transform().position().y, bottom.y, 0.01);
  EXPECT_EQ(wild->transform().pivot(), (Vec2{0.5f, 0.8333333f}));
}

TEST(ExpandWild, ACoveredCellPlaysTheWildsStayLoopAndNoEffect) {
  Machine m(RowLines());
  CSGameManager::expandWild = true;
  m.SpinTo(Rows("4 W 6 7 8", "13 4 13 5 6", "6 7 8 9 10"));
  m.game.RunFor(1.0 + 1.0 / 60);
  // The 4 under the wild counts as wild, so 13, 4, 13 pays as three of kind 13.
  EXPECT_FLOAT_EQ(m.bottom->win(), 500) << "the middle line runs 13, wild, 13";
  CSSymbol* wild = m.At(1, 2);
  CSSymbol* covered = m.At(1, 1);
  m.game.Step();
  EXPECT_NE(covered->animation(), 0);
  EXPECT_EQ(covered->particle(), nullptr);
  ASSERT_TRUE(wild->picture()->sprite());
  EXPECT_EQ(wild->picture()->sprite()->name, "classic_seven/wild_expand_stay_0");
  EXPECT_NE(m.At(0, 1)->particle(), nullptr) << "the sevens play their own";

  // The next spin gives every cell a new kind, which undoes the growth.
  CSGameManager::expandWild = false;
  m.SpinTo(kLose);
  for (int32_t row = 0; row < 3; ++row) {
    EXPECT_FALSE(m.At(1, row)->replacement) << row;
    EXPECT_EQ(m.At(1, row)->transform().pivot(), (Vec2{0.5f, 0.5f})) << row;
  }
}

TEST(ExpandWild, TooSlowAGrowTurnsTheReelAtOnceAndSaysSo) {
  MachineOptions o = RowLines();
  // Assigning design replaces any earlier hook, so FixedPays is called here too.
  o.design = [](CSMachineData& d) {
    FixedPays(d);
    // At 1.6 s, seven tenths is 1.12 s, later than the evaluation at 1 s.
    d.wildExpand.animationData.duration = 1.6f;
  };
  Machine m(o);
  CSGameManager::expandWild = true;
  m.SpinTo(Rows("4 W 6 7 8", "13 4 13 5 6", "6 7 8 9 10"));
  EXPECT_TRUE(m.game.Logged(
      "expanding wild: a grow animation of 1.600000 s turns the reel after the evaluation; it "
      "turns at once"));
  EXPECT_EQ(m.At(1, 1)->type, CSSymbolType::SymbolWild);
  m.game.RunFor(1.05);
  EXPECT_FLOAT_EQ(m.bottom->win(), 500);
}

TEST(ExpandWild, EndingFreeSpinsSwitchesTheFeatureOff) {
  Machine m(RowLines());
  CSGameManager::expandWild = true;
  m.reels->freeGame(true);
  m.game.RunFor(1.1);
  // The free game ends by itself as no spins were given, and its end clears the static flag.
  EXPECT_FALSE(m.reels->freeGame()) << "no spins given";
  EXPECT_FALSE(CSGameManager::expandWild);
}

}  // namespace
}  // namespace slots
