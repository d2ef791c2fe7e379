// Zombieland's graves bonus as rules, its design data's checks, and its exact par
// sheet on the shipped design data (the math targets: 90..98% total return at every
// bet step, a paying spin in 20 to 45%, a bonus once in 80 to 250 spins) with a
// simulator run that must land on it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "ShippedMachine.h"
#include "engine/CSMachineData.h"
#include "machines/CSFreeGameMultiplier.h"
#include "machines/SpinRound.h"
#include "machines/math/FastRound.h"
#include "machines/math/ParSheet.h"
#include "machines/math/Simulation.h"
#include "machines/zombieland/CSZLBonusRule.h"
#include "machines/zombieland/CSZLRules.h"
#include "platform/Assets.h"

namespace slots {
namespace {

using Z = CSZLBGRewardTypes;

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr uint64_t kZombieSpins = 300000;
#else
constexpr uint64_t kZombieSpins = 4000000;
#endif

// Loaded once and shared by the tests. A failed load is reported in whichever test calls this
// first. Later callers just get an empty design, so a test that walks the hands should first
// assert that there are some.
const CSZLBonusDesign& Design() {
  static const CSZLBonusDesign design = [] {
    const CSZLBonusDesignLoad load = CSZLRules::LoadDesign();
    EXPECT_TRUE(load) << load.error();
    return load ? *load : CSZLBonusDesign{};
  }();
  return design;
}

// The sheet is computed on first use and kept, as several tests read it. On failure it is an empty
// sheet, which is why its users assert on the steps before they index them.
const math::ParSheet& ZombieSheet() {
  static const math::ParSheet sheet = [] {
    const math::ParResult par = math::ComputeParSheet(Zombieland(), *BonusRuleFor(Zombieland()),
                                                      *BonusRuleFor(Zombieland(), true));
    EXPECT_TRUE(par) << par.error();
    return par ? *par : math::ParSheet{};
  }();
  return sheet;
}

TEST(ZombielandRules, GravesByScatterCount) {
  // The scatter count is held to the range 3 to 5: anything below opens three graves, anything
  // above opens five.
  for (const auto& [count, graves] :
       std::map<int32_t, int32_t>{{-1, 3}, {0, 3}, {2, 3}, {3, 3}, {4, 4}, {5, 5}, {6, 5}, {15, 5}})
    EXPECT_EQ(CSZLRules::SettingsForScatter(count), graves) << count;
}

TEST(ZombielandRules, PicksAddUpAndTheFreeGamePlaysAtTheMultiplierPlusOne) {
  // The result's fields run extra multiplier, free spins, coins. The three picks below therefore
  // give 0 + 1, 5 + 3 and 0 + 1000.
  CSZLBonusResult r = CSZLRules::Start();
  EXPECT_EQ(r, (CSZLBonusResult{0, 5, 0})) << "5 free spins before any pick";
  for (Z t : {Z::Coins_1000, Z::FreeSpins_3, Z::Multiplier_1}) CSZLRules::AddReward(r, t);
  EXPECT_EQ(r, (CSZLBonusResult{1, 8, 1000}));
  EXPECT_EQ(CSZLRules::FreeGameMultiplier(r), 2) << "X1 pays twice";
  EXPECT_EQ(CSMultipliedWin(40.0f, CSZLRules::FreeGameMultiplier(r)), 80.0f);

  // Every kind's effect.
  const std::map<Z, CSZLBonusResult> added{
      {Z::Coins_500, {0, 0, 500}},  {Z::Coins_1000, {0, 0, 1000}}, {Z::Coins_2000, {0, 0, 2000}},
      {Z::FreeSpins_3, {0, 3, 0}},  {Z::FreeSpins_5, {0, 5, 0}},   {Z::FreeSpins_8, {0, 8, 0}},
      {Z::Multiplier_1, {1, 0, 0}}, {Z::Multiplier_2, {2, 0, 0}}};
  // Ties the table to the number of reward kinds, so a newly added kind fails here until its
  // effect is listed.
  ASSERT_EQ(added.size(), static_cast<size_t>(kZLRewardTypeCount));
  for (const auto& [type, effect] : added) {
    // A default result is all zeros, without the 5 opening spins of Start, so what is compared is
    // the reward's effect alone.
    CSZLBonusResult one;
    CSZLRules::AddReward(one, type);
    EXPECT_EQ(one, effect) << ToString(type);
  }
}

TEST(ZombielandRules, TheDoubleLeavesNoMultiplierAtNone) {
  CSZLBonusResult plain{0, 8, 500};
  CSZLRules::DoubleEffect(plain);
  EXPECT_EQ(plain, (CSZLBonusResult{0, 16, 500})) << "the alert doubles its own coins";
  EXPECT_EQ(CSZLRules::FreeGameMultiplier(plain), 1) << "plain wins";
  // BonusPrize orders its fields differently: free spins, coins, multiplier. The prize also
  // doubles the coins, which DoubleEffect above leaves alone.
  EXPECT_EQ(ZombielandPrize({0, 8, 500}, true), (BonusPrize{16, 1000.0f, 1}));
  // The extra multiplier is doubled before the one is added: 1 * 2 + 1 = 3, not (1 + 1) * 2 = 4.
  EXPECT_EQ(ZombielandPrize({1, 8, 1000}, true), (BonusPrize{16, 2000.0f, 3}));
  EXPECT_EQ(ZombielandPrize({1, 8, 1000}, false), (BonusPrize{8, 1000.0f, 2}));
}

// A pick draws the hand, then the label on it, each uniformly.
TEST(ZombielandRules, APickDrawsTheHandThenItsLabel) {
  CSZLBonusDesign design;
  design.hands.resize(2);
  design.hands[0].rewards = {Z::Coins_500, Z::Coins_2000};
  design.hands[1].rewards = {Z::FreeSpins_3, Z::FreeSpins_5, Z::FreeSpins_8, Z::Multiplier_2};
  // Gives the first 32-bit value of band index when the whole range is cut into equal bands: 1 of
  // 2 is 2147483648, 3 of 4 is 3221225472. The division is exact for 2 and 4, the counts used
  // here. For 3 it would round down and land just short of the band, so keep the hand and label
  // counts to powers of two.
  const auto raw = [](int index, int of) {
    return static_cast<uint32_t>((static_cast<uint64_t>(index) << 32) / static_cast<uint64_t>(of));
  };
  struct Case {
    int hand, label;
    Z want;
  };
  for (const Case& c : {Case{0, 0, Z::Coins_500}, Case{0, 1, Z::Coins_2000},
                        Case{1, 2, Z::FreeSpins_8}, Case{1, 3, Z::Multiplier_2}}) {
    const int labels = static_cast<int>(design.hands[static_cast<size_t>(c.hand)].rewards.size());
    // The script's order is what is being tested. For hand 0, label 1 the draws are 0 and one
    // half, giving Coins_2000. Read the other way round they would mean hand 1, label 0, which is
    // FreeSpins_3.
    ScriptedRandom source({raw(c.hand, 2), raw(c.label, labels)});
    EXPECT_EQ(CSZLRules::Pick(design, source), c.want) << c.hand << "/" << c.label;
  }
  // Each hand alike, then each of its labels alike: a label on the shorter hand is likelier.
  const auto odds = CSZLRules::PickOdds(design);
  // One hand in two, then one label in two, is 1/4. The longer hand gives 1/2 * 1/4 = 1/8 for each
  // of its labels.
  EXPECT_NEAR(odds[static_cast<size_t>(Z::Coins_500)], 0.25, 1e-9);
  EXPECT_NEAR(odds[static_cast<size_t>(Z::FreeSpins_3)], 0.125, 1e-9);
  // No hand holds this label, so its odds are exactly zero and need no tolerance.
  EXPECT_EQ(odds[static_cast<size_t>(Z::Coins_1000)], 0.0);
}

// The exact odds of a whole bonus against a plain enumeration of every way the
// picks can go, each hand and each label alike.
TEST(ZombielandRules, BonusOddsCoverEveryWayThePicksGo) {
  const CSZLBonusDesign& design = Design();
  ASSERT_FALSE(design.hands.empty());
  for (int32_t picks : {3, 4, 5}) {
    std::map<CSZLBonusResult, double> want;
    // A std::function rather than a plain lambda, because the walk calls itself by name. The
    // running result is passed by value, so each branch goes on from its own tally and nothing has
    // to be undone on the way back.
    const std::function<void(int32_t, CSZLBonusResult, double)> walk =
        [&](int32_t left, CSZLBonusResult r, double p) {
          if (left == 0) {
            // Different pick orders often end in the same result, so their chances are added under
            // one key. That leaves one entry per distinct result, the form the computed odds are
            // compared in.
            want[r] += p;
            return;
          }
          for (const CSZLHandDesign& hand : design.hands)
            for (Z t : hand.rewards) {
              CSZLBonusResult next = r;
              CSZLRules::AddReward(next, t);
              // The chance is split by the number of hands and then by the labels on this hand,
              // just as a pick draws them. Dividing by the total number of labels instead would be
              // wrong as soon as the hands differ in length.
              walk(left - 1, next,
                   p / static_cast<double>(design.hands.size()) /
                       static_cast<double>(hand.rewards.size()));
            }
        };
    walk(picks, CSZLRules::Start(), 1.0);
    const CSZLBonusOdds odds = CSZLRules::Odds(design, picks);
    // The sizes must be compared before the loop, since want[r] inserts a zero entry for a result
    // it does not know and would change the map's size.
    ASSERT_EQ(odds.size(), want.size()) << picks;
    double total = 0;
    for (const auto& [p, r] : odds) {
      total += p;
      EXPECT_NEAR(p, want[r], 1e-9) << picks;
    }
    // Catches what the entry by entry check could let through, such as one result listed twice in
    // place of another.
    EXPECT_NEAR(total, 1.0, 1e-12);
  }
}

TEST(ZombielandDesign, TheShippedDataNamesArtThatExists) {
  const CSZLBonusDesign& d = Design();
  // Five scatters or more open five graves, so the design must have room for that many.
  EXPECT_GE(d.graves, 5);
  EXPECT_GE(d.hands.size(), 2u) << "more than one hand template";
  for (const CSZLHandDesign& hand : d.hands) {
    EXPECT_GT(hand.animationData.frames.size(), 1u) << "the hands rise over several frames";
    for (const std::string& frame : hand.animationData.frames)
      EXPECT_TRUE(Assets::LoadSprite(frame)) << frame;
    // The label texts are indexed by the reward's enum value, so each reward on a hand needs a
    // text at its own position.
    for (Z t : hand.rewards) EXPECT_FALSE(d.labels[static_cast<size_t>(t)].empty());
  }
  ASSERT_EQ(d.lineFrames.size(), Zombieland().lines.size());
  for (const std::string& frame : d.lineFrames) EXPECT_TRUE(Assets::LoadSprite(frame)) << frame;
  for (const CSSymbolData& s : Zombieland().data) EXPECT_TRUE(Assets::LoadSprite(s.sprite));
}

TEST(ZombielandDesign, BrokenValuesGetAClearError) {
  const nlohmann::json good = Zombieland().machine;
  struct Case {
    std::function<void(nlohmann::json&)> breakIt;
    const char* message;
  };
  // The edits lean on the shape of the shipped data: a second hand, a third frame on the first,
  // and hands[1] as the one named for Multiplier_2. Reordering the hands in the data means
  // updating these rows.
  const Case cases[] = {
      {[](nlohmann::json& m) { m.erase("hands"); }, "machine.hands: missing"},
      {[](nlohmann::json& m) { m["hands"] = nlohmann::json::array(); },
       "machine.hands: the graves need at least one hand template"},
      {[](nlohmann::json& m) { m["hands"][1]["rewards"][0] = "Coins_5000"; },
       "machine.hands[1].rewards[0]: unknown reward \"Coins_5000\""},
      {[](nlohmann::json& m) { m["hands"][0]["rewards"] = nlohmann::json::array(); },
       "machine.hands[0].rewards: a hand needs at least one reward label"},
      {[](nlohmann::json& m) { m["hands"][0]["animationData"]["duration"] = 0; },
       "machine.hands[0].animationData.duration: expected a number of seconds above 0"},
      {[](nlohmann::json& m) { m["hands"][0]["animationData"]["frames"][2] = 7; },
       "machine.hands[0].animationData.frames[2]: expected a sprite name"},
      {[](nlohmann::json& m) { m["rewardLabels"].erase("Multiplier_2"); },
       "machine.rewardLabels: no text for Multiplier_2, held by hands[1]"},
      {[](nlohmann::json& m) { m["rewardLabels"]["Bones"] = "x"; },
       "machine.rewardLabels.Bones: unknown reward"},
      {[](nlohmann::json& m) { m["graves"] = 4; }, "machine.graves: expected a whole number"},
      {[](nlohmann::json& m) { m["lineFrames"].erase(3); },
       "machine.lineFrames: expected one frame picture per pay line (25)"},
      {[](nlohmann::json& m) { m = nlohmann::json::array(); }, "machine: expected an object"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one case's damage cannot set off the error expected of
    // the next.
    nlohmann::json broken = good;
    c.breakIt(broken);
    // The pay line count is passed in because the frame list is checked against it: with one of 25
    // frames erased, 24 are left and the load must fail.
    const CSZLBonusDesignLoad load =
        CSZLRules::ParseDesign(broken, Zombieland().lines.size(), "zombieland.json");
    EXPECT_FALSE(load) << c.message;
    // The file name must open the message, while the expected text below may stand anywhere after
    // it.
    EXPECT_EQ(load.error().rfind("zombieland.json: ", 0), 0u) << load.error();
    EXPECT_NE(load.error().find(c.message), std::string::npos) << load.error();
  }
  // The par sheet and simulator's rule says so too, and gives no bonus.
  CSMachineData broken = Zombieland();
  broken.machine.erase("rewardLabels");
  // The same damage has to surface through the rule as well, so that a par sheet or a simulation
  // cannot run on a machine whose bonus is broken.
  const Result<BonusRule> rule = BonusRuleFor(broken);
  EXPECT_FALSE(rule);
  EXPECT_NE(rule.error().find("machine.rewardLabels: missing"), std::string::npos) << rule.error();
}

// The free game's return over the joint odds of free spins and multiplier: summed
// here from the scatter counts and a plain enumeration of the picks, independent
// of the par sheet's own walk. Taking the two apart (E[f] E[g]) would miss it.
TEST(ZombielandPar, FreeSpinsPayOverTheJointOddsOfSpinsAndMultiplier) {
  const math::ParSheet& s = ZombieSheet();
  ASSERT_FALSE(s.steps.empty());
  const math::ParStep& step = s.steps.front();
  const double spinMean = s.linePays * step.lineBet;  // one free spin's win, coins
  // joint keeps spins and multiplier together within each outcome, apart multiplies their separate
  // means. If half the bonuses gave 5 spins at 2 and half gave 8 at 1, joint would be (10 + 8) / 2
  // = 9 and apart 6.5 * 1.5 = 9.75.
  double joint = 0, apart = 0, coins = 0;
  for (size_t n = 0; n < s.scatterCounts.size(); ++n) {
    // A record of zero marks a scatter count that brings no bonus, so it adds nothing to the sums.
    if (s.scatterRecord[n] == 0) continue;
    double fg = 0, f = 0, g = 0, c = 0;
    for (const auto& [p, r] :
         CSZLRules::Odds(Design(), CSZLRules::SettingsForScatter(s.scatterRecord[n]))) {
      fg += p * r.freeSpins * CSZLRules::FreeGameMultiplier(r);
      f += p * r.freeSpins;
      g += p * CSZLRules::FreeGameMultiplier(r);
      c += p * r.coins;
    }
    // Each bonus size is weighted by the chance of its scatter count, because four or five graves
    // have their own odds of spins and multiplier.
    joint += s.scatterCounts[n] * fg;
    apart += s.scatterCounts[n] * f * g;
    coins += s.scatterCounts[n] * c;
  }
  // Joint is a number of multiplier-weighted spins per paid round. Times the mean win of one spin
  // it becomes coins, and over the total bet it becomes a return.
  EXPECT_NEAR(step.freeSpinReturn, joint * spinMean / step.totalBet, 1e-12);
  EXPECT_NEAR(step.scatterReturn, coins / step.totalBet, 1e-12);
  // Guards the test itself: if the design data ever made the two sums nearly equal, the comparison
  // above would pass for either formula.
  EXPECT_GT(std::abs(joint - apart) / joint, 1e-3) << "the test tells the two apart";
  // The double: twice the spins at twice the extra multiplier (0 stays 0) and twice
  // the coins, more than twice the free game.
  EXPECT_GT(step.doubledReturn - step.baseReturn, 2 * (step.totalReturn - step.baseReturn) + 1e-3);
  EXPECT_NEAR(s.gambleDeal, 1.0, 1e-6);
}

TEST(ZombielandPar, MathTargets) {
  const math::ParSheet& s = ZombieSheet();
  // The step limit is optional, so it has to be known to be there before it is read on the next
  // line.
  ASSERT_TRUE(Zombieland().maxStep);
  ASSERT_EQ(s.steps.size(), static_cast<size_t>(*Zombieland().maxStep));
  for (const math::ParStep& p : s.steps) {
    EXPECT_GE(p.totalReturn, 0.90) << "bet step " << p.step;
    EXPECT_LE(p.totalReturn, 0.98) << "bet step " << p.step;
    // The total is made of the base game, the bonus coins and the free spins. The doubled return
    // is a separate figure and must not slip into it.
    EXPECT_NEAR(p.totalReturn, p.baseReturn + p.scatterReturn + p.freeSpinReturn, 1e-12);
  }
  EXPECT_GE(s.hit, 0.20);
  EXPECT_LE(s.hit, 0.45);
  // These limits are chances per spin, so the rarest allowed bonus, once in 250, is the lower
  // bound.
  EXPECT_GE(s.bonus, 1.0 / 250);
  EXPECT_LE(s.bonus, 1.0 / 80);
}

// Rounds through the tabulated path and the machine screen's evaluation from the
// same draws, the picks included, agree to the last bit.
TEST(ZombielandRound, TabulatedRoundMatchesTheScreensEvaluation) {
  math::FastRound round(Zombieland(), 250, *BonusRuleFor(Zombieland()));
  ASSERT_EQ(round.error(), "");
  SeededRandom source(78);
  int bonuses = 0;
  for (int i = 0; i < 30000; ++i) {
    RoundResult played;
    // Check plays one round by both paths and returns an empty text when they agree. The loop
    // stops at the first mismatch and names its round, which the fixed seed lets you reach again.
    ASSERT_EQ(round.Check(source, &played), "") << "round " << i;
    if (!played.bonus()) continue;
    ++bonuses;
    // Picks only add to the opening spins, so no prize can hold fewer than those.
    EXPECT_GE(played.prize.freeSpins, CSZLRules::kFreeSpins);
    // The free game plays exactly the spins awarded, so nothing won during it extends it.
    EXPECT_EQ(played.freeSpinsPlayed, played.prize.freeSpins);
    EXPECT_GE(played.prize.multiplier, 1);
  }
  // Keeps the loop from passing without having met the bonus. Even at the rarest allowed rate of 1
  // in 250, 30000 rounds bring about 120.
  EXPECT_GT(bonuses, 100);
}

TEST(ZombielandPar, SimulatorLandsOnTheExactFigures) {
  const math::ParSheet& s = ZombieSheet();
  ASSERT_FALSE(s.steps.empty());
  // Only the lowest and the highest bet step are simulated, since each run takes the full number
  // of spins.
  for (size_t k : {size_t{0}, s.steps.size() - 1}) {
    const math::ParStep& exact = s.steps[k];
    math::SimulationOptions options;
    options.spins = kZombieSpins;
    options.threads = 4;
    // Fixed seeds make a failure repeatable, and adding k gives the two runs different draws.
    options.seed = 20261225 + k;
    options.totalBet = exact.totalBet;
    options.checkEvery = 97;
    const math::SimulationResult run =
        math::Simulate(Zombieland(), *BonusRuleFor(Zombieland()), options);
    ASSERT_TRUE(run) << run.error();
    const math::SimulationSums& sums = run->sums;
    // One round in 97 is checked against the full evaluation. That is about 3092 of 300000, just
    // over the 3000 asked for here, so raising checkEvery past 100 would break this line.
    EXPECT_GT(sums.checked, kZombieSpins / 100);
    const auto total = math::MeanOf(sums.total, sums.total2, sums.rounds);
    EXPECT_TRUE(total.Contains(exact.totalReturn))
        << total.value << " [" << total.low << ", " << total.high << "] vs " << exact.totalReturn;
    // Rescales the 99% interval to 3.2905 standard errors, about 99.9% for a normal spread. Five
    // figures are tested at each of two bets, and at 99% each, one of the ten would stray by
    // chance far more often.
    const auto within = [](const math::Estimate& e, double want) {
      const double half = (e.high - e.low) / 2 * 3.2905 / math::kZ99;
      return std::abs(e.value - want) <= half;
    };
    EXPECT_TRUE(
        within(math::MeanOf(sums.scatter, sums.scatter2, sums.rounds), exact.scatterReturn));
    EXPECT_TRUE(
        within(math::MeanOf(sums.freeGame, sums.freeGame2, sums.rounds), exact.freeSpinReturn));
    EXPECT_TRUE(within(math::ShareOf(sums.hits, sums.rounds), s.hit));
    EXPECT_TRUE(within(math::ShareOf(sums.bonuses, sums.rounds), s.bonus));
    EXPECT_TRUE(within(math::DeviationOf(sums), exact.volatility));
  }
}

}  // namespace
}  // namespace slots
