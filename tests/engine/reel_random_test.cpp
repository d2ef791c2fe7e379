// The reels' draws: weighted, uniform over the enabled entries, and over all kinds.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <thread>
#include <vector>

#include "engine/CSReelRandom.h"
#include "engine/CSUtilities.h"
#include "platform/Log.h"

namespace slots {
namespace {

using T = CSSymbolType;

// One row for each table entry and one column for each of the five reels.
CS2DBoolArray AllEnabled(size_t entries) {
  CS2DBoolArray table;
  for (size_t i = 0; i < entries; ++i)
    for (size_t c = 0; c < 5; ++c) table.Set(i, c, true);
  return table;
}

// Shorthand for a reel on which no entry is switched off, so a test sees the effect of the weights
// alone.
CSReelRandom Reel(std::vector<CSSymbolPercent> percents, int column = 0) {
  return CSReelRandom(percents, AllEnabled(percents.size()), column);
}

// Pearson's statistic of observed counts against expected shares.
double ChiSquare(const std::map<T, int>& seen, const std::map<T, double>& share, int draws) {
  // Each share must be above 0, since it is divided by. Kinds that are seen but have no share add
  // nothing, so callers check for strays separately. For 200000 draws at 0.5 each, counts of
  // 100700 and 99300 give 4.9 + 4.9 = 9.8, which is under the bound of 10.83; 101000 and 99000
  // give 20.
  double chi = 0;
  for (const auto& [kind, p] : share) {
    const double expected = p * draws;
    const auto it = seen.find(kind);
    const double observed = it == seen.end() ? 0 : it->second;
    chi += (observed - expected) * (observed - expected) / expected;
  }
  return chi;
}

// A kind that was not drawn gets no key, so the size of the map is the number of different kinds
// that came up.
template <class Draw>
std::map<T, int> Count(int draws, Draw draw) {
  std::map<T, int> seen;
  for (int i = 0; i < draws; ++i) ++seen[draw()];
  return seen;
}

TEST(SmartRandomSymbol, FollowsTheWeights) {
  // Critical values at p = 0.001: 10.83 for one degree of freedom, 16.27 for three.
  const struct {
    std::vector<CSSymbolPercent> table;
    std::map<T, double> share;
    double bound;
  } cases[] = {
      {{{50, T::Symbol_3}, {50, T::Symbol_4}}, {{T::Symbol_3, 0.5}, {T::Symbol_4, 0.5}}, 10.83},
      {{{1, T::Symbol_5}, {2, T::Symbol_6}, {3, T::Symbol_7}, {4, T::SymbolWild}},
       {{T::Symbol_5, 0.1}, {T::Symbol_6, 0.2}, {T::Symbol_7, 0.3}, {T::SymbolWild, 0.4}},
       16.27},
  };
  // The fixed seed makes the result repeatable. Both cases draw from this one source, so changing
  // the first case also changes the numbers the second one gets.
  SeededRandom source(20261223);
  for (const auto& c : cases) {
    const CSReelRandom reel = Reel(c.table);
    const int draws = 200000;
    const auto seen = Count(draws, [&] { return reel.SmartRandomSymbol(source); });
    // Catches a kind outside the table, which ChiSquare() would ignore.
    EXPECT_EQ(seen.size(), c.share.size());
    EXPECT_LT(ChiSquare(seen, c.share, draws), c.bound);
  }
}

// The draw takes r between 0 and the total, both ends included, and subtracts weights until the
// rest is 0 or less. A rest of exactly 0 therefore belongs to the entry just subtracted.
TEST(SmartRandomSymbol, DrawOnABoundaryGoesToTheEarlierEntry) {
  const CSReelRandom reel = Reel({{50, T::Symbol_3}, {50, T::Symbol_4}});
  ASSERT_EQ(reel.totalWeight(), 100.0f);
  const uint32_t at50 = ScriptedRandom::ForFloat(50, 100);
  // Proves first that this raw value gives exactly 50; otherwise the boundary would not be tested
  // at all. It has a source of its own because each draw uses up a value.
  ScriptedRandom check({at50});
  ASSERT_EQ(check.Range(0.0f, 100.0f), 50.0f);
  ScriptedRandom source({0u, at50, ScriptedRandom::ForFloat(50.001f, 100), 0xFFFFFFFFu});
  EXPECT_EQ(reel.SmartRandomSymbol(source), T::Symbol_3);  // r = 0
  EXPECT_EQ(reel.SmartRandomSymbol(source), T::Symbol_3);  // r = 50: 50 - 50 is 0
  EXPECT_EQ(reel.SmartRandomSymbol(source), T::Symbol_4);  // just above 50
  EXPECT_EQ(reel.SmartRandomSymbol(source), T::Symbol_4);  // r = 100
}

// A blank entry uses up its weight but is not an answer. With r = 12 the rest is already below 0
// at the blank, and the draw moves on to Symbol_5; with r = 40.5 a rest of 0.5 is left after
// Symbol_5, so Symbol_6 is chosen.
TEST(SmartRandomSymbol, BlankEntryGivesItsShareToTheNextEntry) {
  const CSReelRandom reel = Reel({{30, T::SymbolNone}, {10, T::Symbol_5}, {10, T::Symbol_6}});
  for (float r : {0.0f, 12.0f, 30.0f, 39.5f, 40.0f}) {
    ScriptedRandom source({ScriptedRandom::ForFloat(r, 50)});
    EXPECT_EQ(reel.SmartRandomSymbol(source), T::Symbol_5) << r;
  }
  ScriptedRandom above({ScriptedRandom::ForFloat(40.5f, 50)});
  EXPECT_EQ(reel.SmartRandomSymbol(above), T::Symbol_6);
  SeededRandom source(7);
  const auto seen = Count(20000, [&] { return reel.SmartRandomSymbol(source); });
  EXPECT_EQ(seen.count(T::SymbolNone), 0u);
  // Symbol_5 holds 30 + 10 of 50, so 0.8 * 20000 = 16000 draws are expected. The standard
  // deviation is about 57, which makes 400 a wide margin.
  EXPECT_NEAR(seen.at(T::Symbol_5), 16000, 400);
}

TEST(SmartRandomSymbol, TopDrawLostToRoundingGoesToTheLastEntry) {
  // 13.8 - 13.7 - 0.1 leaves a tiny positive rest in 32-bit floats.
  const CSReelRandom reel = Reel({{13.7f, T::Symbol_3}, {0.1f, T::Symbol_4}, {0, T::SymbolNone}});
  // The highest raw value gives r equal to the total, the one case where the leftover rest
  // matters.
  ScriptedRandom source({0xFFFFFFFFu});
  // Makes sure the rounding does leave a rest; without one the test would pass for the wrong
  // reason. The blank at the end of the table shows that the fallback goes to the last entry with
  // a symbol.
  ASSERT_GT(reel.totalWeight() - 13.7f - 0.1f, 0.0f);
  EXPECT_EQ(reel.SmartRandomSymbol(source), T::Symbol_4);
}

// Covers a reel without entries for both kinds of draw, and a table whose whole weight is on a
// blank.
TEST(SmartRandomSymbol, NothingDrawableGivesNone) {
  ScriptedRandom source({0u, 0xFFFFFFFFu});
  EXPECT_EQ(CSReelRandom().SmartRandomSymbol(source), T::SymbolNone);
  EXPECT_EQ(CSReelRandom().RandomSymbol(source), T::SymbolNone);
  EXPECT_EQ(Reel({{5, T::SymbolNone}}).SmartRandomSymbol(source), T::SymbolNone);
}

// Switched-off entries are left out when the reel is built, so their weight leaves the total too:
// 40 + 35 = 75 on reel 2, against 100 on reel 1. Neither the weighted nor the uniform draw can
// then return them.
TEST(CSReelRandom, DisabledEntryNeverComesUpOnItsReel) {
  const std::vector<CSSymbolPercent> table = {
      {40, T::Symbol_3}, {25, T::Symbol_4}, {35, T::Symbol_5}};
  CS2DBoolArray enabled = AllEnabled(3);
  enabled.Set(1, 2, false);  // Symbol_4 off on reel 2 only
  const CSReelRandom reel2(table, enabled, 2);
  const CSReelRandom reel1(table, enabled, 1);
  EXPECT_EQ(reel2.totalWeight(), 75.0f);
  EXPECT_EQ(reel1.totalWeight(), 100.0f);
  ASSERT_EQ(reel2.symbols().size(), 2u);
  EXPECT_EQ(reel2.symbols()[0].type, T::Symbol_3);
  EXPECT_EQ(reel2.symbols()[1].type, T::Symbol_5);
  SeededRandom source(11);
  const auto smart = Count(20000, [&] { return reel2.SmartRandomSymbol(source); });
  const auto uniform = Count(20000, [&] { return reel2.RandomSymbol(source); });
  EXPECT_EQ(smart.count(T::Symbol_4), 0u);
  EXPECT_EQ(uniform.count(T::Symbol_4), 0u);
  // count() on a map tells whether the key exists, so 1 means that Symbol_4 came up at least once,
  // not that it came up once.
  EXPECT_EQ(Count(20000, [&] { return reel1.RandomSymbol(source); }).count(T::Symbol_4), 1u);
}

TEST(CSReelRandom, ShortEnableTableDisablesWhatItDoesNotHold) {
  const std::vector<CSSymbolPercent> table = {{1, T::Symbol_3}, {1, T::Symbol_4}};
  CS2DBoolArray enabled;
  // The one cell that is set: entry 0 on reel 4. Entry 1 has no cell and counts as off, and so
  // does each entry for reel 7 and reel -1, which lie outside the table.
  enabled.Set(0, 4, true);
  const CSReelRandom reel4(table, enabled, 4);
  ASSERT_EQ(reel4.symbols().size(), 1u);
  EXPECT_EQ(reel4.symbols()[0].type, T::Symbol_3);
  EXPECT_TRUE(CSReelRandom(table, enabled, 7).symbols().empty());
  EXPECT_TRUE(CSReelRandom(table, enabled, -1).symbols().empty());
}

// This draw picks among the entries by position: weights of 1, 99 and 0 each come up about 30000
// times in 90000. Unlike the weighted draw it also returns a blank.
TEST(RandomSymbol, IsUniformWhateverTheWeights) {
  const CSReelRandom reel = Reel({{1, T::Symbol_3}, {99, T::Symbol_4}, {0, T::SymbolNone}});
  SeededRandom source(3);
  const int draws = 90000;
  const auto seen = Count(draws, [&] { return reel.RandomSymbol(source); });
  const double third = 1.0 / 3;
  EXPECT_LT(
      ChiSquare(seen, {{T::Symbol_3, third}, {T::Symbol_4, third}, {T::SymbolNone, third}}, draws),
      13.82);  // two degrees of freedom, p = 0.001
}

TEST(TrueRandom, CoversEveryKindButNone) {
  // The reel holds a single symbol to show that TrueRandom() does not look at the reel's table.
  const CSReelRandom reel = Reel({{1, T::Symbol_3}});
  SeededRandom source(5);
  const int draws = 130000;
  const auto seen = Count(draws, [&] { return reel.TrueRandom(source); });
  std::map<T, double> share;
  // The kinds from 1 up are the drawable ones and 0 is the blank, so each has an expected count of
  // 130000 / 13 = 10000.
  for (int t = 1; t < kSymbolTypeCount; ++t) share[static_cast<T>(t)] = 1.0 / 13;
  EXPECT_EQ(seen.count(T::SymbolNone), 0u);
  EXPECT_EQ(seen.size(), 13u);
  EXPECT_LT(ChiSquare(seen, share, draws), 32.91);  // twelve degrees of freedom, p = 0.001
  // The lowest and highest raw values must reach the first and last kind, with the blank left out
  // below and nothing beyond the end above.
  ScriptedRandom ends({0u, 0xFFFFFFFFu});
  EXPECT_EQ(CSUtilities::RandomSymbolValue<CSSymbolType>(ends), T::SymbolWild);
  EXPECT_EQ(CSUtilities::RandomSymbolValue<CSSymbolType>(ends), T::Symbol_13);
}

TEST(CSReelRandom, TestLogsHowOftenEachKindCameOut) {
  const CSReelRandom reel = Reel({{1, T::Symbol_3}, {1, T::Symbol_10}, {0, T::SymbolWild}});
  // The three zeros give Symbol_3. The top value gives r = 2, and 2 - 1 - 1 = 0 stops at Symbol_10
  // for the other three draws, before the wild entry with weight 0 is reached.
  ScriptedRandom source({0u, 0u, 0u, 0xFFFFFFFFu});
  // The size check below counts all captured lines, so earlier ones must go first.
  Debug::ClearCaptured();
  reel.Test(6, source);
  EXPECT_TRUE(Debug::Contains("Symbol_3: 3"));
  EXPECT_TRUE(Debug::Contains("Symbol_10: 3"));
  EXPECT_EQ(Debug::Captured().size(), 2u);  // nothing for a kind never drawn
}

// One const reel is used by two threads at once, each with its own source. If a draw kept hidden
// state in the reel, the sequences would differ from those made one after the other.
TEST(CSReelRandom, DrawsFromTheCallersThreadSourceOnly) {
  const CSReelRandom reel = Reel({{1, T::Symbol_3}, {2, T::Symbol_4}, {3, T::Symbol_5}});
  auto run = [&](uint64_t seed) {
    SeededRandom source(seed);
    std::vector<T> out;
    for (int i = 0; i < 5000; ++i) out.push_back(reel.SmartRandomSymbol(source));
    return out;
  };
  const auto a = run(1), b = run(2);
  std::vector<T> ta, tb;
  // Each thread writes to a vector of its own, and the results are read after both joins, so the
  // test itself shares no changing data.
  std::thread x([&] { ta = run(1); }), y([&] { tb = run(2); });
  x.join();
  y.join();
  EXPECT_EQ(ta, a);
  EXPECT_EQ(tb, b);
  // The default source is this thread's own.
  Random::InitState(99);
  // Without a source argument the draw uses this thread's default generator, so the same seed must
  // give the same first symbol again.
  const T first = reel.SmartRandomSymbol();
  Random::InitState(99);
  EXPECT_EQ(reel.SmartRandomSymbol(), first);
}

}  // namespace
}  // namespace slots

