#pragma once
// The lobby's free coins as the scene sets them, and what they come to: the
// amounts are read by the lobby scene and by the par sheet tool, so a
// designer's change shows in both.
#include <array>
#include <cstdint>
#include <vector>

#include "lobby/CSBonusWheel.h"
#include "lobby/CSLobbyPresent.h"

namespace slots {

struct CSFreeCoins {
  // The daily cards, install day 0 first; the cycle starts again after the last.
  static constexpr std::array<float, 7> kDailyCards = {1000, 2000, 3000, 5000, 7500, 10000, 20000};
  // The timed present: five spins at the smallest bet, every 30 minutes.
  static constexpr float kPresentReward = 500;
  static constexpr double kPresentMinutes = CSLobbyPresent::kWaitMinutes;
  // The bonus wheel once every 24 hours, its multiplier cycling through seven days.
  static constexpr int32_t kWheelHours = CSBonusWheel::kWaitHours;
  static constexpr int32_t kWheelDays = 7;
  // A new player's welcome bonus: 200 spins at the smallest bet.
  static constexpr float kWelcomeBonus = 20000;

  struct Sector {
    int index;
    float prize;
    double probability;
  };
  struct Day {
    int32_t installDay;  // within the cycle, 0 first
    int32_t multiplier;
    float dailyCard;
    double presents;  // every present of the day collected
    double wheel;     // the wheel's expected prize that day
    double total;
  };
  struct Economy {
    std::vector<Sector> sectors;
    double wheelExpected = 0;  // at multiplier 1
    float wheelLargest = 0;    // the largest prize at the largest multiplier
    int presentsPerDay = 0;
    std::vector<Day> days;     // one cycle of the day multiplier
    double averagePerDay = 0;  // over the cycle
  };
  static Economy Compute();
};

}  // namespace slots
