// Classic Seven's scatter prize and free-spin multiplier, its exact par sheet on the
// shipped design data (the math targets: 90..98% total return at every bet step, a
// paying spin in 5 to 2 in 9, a bonus once in 80 to 250 spins) and a simulator run
// that must land on it.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "MachineMath.h"
#include "ShippedMachine.h"
#include "engine/CSMachineData.h"
#include "machines/CSFreeGameMultiplier.h"
#include "machines/SpinRound.h"
#include "machines/classic_seven/CSCSRules.h"
#include "machines/math/FastRound.h"
#include "machines/math/ParSheet.h"
#include "machines/math/Simulation.h"

namespace slots {
namespace {

using T = CSSymbolType;

// The sanitizer build runs about ten times slower: it plays fewer spins, with wider
// intervals that still catch a missing or wrongly paid part of the round.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr uint64_t kSevenSpins = 300000;
#else
constexpr uint64_t kSevenSpins = 4000000;
#endif

const math::ParSheet& SevenSheet() {
  static const math::ParSheet sheet = [] {
    const math::ParResult par = math::ComputeParSheet(ClassicSeven(), *BonusRuleFor(ClassicSeven()),
                                                      *BonusRuleFor(ClassicSeven(), true));
    EXPECT_TRUE(par) << par.error();
    return par ? *par : math::ParSheet{};
  }();
  return sheet;
}

TEST(ClassicSevenRules, ScatterPrizeTable) {
  struct Case {
    int32_t count, freeSpins;
    float coins;
    int32_t multiplier;
  };
  for (const Case& c :
       {Case{0, 0, 0, 0}, Case{2, 0, 0, 0}, Case{3, 8, 1000, 2}, Case{4, 12, 2500, 3},
        Case{5, 15, 5000, 3}, Case{6, 15, 5000, 3}, Case{15, 15, 5000, 3}, Case{-1, 0, 0, 0}}) {
    const auto s = CSCSRules::SettingsForScatter(c.count);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->freeSpins, c.freeSpins) << c.count;
    EXPECT_EQ(s->coins, c.coins) << c.count;
    EXPECT_EQ(s->multiplier, c.multiplier) << c.count;
  }
  // Every call makes a new record: the double effect of one bonus never reaches the next.
  EXPECT_NE(CSCSRules::SettingsForScatter(3), CSCSRules::SettingsForScatter(3));
}

TEST(ClassicSevenRules, DoubleEffectGivesSixteenSpinsAtFour) {
  const auto s = CSCSRules::SettingsForScatter(3);
  CSCSRules::DoubleEffect(*s);
  EXPECT_EQ(s->freeSpins, 16);
  EXPECT_EQ(s->multiplier, 4);
  EXPECT_EQ(s->coins, 1000.0f) << "the alert doubles its own reward";
  const BonusPrize doubled = ClassicSevenDoubledBonus(3);
  EXPECT_EQ(doubled.coins, 2000.0f);
  EXPECT_EQ(doubled.freeSpins, 16);
  EXPECT_EQ(doubled.multiplier, 4);
}

TEST(ClassicSevenRules, FreeSpinWinTimesTheMultiplierFromTwoOn) {
  EXPECT_EQ(CSMultipliedWin(40.0f, 3), 120.0f);
  EXPECT_EQ(CSMultipliedWin(40.0f, 2), 80.0f);
  EXPECT_EQ(CSMultipliedWin(40.0f, 1), 40.0f);
  EXPECT_EQ(CSMultipliedWin(40.0f, 0), 40.0f);
  EXPECT_EQ(CSMultipliedWin(40.0f, -2), 40.0f);
}

// Rounds played through the tabulated path and the machine screen's evaluation from
// the same draws agree to the last bit, bonus rounds included; both the generator's
// own path (a spin's values at once, as the simulator plays) and any source's.
TEST(ClassicSevenRound, TabulatedRoundMatchesTheScreensEvaluation) {
  math::FastRound round(ClassicSeven(), 300, ClassicSevenBonus);
  SeededRandom source(77);
  int bonuses = 0, freeSpins = 0;
  for (int i = 0; i < 20000; ++i) {
    RoundResult played;
    const std::string why = i % 2 ? round.Check(source, &played)
                                  : round.Check(static_cast<RandomSource&>(source), &played);
    ASSERT_EQ(why, "") << "round " << i;
    bonuses += played.bonus();
    freeSpins += played.freeSpinsPlayed;
    if (played.bonus()) {
      const auto prize = CSCSRules::SettingsForScatter(played.scatters);
      EXPECT_EQ(played.prize.coins, prize->coins);
      EXPECT_EQ(played.freeSpinsPlayed, prize->freeSpins);
    } else {
      EXPECT_EQ(played.freeGameWin, 0.0f);
    }
  }
  EXPECT_GT(bonuses, 40);
  EXPECT_GE(freeSpins, 8 * bonuses);
}

// Design data off the fast paths still plays as the screen does: a pay of a fraction of
// a line bet (the win is then added up in line order), a bet whose wins pass a float's
// whole numbers, and lines of fewer than five cells (walked one cell at a time).
TEST(ClassicSevenRound, RoundsOffTheFastPathsMatchTheScreensEvaluation) {
  struct Case {
    const char* name;
    int32_t totalBet;
    void (*change)(CSMachineData&);
  };
  const Case cases[] = {
      {"a fractional pay", 300,
       [](CSMachineData& m) {
         for (auto& d : m.data)
           for (float& r : d.rule.reward)
             if (r > 0) r += 0.25f;
       }},
      {"wins past 2^24 coins", 2'000'000'000, [](CSMachineData&) {}},
      {"short lines", 300,
       [](CSMachineData& m) {
         m.lines[0].line.resize(3);
         m.lines[5].line.resize(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSMachineData machine = ClassicSeven();
    c.change(machine);
    math::FastRound round(machine, c.totalBet, ClassicSevenBonus);
    ASSERT_EQ(round.error(), "");
    SeededRandom source(91);
    int paid = 0;
    for (int i = 0; i < 5000; ++i) {
      RoundResult played;
      ASSERT_EQ(round.Check(source, &played), "") << "round " << i;
      paid += played.lineWin > 0;
    }
    EXPECT_GT(paid, 500);
  }
}

// The exact line figures agree with the design data's own check, an independent
// sum over the cells (which takes each weight over the total, the draw's odds to
// a few parts in ten million).
TEST(ClassicSevenPar, LineFiguresAgreeWithTheDesignCheck) {
  const math::ParSheet& s = SevenSheet();
  ASSERT_FALSE(s.steps.empty());
  EXPECT_NEAR(s.linePays / s.lines, math::BaseReturn(ClassicSeven()), 1e-6);
  EXPECT_NEAR(s.lineHit, math::HitFrequency(ClassicSeven()), 1e-6);
  const auto counts = math::ScatterCounts(ClassicSeven());
  double bonus = 0;
  for (size_t n = 3; n < counts.size(); ++n) bonus += counts[n];
  EXPECT_NEAR(s.bonus, bonus, 1e-8);
  // The best spin is all wilds: every line pays the wild's five.
  const CSReelRandom reel = ClassicSeven().ReelRandom(0);
  double wild = 0;
  for (const auto& e : reel.symbols())
    if (e.type == T::SymbolWild) wild = double{e.percent} / reel.totalWeight();
  EXPECT_EQ(s.largestPays, s.lines * ClassicSeven().Find(T::SymbolWild)->rule.Win(5));
  EXPECT_NEAR(s.largestChance / std::pow(wild, 15), 1.0, 1e-9);
  // Higher card: a first card of Three..Queen, the turned card any of 52; fair.
  EXPECT_NEAR(s.gambleDeal, 1.0, 1e-6);
}

TEST(ClassicSevenPar, MathTargets) {
  const math::ParSheet& s = SevenSheet();
  ASSERT_TRUE(ClassicSeven().maxStep);
  ASSERT_EQ(s.steps.size(), static_cast<size_t>(*ClassicSeven().maxStep));
  for (const math::ParStep& p : s.steps) {
    EXPECT_GE(p.totalReturn, 0.90) << "bet step " << p.step;
    EXPECT_LE(p.totalReturn, 0.98) << "bet step " << p.step;
    EXPECT_NEAR(p.totalReturn, p.baseReturn + p.scatterReturn + p.freeSpinReturn, 1e-12);
    // The fixed coins weigh less as the bet grows; nothing else depends on it.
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

// The simulator plays the game's rounds on several threads and its figures must lie
// within their 99% intervals of the exact ones; the same seed gives the same run on
// any number of threads.
TEST(ClassicSevenPar, SimulatorLandsOnTheExactFigures) {
  const math::ParSheet& s = SevenSheet();
  ASSERT_FALSE(s.steps.empty());
  const math::ParStep& exact = s.steps.front();
  math::SimulationOptions options;
  options.spins = kSevenSpins;
  options.threads = 4;
  options.seed = 20261223;
  options.totalBet = exact.totalBet;
  options.checkEvery = 97;
  const math::SimulationResult run = math::Simulate(ClassicSeven(), ClassicSevenBonus, options);
  ASSERT_TRUE(run) << run.error();
  const math::SimulationSums& sums = run->sums;
  ASSERT_EQ(sums.rounds, kSevenSpins);
  EXPECT_GT(sums.checked, kSevenSpins / 100);
  const auto total = math::MeanOf(sums.total, sums.total2, sums.rounds);
  EXPECT_TRUE(total.Contains(exact.totalReturn))
      << total.value << " [" << total.low << ", " << total.high << "] vs " << exact.totalReturn;
  // The other figures within 99.9% intervals, so that seven checks on one run
  // rarely trip on chance alone when the design data changes.
  const auto within = [](const math::Estimate& e, double exact) {
    const double half = (e.high - e.low) / 2 * 3.2905 / math::kZ99;
    return std::abs(e.value - exact) <= half;
  };
  const auto scatter = math::MeanOf(sums.scatter, sums.scatter2, sums.rounds);
  EXPECT_TRUE(within(scatter, exact.scatterReturn)) << scatter.value;
  const auto freeGame = math::MeanOf(sums.freeGame, sums.freeGame2, sums.rounds);
  EXPECT_TRUE(within(freeGame, exact.freeSpinReturn)) << freeGame.value;
  const auto hit = math::ShareOf(sums.hits, sums.rounds);
  EXPECT_TRUE(within(hit, s.hit)) << hit.value;
  const auto bonus = math::ShareOf(sums.bonuses, sums.rounds);
  EXPECT_TRUE(within(bonus, s.bonus)) << bonus.value;
  const auto deviation = math::DeviationOf(sums);
  EXPECT_TRUE(within(deviation, exact.volatility)) << deviation.value;

  math::SimulationOptions fewer = options;
  fewer.spins = 200000;
  fewer.threads = 1;
  const auto one = math::Simulate(ClassicSeven(), ClassicSevenBonus, fewer);
  fewer.threads = 3;
  const auto three = math::Simulate(ClassicSeven(), ClassicSevenBonus, fewer);
  ASSERT_TRUE(one && three);
  EXPECT_EQ(one->sums.total, three->sums.total);
  EXPECT_EQ(one->sums.bonuses, three->sums.bonuses);
}

TEST(ClassicSevenPar, DesignDataTheExactMethodCannotTakeIsRefused) {
  CSMachineData broken = ClassicSeven();
  broken.lines[3].line[2] = broken.lines[3].line[0];
  const math::ParResult par = math::ComputeParSheet(broken, ClassicSevenBonus, ClassicSevenBonus);
  EXPECT_FALSE(par);
  EXPECT_NE(par.error().find("line 4 visits a cell twice"), std::string::npos) << par.error();
}

}  // namespace
}  // namespace slots
