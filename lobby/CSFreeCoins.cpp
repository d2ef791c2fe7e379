#include "lobby/CSFreeCoins.h"

#include <algorithm>

namespace slots {

CSFreeCoins::Economy CSFreeCoins::Compute() {
  Economy e;
  const auto& prizes = CSBonusWheel::Rewards();
  for (size_t i = 0; i < prizes.size(); ++i) {
    const double p = 1.0 / static_cast<double>(prizes.size());
    e.sectors.push_back({static_cast<int>(i), prizes[i], p});
    e.wheelExpected += p * prizes[i];
  }
  e.wheelLargest = *std::max_element(prizes.begin(), prizes.end()) * kWheelDays;
  e.presentsPerDay = static_cast<int>(24 * 60 / kPresentMinutes);
  // The daily cards and the wheel's markers cycle together only when they
  // are as many; a table over both cycles' common length shows every day.
  int32_t cycle = static_cast<int32_t>(kDailyCards.size());
  while (cycle % kWheelDays != 0) cycle += static_cast<int32_t>(kDailyCards.size());
  double sum = 0;
  for (int32_t d = 0; d < cycle; ++d) {
    Day day;
    day.installDay = d;
    day.multiplier = CSBonusWheel::Multiplier(d, kWheelDays);
    day.dailyCard = kDailyCards[static_cast<size_t>(d) % kDailyCards.size()];
    day.presents = e.presentsPerDay * static_cast<double>(kPresentReward);
    day.wheel = e.wheelExpected * day.multiplier;
    day.total = day.dailyCard + day.presents + day.wheel;
    sum += day.total;
    e.days.push_back(day);
  }
  e.averagePerDay = sum / cycle;
  return e;
}

}  // namespace slots
