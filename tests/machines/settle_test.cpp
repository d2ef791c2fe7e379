// What an interrupted round is played out with: what the player had seen of it
// stays as it was. A bonus game goes on from its steps (the same mill stops, the
// same graves), and a free spin already on the reels is paid as it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/CSJournal.h"
#include "engine/CSSymbol.h"
#include "machines/CSFreeGameMultiplier.h"
#include "machines/CSSettle.h"
#include "machines/MachineCatalog.h"
#include "machines/SpinRound.h"
#include "machines/lucky_farm/CSLFRules.h"
#include "machines/zombieland/CSZLRules.h"
#include "platform/Random.h"

namespace slots {
namespace {

struct Machine {
  CSMachineData data;
  BonusRule rule;
  explicit Machine(const char* name) {
    CSMachineLoad load = MachineCatalog::Load(name);
    EXPECT_TRUE(load) << load.error();
    if (!load) return;
    data = std::move(*load);
    const Result<BonusRule> found = BonusRuleFor(data);
    EXPECT_TRUE(found) << found.error();
    if (found) rule = *found;
  }
};

// Whatever the seed, the steps taken decide what they decided.
TEST(Settle, TheMillGoesOnFromTheStopsTheTurnsShowed) {
  const Machine lf("lucky_farm");
  const CSLFMillLoad mill = CSLFRules::ReadMill(lf.data);
  ASSERT_TRUE(mill) << mill.error();
  const auto slotOf = [&](CSLFBGRewardTypes type) {
    const auto it = std::find(mill->slots.begin(), mill->slots.end(), type);
    EXPECT_NE(it, mill->slots.end());
    return static_cast<int32_t>(it - mill->slots.begin());
  };
  const int32_t coins = slotOf(CSLFBGRewardTypes::Coins_3000);
  const int32_t wild = slotOf(CSLFBGRewardTypes::ExpandWild);
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // All three turns taken: nothing is left to draw.
    SeededRandom all(seed);
    const BonusPrize whole = lf.rule.Resume(3, {coins, wild, coins}, all);
    EXPECT_FLOAT_EQ(whole.coins, 6000) << seed;
    EXPECT_TRUE(whole.expandWild) << seed;
    EXPECT_EQ(whole.freeSpins, 5) << seed;
    // One taken: its coins and wild stay, the two turns left are drawn.
    SeededRandom some(seed);
    const BonusPrize rest = lf.rule.Resume(3, {wild}, some);
    EXPECT_TRUE(rest.expandWild) << seed;
  }
  // A stop that is no slot of the mill (a damaged journal) is no turn.
  SeededRandom source(7);
  SeededRandom same(7);
  EXPECT_EQ(lf.rule.Resume(3, {-1, 999}, source), lf.rule(3, same));
}

TEST(Settle, TheGravesKeepThePicksTheyShowed) {
  const Machine zl("zombieland");
  using R = CSZLBGRewardTypes;
  const std::vector<int32_t> picks = {static_cast<int32_t>(R::Coins_1000),
                                      static_cast<int32_t>(R::FreeSpins_3),
                                      static_cast<int32_t>(R::Multiplier_1)};
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SeededRandom source(seed);
    const BonusPrize prize = zl.rule.Resume(3, picks, source);
    EXPECT_FLOAT_EQ(prize.coins, 1000) << seed;
    EXPECT_EQ(prize.freeSpins, 8) << seed;
    EXPECT_EQ(prize.multiplier, 2) << seed;
    // Two of four graves opened: at least what they showed.
    SeededRandom more(seed);
    const BonusPrize four = zl.rule.Resume(4, {picks[0], picks[1]}, more);
    EXPECT_GE(four.coins, 1000) << seed;
    EXPECT_GE(four.freeSpins, 8) << seed;
  }
}

// The free spin on the reels when the game stopped pays what its columns show,
// at the free game's multiplier: the seed draws only what was not yet shown.
TEST(Settle, AFreeSpinAlreadyShownIsPaidAsShown) {
  using T = CSSymbolType;
  const std::vector<std::vector<int32_t>> cherries = {
      {static_cast<int32_t>(T::Symbol_10), static_cast<int32_t>(T::Symbol_13),
       static_cast<int32_t>(T::Symbol_3)},
      {static_cast<int32_t>(T::Symbol_11), static_cast<int32_t>(T::Symbol_13),
       static_cast<int32_t>(T::Symbol_4)},
      {static_cast<int32_t>(T::Symbol_12), static_cast<int32_t>(T::Symbol_13),
       static_cast<int32_t>(T::Symbol_5)},
      {static_cast<int32_t>(T::Symbol_3), static_cast<int32_t>(T::Symbol_8),
       static_cast<int32_t>(T::Symbol_6)},
      {static_cast<int32_t>(T::Symbol_4), static_cast<int32_t>(T::Symbol_9),
       static_cast<int32_t>(T::Symbol_7)}};
  const Machine cs("classic_seven");
  const float lineBet = SpinRound(cs.data, 500, cs.rule).lineBet();
  ASSERT_GT(lineBet, 0);
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    CSJournal j;
    ASSERT_TRUE(j.FreeGameStarted({"classic_seven", 500, 1, 2, 0, seed, false}));
    ASSERT_TRUE(j.FreeSpinTaken());
    ASSERT_TRUE(j.BetTaken({"classic_seven", 500, seed * 31, true, {}}));
    for (int32_t c = 0; c < 5; ++c) ASSERT_TRUE(j.ReelShown(c, cherries[static_cast<size_t>(c)]));
    // Three cherries pay 12 line bets, at the multiplier of 2.
    EXPECT_FLOAT_EQ(PlayOutOnLeaving(j), CSMultipliedWin(12 * lineBet, 2)) << seed;
  }
}

}  // namespace
}  // namespace slots