namespace slots {
namespace {

// The draw answers from a table of raw values; it must agree with walking the
// entries for the float that the same raw value gives, boundaries included.
TEST(SmartRandomSymbol, AgreesWithTheWalkForEveryKindOfTable) {
  // Chosen for their edges: blanks at the start and at the end, weights of 0, the rounding case
  // from above, and 1e-6 beside 3e5, where 32-bit floats are about 0.03 apart and the small weight
  // vanishes from the sum. The last table is of ordinary size and adds up to 100.
  const std::vector<std::vector<CSSymbolPercent>> tables = {
      {{50, T::Symbol_3}, {50, T::Symbol_4}},
      {{30, T::SymbolNone}, {10, T::Symbol_5}, {0, T::Symbol_6}, {10, T::SymbolNone}},
      {{13.7f, T::Symbol_3}, {0.1f, T::Symbol_4}, {0, T::SymbolNone}},
      {{1e-6f, T::Symbol_3}, {3e5f, T::Symbol_4}, {1e-6f, T::Symbol_5}, {0.5f, T::Symbol_6}},
      {{0, T::Symbol_3}, {7, T::Symbol_9}},
      {{3, T::SymbolWild},
       {3, T::SymbolScatter},
       {16, T::Symbol_3},
       {15, T::Symbol_4},
       {14, T::Symbol_5},
       {12, T::Symbol_6},
       {10, T::Symbol_7},
       {8, T::Symbol_8},
       {6, T::Symbol_9},
       {5, T::Symbol_10},
       {4, T::Symbol_11},
       {2.5f, T::Symbol_12},
       {1.5f, T::Symbol_13}},
  };
  for (size_t t = 0; t < tables.size(); ++t) {
    const CSReelRandom reel = Reel(tables[t]);
    // Two sources with the same seed stay in step as long as a weighted draw takes exactly one raw
    // value, as Range() does. An extra draw on either side would shift the sequences and fail the
    // comparison.
    SeededRandom a(t), b(t);
    for (int i = 0; i < 100000; ++i) {
      const T drawn = reel.SmartRandomSymbol(a);
      ASSERT_EQ(drawn, reel.KindFor(b.Range(0.0f, reel.totalWeight()))) << "table " << t;
    }
    // Around every entry's edge.
    float edge = 0;
    for (const auto& entry : reel.symbols()) {
      edge += entry.percent;
      const uint32_t raw = ScriptedRandom::ForFloat(edge, reel.totalWeight());
      for (int64_t d = -3; d <= 3; ++d) {
        // Worked out in 64 bits so that stepping below 0 or above the largest raw value shows up
        // as out of range and is skipped; in 32 bits it would wrap round to the other end.
        const int64_t v = static_cast<int64_t>(raw) + d;
        if (v < 0 || v > 0xFFFFFFFFll) continue;
        ScriptedRandom x({static_cast<uint32_t>(v)}), y({static_cast<uint32_t>(v)});
        ASSERT_EQ(reel.SmartRandomSymbol(x), reel.KindFor(y.Range(0.0f, reel.totalWeight())))
            << "table " << t << " raw " << v;
      }
    }
  }
}

}  // namespace
}  // namespace slots
