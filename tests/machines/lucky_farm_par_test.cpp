// Lucky Farm's mill bonus in numbers: the mill game's exact moments as a chain
// over its turns, the free spins with and without the expanding wild, the exact
// par sheet on the shipped design data (the math targets: 90..98% total return at
// every bet step, a paying spin in 20 to 45%, the mill once in 80 to 250 spins)
// and a simulator run that must land on it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ShippedMachine.h"
#include "engine/CSMachineData.h"
#include "machines/SpinRound.h"
#include "machines/lucky_farm/CSLFBonusRule.h"
#include "machines/lucky_farm/CSLFRules.h"
#include "machines/math/FastRound.h"
#include "machines/math/ParSheet.h"
#include "machines/math/Simulation.h"

namespace slots {
namespace {

using R = CSLFBGRewardTypes;

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr uint64_t kFarmSpins = 300000;
#else
constexpr uint64_t kFarmSpins = 3000000;
#endif

const math::ParSheet& FarmSheet() {
  static const math::ParSheet sheet = [] {
    const Result<BonusRule> rule = BonusRuleFor(LuckyFarm());
    EXPECT_TRUE(rule) << rule.error();
    if (!rule) return math::ParSheet{};
    const math::ParResult par =
        math::ComputeParSheet(LuckyFarm(), *rule, *BonusRuleFor(LuckyFarm(), true));
    EXPECT_TRUE(par) << par.error();
    return par ? *par : math::ParSheet{};
  }();
  return sheet;
}

// Every way a small mill's game can end, listed, against the chain over its
// states alone: the same moments to 1e-9, with and without the double effect.
TEST(LuckyFarmMill, TheChainOfTurnsGivesTheListedEndsMoments) {
  CSLFMillDesign mill;
  mill.arrows = 2;
  mill.slots = {R::Coins_500,   R::FreeSpins_2, R::MillSpins_1, R::Multiplier_2,
                R::MillArrow_1, R::ExpandWild,  R::Coins_3000};
  for (const CSLFBonusGameSettings& settings :
       {CSLFBonusGameSettings{2, 0, 5}, CSLFBonusGameSettings{3, 1, 7}}) {
    const CSLFMillOdds listed = CSLFRules::Odds(mill, settings, 1e-14);
    const CSLFMillMoments chain = CSLFRules::Moments(mill, settings, 1e-14);
    double total = 0;
    for (const auto& [p, end] : listed.ends) total += p;
    EXPECT_NEAR(total + listed.unfinished, 1.0, 1e-12);
    EXPECT_LT(listed.unfinished, 1e-13);
    EXPECT_NEAR(chain.unfinished, listed.unfinished, 1e-15);
    for (bool doubled : {false, true}) {
      BonusMoments want;
      for (const auto& [p, end] : listed.ends) want.Add(p, LuckyFarmPrize(end, doubled));
      const BonusMoments got = LuckyFarmMoments(chain, doubled);
      const auto near = [](double a, double b) {
        return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
      };
      EXPECT_TRUE(near(got.coins, want.coins)) << got.coins << " " << want.coins;
      EXPECT_TRUE(near(got.coins2, want.coins2));
      for (const auto& [g, w] :
           {std::pair{got.plain, want.plain}, std::pair{got.wild, want.wild}}) {
        EXPECT_TRUE(near(g.chance, w.chance)) << g.chance << " " << w.chance;
        EXPECT_TRUE(near(g.gf, w.gf)) << g.gf << " " << w.gf;
        EXPECT_TRUE(near(g.g2f, w.g2f));
        EXPECT_TRUE(near(g.g2f2, w.g2f2));
        EXPECT_TRUE(near(g.cgf, w.cgf));
      }
    }
  }
}

// A mill game played turn by turn from a source ends as often in each way as the
// chain says: the expanding wild and the mean free spins, within 99.9% intervals.
TEST(LuckyFarmMill, PlayedGamesLandOnTheChain) {
  const CSLFMillLoad mill = CSLFRules::ReadMill(LuckyFarm());
  ASSERT_TRUE(mill) << mill.error();
  const CSLFBonusGameSettings settings = CSLFRules::SettingsForScatter(3);
  const CSLFMillMoments chain = CSLFRules::Moments(*mill, settings);
  const double wild = chain.Get(true, 0, 0, 0);
  double spins = 0;
  for (bool w : {false, true}) spins += chain.Get(w, 0, 1, 0);
  SeededRandom source(11);
  constexpr int kGames = 40000;
  int wilds = 0;
  double f = 0, f2 = 0;
  for (int i = 0; i < kGames; ++i) {
    const CSLFBonusCounters end = CSLFRules::Play(*mill, settings, source);
    wilds += end.expandWild;
    f += end.freeSpins;
    f2 += double(end.freeSpins) * end.freeSpins;
  }
  const auto share = math::ShareOf(static_cast<uint64_t>(wilds), kGames);
  EXPECT_NEAR(share.value, wild, (share.high - share.low) / 2 * 3.2905 / math::kZ99);
  const auto mean = math::MeanOf(f, f2, kGames);
  EXPECT_NEAR(mean.value, spins, (mean.high - mean.low) / 2 * 3.2905 / math::kZ99);
  EXPECT_GT(wild, 0.05) << "the expanding wild is won now and then";
}

TEST(LuckyFarmPar, FreeSpinsWithTheExpandingWildPayMore) {
  const math::ParSheet& s = FarmSheet();
  EXPECT_GT(s.linePaysExpanded, 1.5 * s.linePays);
  EXPECT_GT(s.linePaysExpandedSquare, s.linePaysSquare);
  // With no wild on the reels the expanding wild changes nothing.
  CSMachineData noWild = LuckyFarm();
  for (auto& e : noWild.percents)
    if (e.type == CSSymbolType::SymbolWild) e.percent = 0;
  const math::ParResult par =
      math::ComputeParSheet(noWild, *BonusRuleFor(noWild), *BonusRuleFor(noWild, true));
  ASSERT_TRUE(par) << par.error();
  EXPECT_NEAR(par->linePaysExpanded, par->linePays, 1e-12);
  EXPECT_NEAR(par->linePaysExpandedSquare, par->linePaysSquare, 1e-9);
}

TEST(LuckyFarmPar, MathTargets) {
  const math::ParSheet& s = FarmSheet();
  ASSERT_EQ(s.steps.size(), static_cast<size_t>(LuckyFarm().MaxStep()));
  for (const math::ParStep& p : s.steps) {
    EXPECT_GE(p.totalReturn, 0.90) << "bet step " << p.step;
    EXPECT_LE(p.totalReturn, 0.98) << "bet step " << p.step;
    EXPECT_NEAR(p.totalReturn, p.baseReturn + p.scatterReturn + p.freeSpinReturn, 1e-12);
    // The double effect doubles the coins, and the free spins and the multiplier
    // both: the free game is worth four times as much.
    EXPECT_NEAR(p.doubledReturn, p.baseReturn + 2 * p.scatterReturn + 4 * p.freeSpinReturn, 1e-12);
    // The mill's coins are a fixed amount: their share falls as the bet grows.
    EXPECT_NEAR(p.scatterReturn * p.totalBet,
                s.steps.front().scatterReturn * s.steps.front().totalBet, 1e-6);
    if (p.step > 1) {
      EXPECT_LT(p.scatterReturn, s.steps[static_cast<size_t>(p.step - 2)].scatterReturn);
      EXPECT_NEAR(p.freeSpinReturn, s.steps.front().freeSpinReturn, 1e-12);
    }
  }
  EXPECT_GE(s.hit, 0.20);
  EXPECT_LE(s.hit, 0.45);
  EXPECT_GE(s.bonus, 1.0 / 250);
  EXPECT_LE(s.bonus, 1.0 / 80);
}

// Rounds through the tabulated path and the machine screen's evaluation from the
// same draws agree to the last bit, mill and expanding wild included.
TEST(LuckyFarmRound, TabulatedRoundMatchesTheScreensEvaluation) {
  math::FastRound round(LuckyFarm(), 200, *BonusRuleFor(LuckyFarm()));
  ASSERT_EQ(round.error(), "");
  SeededRandom source(91);
  int bonuses = 0, wilds = 0;
  for (int i = 0; i < 30000; ++i) {
    RoundResult played;
    const std::string why = round.Check(source, &played);
    ASSERT_EQ(why, "") << "round " << i;
    bonuses += played.bonus();
    wilds += played.prize.expandWild;
    if (played.bonus()) {
      EXPECT_EQ(played.freeSpinsPlayed, played.prize.freeSpins);
    }
  }
  EXPECT_GT(bonuses, 150);
  EXPECT_GT(wilds, 5);
}

TEST(LuckyFarmPar, SimulatorLandsOnTheExactFigures) {
  const math::ParSheet& s = FarmSheet();
  const math::ParStep& exact = s.steps.front();
  math::SimulationOptions options;
  options.spins = kFarmSpins;
  options.threads = 4;
  options.seed = 20261225;
  options.totalBet = exact.totalBet;
  options.checkEvery = 101;
  const math::SimulationResult run =
      math::Simulate(LuckyFarm(), *BonusRuleFor(LuckyFarm()), options);
  ASSERT_TRUE(run) << run.error();
  const math::SimulationSums& sums = run->sums;
  ASSERT_EQ(sums.rounds, kFarmSpins);
  EXPECT_GT(sums.checked, kFarmSpins / 200);
  const auto total = math::MeanOf(sums.total, sums.total2, sums.rounds);
  EXPECT_TRUE(total.Contains(exact.totalReturn))
      << total.value << " [" << total.low << ", " << total.high << "] vs " << exact.totalReturn;
  const auto within = [](const math::Estimate& e, double exact) {
    const double half = (e.high - e.low) / 2 * 3.2905 / math::kZ99;
    return std::abs(e.value - exact) <= half;
  };
  const auto coins = math::MeanOf(sums.scatter, sums.scatter2, sums.rounds);
  EXPECT_TRUE(within(coins, exact.scatterReturn)) << coins.value << " vs " << exact.scatterReturn;
  const auto freeGame = math::MeanOf(sums.freeGame, sums.freeGame2, sums.rounds);
  EXPECT_TRUE(within(freeGame, exact.freeSpinReturn))
      << freeGame.value << " vs " << exact.freeSpinReturn;
  const auto hit = math::ShareOf(sums.hits, sums.rounds);
  EXPECT_TRUE(within(hit, s.hit)) << hit.value;
  const auto bonus = math::ShareOf(sums.bonuses, sums.rounds);
  EXPECT_TRUE(within(bonus, s.bonus)) << bonus.value;
  const auto deviation = math::DeviationOf(sums);
  EXPECT_TRUE(within(deviation, exact.volatility)) << deviation.value << " vs " << exact.volatility;
}

}  // namespace
}  // namespace slots
