// What the lobby's free coins come to, as the par sheet tool prints them.
#include <gtest/gtest.h>

#include "lobby/CSFreeCoins.h"

namespace slots {
namespace {

TEST(FreeCoins, TheWheelAndADayOfFreeCoins) {
  const CSFreeCoins::Economy e = CSFreeCoins::Compute();
  ASSERT_EQ(e.sectors.size(), 15u);
  double total = 0;
  for (const auto& s : e.sectors) {
    EXPECT_DOUBLE_EQ(s.probability, 1.0 / 15);
    total += s.probability;
  }
  EXPECT_DOUBLE_EQ(total, 1.0);
  EXPECT_NEAR(e.wheelExpected, 604000.0 / 15, 1e-6);  // the fifteen prizes' mean
  EXPECT_EQ(e.wheelLargest, 300000.0f * 7);
  EXPECT_EQ(e.presentsPerDay, 48);
  // Seven cards and seven markers: one week, the multiplier rising with the card.
  ASSERT_EQ(e.days.size(), 7u);
  EXPECT_EQ(e.days[0].multiplier, 1);
  EXPECT_EQ(e.days[6].multiplier, 7);
  EXPECT_EQ(e.days[6].dailyCard, 20000);
  EXPECT_NEAR(e.days[6].total, 20000 + 48 * 500 + 7 * 604000.0 / 15, 1e-6);
  double sum = 0;
  for (const auto& d : e.days) sum += d.total;
  EXPECT_NEAR(e.averagePerDay, sum / 7, 1e-6);
}

}  // namespace
}  // namespace slots
