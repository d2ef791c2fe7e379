/*
 * Sets the free coins a player gets in a day against the coins an hour of play is expected to cost
 * on each machine of the catalog. PrintEconomy first gathers both sides, the first from
 * CSFreeCoins::Compute and the second from Hours, which takes the returns from each machine's par
 * sheet. It then hands the same figures to ToJson or PrintTable, so both forms agree. A failure in
 * Hours comes back as text in its error argument and ends the run before any result is printed.
 */
#include "Economy.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/CSMachineData.h"
#include "lobby/CSFreeCoins.h"
#include "machines/MachineCatalog.h"
#include "machines/SpinRound.h"
#include "machines/math/ParSheet.h"

namespace slots::par {
namespace {

using namespace slots::math;

// One spin every 3 s: the five reels stop 2.9 s after the press and autospin
// starts the next at once. Win presentations run beside it.
constexpr double kSecondsPerSpin = 3.0;
// 3600 / 3.0 = 1200 spins.
constexpr double kSpinsPerHour = 3600 / kSecondsPerSpin;

// One machine at one bet. At a total bet of 100 and a return of 0.95, 1200 spins stake 120000
// coins and lose 120000 x 0.05 = 6000.
struct HourOfPlay {
  std::string machine;
  std::string bet;  // "lowest" or "highest"
  int32_t totalBet = 0;
  double totalReturn = 0;
  double staked = 0;  // coins bet in the hour
  double lost = 0;    // expected: staked times what the machine keeps
};

// The hours of play of every machine of the catalog; one that cannot be computed is an error.
std::vector<HourOfPlay> Hours(std::string& error) {
  // The first machine that fails ends the whole list: error is set and an empty vector returned,
  // so the caller tests error and not the size.
  std::vector<HourOfPlay> out;
  for (const MachineRow& row : MachineCatalog::All()) {
    const std::string& name = row.name;
    const CSMachineLoad load = MachineCatalog::Load(name);
    if (!load) {
      error = load.error();
      return {};
    }
    const Result<BonusRule> rule = BonusRuleFor(*load);
    const Result<BonusRule> doubled = BonusRuleFor(*load, true);
    if (!rule || !doubled) {
      // Picks the result that failed; when both did, the plain rule's error is the one reported.
      error = (rule ? doubled : rule).error();
      return {};
    }
    const ParResult par = ComputeParSheet(*load, *rule, *doubled);
    // The empty check must come before front() and back() below, which need at least one step.
    if (!par || par->steps.empty()) {
      error = name + ": " + (par ? "no bet steps" : par.error());
      return {};
    }
    for (const ParStep* step : {&par->steps.front(), &par->steps.back()}) {
      HourOfPlay h;
      h.machine = name;
      // Told apart by address: both pointers point into par->steps, which stays alive and
      // unchanged through the loop.
      h.bet = step == &par->steps.front() ? "lowest" : "highest";
      h.totalBet = step->totalBet;
      h.totalReturn = step->totalReturn;
      h.staked = kSpinsPerHour * step->totalBet;
      // Goes negative for a return above 1. The two printers test for lost > 0 before they divide
      // by it.
      h.lost = h.staked * (1 - step->totalReturn);
      out.push_back(h);
    }
  }
  return out;
}

// Probabilities and returns stay fractions here, where the table shows percentages: a return of
// 0.95 is written as 0.95, not 95.
nlohmann::json ToJson(const CSFreeCoins::Economy& e, const std::vector<HourOfPlay>& hours) {
  nlohmann::json sectors = nlohmann::json::array();
  for (const auto& s : e.sectors)
    sectors.push_back({{"sector", s.index}, {"prize", s.prize}, {"probability", s.probability}});
  // An object keyed by the multiplier as text, "1" up to kWheelDays, each holding the expected
  // prize times that multiplier.
  nlohmann::json multipliers = nlohmann::json::object();
  for (int32_t m = 1; m <= CSFreeCoins::kWheelDays; ++m)
    multipliers[std::to_string(m)] = e.wheelExpected * m;
  nlohmann::json days = nlohmann::json::array();
  for (const auto& d : e.days)
    days.push_back({{"installDay", d.installDay},
                    {"multiplier", d.multiplier},
                    {"dailyCard", d.dailyCard},
                    {"presents", d.presents},
                    {"wheel", d.wheel},
                    {"total", d.total}});
  // Hours covered are the average day's free coins over the hourly loss: 3000 coins against 6000
  // lost give 0.5. A machine that loses nothing gets 0, which avoids the division and does not
  // mean that the coins buy no play.
  nlohmann::json play = nlohmann::json::array();
  for (const auto& h : hours)
    play.push_back({{"machine", h.machine},
                    {"bet", h.bet},
                    {"totalBet", h.totalBet},
                    {"totalReturn", h.totalReturn},
                    {"stakedPerHour", h.staked},
                    {"lostPerHour", h.lost},
                    {"hoursOfFreeCoinsPerDay", h.lost > 0 ? e.averagePerDay / h.lost : 0}});
  return {{"wheel",
           {{"sectors", sectors},
            {"expectedPrize", e.wheelExpected},
            {"expectedPrizeByMultiplier", multipliers},
            {"largestPayout", e.wheelLargest},
            {"waitHours", CSFreeCoins::kWheelHours}}},
          {"welcomeBonus", CSFreeCoins::kWelcomeBonus},
          {"presentReward", CSFreeCoins::kPresentReward},
          {"presentsPerDay", e.presentsPerDay},
          {"days", days},
          {"averageFreeCoinsPerDay", e.averagePerDay},
          {"spinsPerHour", kSpinsPerHour},
          {"hourOfPlay", play}};
}

void PrintTable(const CSFreeCoins::Economy& e, const std::vector<HourOfPlay>& hours) {
  std::printf("Bonus wheel: %zu sectors, one drawn uniformly, every %d hours\n", e.sectors.size(),
              CSFreeCoins::kWheelHours);
  std::printf("%7s %9s %12s\n", "sector", "prize", "probability");
  // Counts the sectors by prize; the map also puts the prizes in ascending order for the summary.
  std::map<float, int> same;
  for (const auto& s : e.sectors) {
    std::printf("%7d %9.0f %11.3f%%\n", s.index, static_cast<double>(s.prize), 100 * s.probability);
    ++same[s.prize];
  }
  // Only prizes found on several sectors get a line, with their joint chance: 2 sectors of 8 make
  // 25%.
  for (const auto& [prize, count] : same)
    if (count > 1)
      std::printf("  %.0f is on %d sectors: %.3f%%\n", static_cast<double>(prize), count,
                  100.0 * count / static_cast<double>(e.sectors.size()));
  std::printf("expected prize by day multiplier:");
  for (int32_t m = 1; m <= CSFreeCoins::kWheelDays; ++m)
    std::printf(" X%d %.0f%s", m, e.wheelExpected * m, m < CSFreeCoins::kWheelDays ? "," : "\n");
  std::printf("largest payout: %.0f\n\n", static_cast<double>(e.wheelLargest));

  std::printf(
      "Free coins a day (welcome bonus %.0f once): the daily card, %d presents of %.0f, "
      "the wheel's expected prize\n",
      static_cast<double>(CSFreeCoins::kWelcomeBonus), e.presentsPerDay,
      static_cast<double>(CSFreeCoins::kPresentReward));
  std::printf("%4s %4s %9s %9s %9s %9s\n", "day", "X", "card", "presents", "wheel", "total");
  for (const auto& d : e.days)
    std::printf("%4d %4d %9.0f %9.0f %9.0f %9.0f\n", d.installDay, d.multiplier,
                static_cast<double>(d.dailyCard), d.presents, d.wheel, d.total);
  std::printf("average over the cycle: %.0f coins a day\n\n", e.averagePerDay);

  std::printf(
      "An hour of play: one spin every %.1f s (%.0f spins), coins lost = staked x (1 - "
      "return)\n",
      kSecondsPerSpin, kSpinsPerHour);
  std::printf("%-14s %8s %9s %8s %11s %10s %16s\n", "machine", "bet", "total bet", "return",
              "staked", "lost", "free coins cover");
  // The last column follows the same rule as the JSON, with 0.00 h where the expected loss is not
  // above zero.
  for (const auto& h : hours)
    std::printf("%-14s %8s %9d %7.2f%% %11.0f %10.0f %14.2f h\n", h.machine.c_str(), h.bet.c_str(),
                h.totalBet, 100 * h.totalReturn, h.staked, h.lost,
                h.lost > 0 ? e.averagePerDay / h.lost : 0.0);
}

}  // namespace

// Everything is computed before the first line of output, so a failing machine leaves standard
// output empty, the reason on standard error and status 1.
int PrintEconomy(bool json) {
  const CSFreeCoins::Economy economy = CSFreeCoins::Compute();
  std::string error;
  const std::vector<HourOfPlay> hours = Hours(error);
  if (!error.empty()) {
    std::cerr << "slots-par: " << error << "\n";
    return 1;
  }
  if (json)
    std::cout << ToJson(economy, hours).dump(2) << "\n";
  else
    PrintTable(economy, hours);
  return 0;
}

}  // namespace slots::par
