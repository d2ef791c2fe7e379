#include <gtest/gtest.h>

#include <vector>

#include "platform/DeviceClock.h"
#include "platform/Random.h"

namespace slots {
namespace {

TEST(DateTime, CivilRoundTripAndDotNetEpoch) {
  EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks, 0);
  // 1970-01-01 is 621355968000000000 ticks in .NET.
  EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks, 621355968000000000);
  const DateTime d = DateTime::FromCivil(2024, 2, 29, 13, 45, 7);
  EXPECT_EQ(d.Year(), 2024);
  EXPECT_EQ(d.Month(), 2);
  EXPECT_EQ(d.Day(), 29);
  EXPECT_EQ(d.ToString(), "2024-02-29 13:45:07");
}

TEST(DeviceClock, PinnedClockMovesOnlyWhenAdvanced) {
  const DateTime start = DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
  DeviceClock::Set(start);
  EXPECT_EQ(DeviceClock::Now(), start);
  DeviceClock::Advance(TimeSpan::FromMinutes(30));
  EXPECT_EQ((DeviceClock::Now() - start).TotalSeconds(), 1800.0);
  DeviceClock::UseSystemClock();
  EXPECT_FALSE(DeviceClock::IsPinned());
}

TEST(Random, FloatRangeIncludesBothEndsAndIntRangeExcludesTop) {
  ScriptedRandom ends({0u, 0xFFFFFFFFu});
  EXPECT_EQ(ends.Range(0.0f, 50.0f), 0.0f);
  EXPECT_EQ(ends.Range(0.0f, 50.0f), 50.0f);
  ScriptedRandom top({0xFFFFFFFFu});
  EXPECT_EQ(top.Range(0, 10), 9);
  EXPECT_EQ(top.Range(5, 5), 5);
}

TEST(Random, SeededSourceRepeatsAndCoversRange) {
  SeededRandom a(42), b(42);
  int seen[6] = {};
  for (int i = 0; i < 6000; ++i) {
    const int x = a.Range(0, 6);
    ASSERT_EQ(x, b.Range(0, 6));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 6);
    ++seen[x];
  }
  for (int n : seen) EXPECT_NEAR(n, 1000, 150);
}

// The exact odds of a draw: each outcome's run of raw values, found at its ends.
TEST(Random, RawValueRunsGiveTheExactOddsOfADraw) {
  const auto thirds = RawValueRuns([](uint32_t raw) {
    ScriptedRandom one({raw});
    return one.Range(0, 3);
  });
  ASSERT_EQ(thirds.size(), 3u);
  double total = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(thirds[static_cast<size_t>(i)].first, i);
    EXPECT_NEAR(thirds[static_cast<size_t>(i)].second, 1.0 / 3, 1e-9);
    total += thirds[static_cast<size_t>(i)].second;
  }
  EXPECT_DOUBLE_EQ(total, 1.0);
  // A draw with one answer is one run of every raw value.
  const auto one = RawValueRuns([](uint32_t raw) {
    ScriptedRandom source({raw});
    return source.Range(4, 5);
  });
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].first, 4);
  EXPECT_EQ(one[0].second, 1.0);
}

// The simulator takes a spin's values at once; they must be the ones NextU32 gives,
// and the source must go on from where they end.
TEST(Random, FillGivesTheValuesNextWouldInTurn) {
  SeededRandom one(9), many(9);
  for (size_t n : {0u, 1u, 15u, 64u}) {
    std::vector<uint32_t> values(n);
    many.Fill(values);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(values[i], one.NextU32()) << n << " " << i;
  }
  EXPECT_EQ(many.NextU32(), one.NextU32());
}

}  // namespace
}  // namespace slots
