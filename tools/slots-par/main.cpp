// slots-par [--json] [MACHINE]: the exact par sheet of a machine of the catalog
// (machines/MachineCatalog.h; the first one when none is named) at every bet step.
// slots-par [--json] --economy: the bonus wheel and the lobby's free coins a day,
// beside an hour of play at each machine's lowest and highest bet.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "Economy.h"
#include "engine/CSMachineData.h"
#include "machines/MachineCatalog.h"
#include "machines/SpinRound.h"
#include "machines/math/ParSheet.h"
#include "platform/Log.h"

namespace {

using namespace slots;
using namespace slots::math;

// Shared by the table and the JSON "note", so the figures carry the same caveat in both.
constexpr const char* kExcluded =
    "Returns are per paid spin, bonus included, and leave out the player's choices: the "
    "double effect after an advertisement (its column shows the total with every bonus "
    "doubled) and the card gamble.";

// Returns the status for a wrong command line, so a caller can end with "return Usage()"; --help
// drops it and returns 0. The machine names come from the catalog, so the text follows it.
int Usage() {
  std::string machines;
  for (const MachineRow& row : MachineCatalog::All()) machines += " " + row.name;
  std::cerr << "usage: slots-par [--json] [MACHINE]\n"
               "       slots-par [--json] --economy\n"
               "  MACHINE is one of:"
            << machines
            << " (default the first)\n"
               "  --economy: the bonus wheel and the free coins a day against an hour of play\n";
  return 2;
}

std::string OneIn(double p) {
  if (p <= 0) return "never";
  char text[64];
  std::snprintf(text, sizeof text, "1 in %.4g", 1 / p);
  return text;
}

// The sheet holds returns and frequencies as fractions, which are multiplied by 100 here for the
// percent columns. millis is the time the computation took and affects no other figure.
void PrintTable(const ParSheet& s, double millis) {
  std::printf("Par sheet of %s: %d lines, computed exactly in %.0f ms\n", s.machine.c_str(),
              s.lines, millis);
  std::printf("%s\n\n", kExcluded);
  std::printf("%4s %9s %8s %9s %9s %10s %9s %9s %10s %12s\n", "step", "total bet", "line bet",
              "base", "scatter", "free spins", "total", "doubled", "volatility", "largest win");
  for (const ParStep& p : s.steps)
    std::printf("%4d %9d %8.0f %8.3f%% %8.3f%% %9.3f%% %8.3f%% %8.3f%% %10.2f %12.0f\n", p.step,
                p.totalBet, static_cast<double>(p.lineBet), 100 * p.baseReturn,
                100 * p.scatterReturn, 100 * p.freeSpinReturn, 100 * p.totalReturn,
                100 * p.doubledReturn, p.volatility, p.largestWin);
  std::printf("\nvolatility: standard deviation of one paid spin's return, in total bets\n");
  // The first step can speak for the rest because this figure is the same at each; the guard keeps
  // front() off an empty list.
  if (!s.steps.empty())
    std::printf("line win alone: volatility %.2f at every step\n", s.steps.front().baseVolatility);
  std::printf("hit frequency: %.3f%% (lines or bonus), %.3f%% (lines)\n", 100 * s.hit,
              100 * s.lineHit);
  std::printf("bonus frequency: %.4f%%, %s paid spins\n", 100 * s.bonus, OneIn(s.bonus).c_str());
  std::printf("  by scatters:");
  // The index is the number of scatters. Counts below 5 are printed one by one, and those from 5
  // up are summed into a single figure, which reads "never" if nothing was added.
  double more = 0;
  for (size_t n = 0; n < s.scatterCounts.size(); ++n) {
    // Skips a count with no record, so it shows no "never" of its own. scatterRecord is read with
    // the same index and must be at least as long as scatterCounts.
    if (s.scatterRecord[n] == 0) continue;
    if (n < 5)
      std::printf(" %zu: %s,", n, OneIn(s.scatterCounts[n]).c_str());
    else
      more += s.scatterCounts[n];
  }
  std::printf(" 5 or more: %s\n", OneIn(more).c_str());
  // linePays is in line bets and the total bet is one line bet per line, hence the division: 19
  // line bets on 20 lines return 95%.
  std::printf("a free spin returns %.3f%% of the total bet", 100 * s.linePays / s.lines);
  if (s.linePaysExpanded > 0)
    std::printf(", %.3f%% with the expanding wild", 100 * s.linePaysExpanded / s.lines);
  std::printf("\n");
  std::printf("largest win: %.0f line bets on one spin, chance %.4g (%s)\n", s.largestPays,
              s.largestChance, OneIn(s.largestChance).c_str());
  std::printf("gamble: one deal returns %.6f of its stake on average\n", s.gambleDeal);
}

// Keeps fractions as they are, without the table's factor of 100, and gives baseVolatility at each
// step rather than once.
nlohmann::json ToJson(const ParSheet& s, double millis) {
  nlohmann::json steps = nlohmann::json::array();
  for (const ParStep& p : s.steps)
    steps.push_back({{"step", p.step},
                     {"totalBet", p.totalBet},
                     {"lineBet", p.lineBet},
                     {"baseReturn", p.baseReturn},
                     {"scatterReturn", p.scatterReturn},
                     {"freeSpinReturn", p.freeSpinReturn},
                     {"totalReturn", p.totalReturn},
                     {"doubledReturn", p.doubledReturn},
                     {"volatility", p.volatility},
                     {"baseVolatility", p.baseVolatility},
                     {"largestWin", p.largestWin}});
  // Keyed by the scatter count as text. Unlike the table, counts of 5 and more stay separate.
  nlohmann::json scatters = nlohmann::json::object();
  for (size_t n = 0; n < s.scatterCounts.size(); ++n)
    if (s.scatterRecord[n] > 0) scatters[std::to_string(n)] = s.scatterCounts[n];
  return {{"machine", s.machine},
          {"lines", s.lines},
          {"note", kExcluded},
          {"millis", millis},
          {"hitFrequency", s.hit},
          {"lineHitFrequency", s.lineHit},
          {"bonusFrequency", s.bonus},
          {"bonusByScatters", scatters},
          {"linePays", s.linePays},
          {"linePaysExpanded", s.linePaysExpanded},
          {"largestWinLineBets", s.largestPays},
          {"largestWinChance", s.largestChance},
          {"gambleDealExpectation", s.gambleDeal},
          {"steps", steps}};
}

}  // namespace

// Returns 0 on success, 1 when a machine cannot be loaded or computed, and 2 when the command line
// is wrong.
int main(int argc, char** argv) {
  Debug::Echo(false);
  bool json = false;
  bool economy = false;
  // Stands until a machine is named; front() needs a catalog with at least one row.
  std::string name = MachineCatalog::All().front().name;
  // Counts the machines named. The name alone cannot tell a default from a choice, which matters
  // for --economy below.
  int names = 0;
  // Options may come in any order, since the checks on their combination wait until the loop is
  // done.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--json") {
      json = true;
    } else if (arg == "--economy") {
      economy = true;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (arg.starts_with("-")) {
      std::cerr << "slots-par: unknown option '" << arg << "'\n";
      return Usage();
    } else if (names++ > 0) {
      // The condition also does the counting: the first name finds 0 and goes on to the last
      // branch, and a second finds 1 and ends here.
      std::cerr << "slots-par: one machine at a time: '" << name << "' and '" << arg << "'\n";
      return 2;
    } else {
      name = arg;
    }
  }
  // Taken before the lookup, because this report covers the whole catalog; a machine named beside
  // it is refused rather than ignored.
  if (economy) {
    if (names > 0) {
      std::cerr << "slots-par: --economy takes no machine: '" << name << "'\n";
      return 2;
    }
    return par::PrintEconomy(json);
  }
  // Checked ahead of Load so that a mistyped name gives status 2, while a known machine that fails
  // to load gives 1.
  if (!MachineCatalog::Find(name)) {
    std::cerr << "slots-par: " << MachineCatalog::Unknown(name) << "\n";
    return 2;
  }
  const CSMachineLoad load = MachineCatalog::Load(name);
  if (!load) {
    std::cerr << "slots-par: " << load.error() << "\n";
    return 1;
  }
  // The same machine's bonus rule twice, plain and doubled; the sheet needs both for its total and
  // doubled columns.
  const Result<BonusRule> rule = BonusRuleFor(*load);
  const Result<BonusRule> doubled = BonusRuleFor(*load, true);
  if (!rule || !doubled) {
    // Reports whichever rule failed, the plain one first if both did.
    std::cerr << "slots-par: " << (rule ? doubled : rule).error() << "\n";
    return 1;
  }
  // A steady clock, which changes to the system time cannot disturb. It starts after loading, so
  // the time covers ComputeParSheet alone.
  const auto start = std::chrono::steady_clock::now();
  const ParResult par = ComputeParSheet(*load, *rule, *doubled);
  const double millis =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!par) {
    std::cerr << "slots-par: " << par.error() << "\n";
    return 1;
  }
  if (json)
    std::cout << ToJson(*par, millis).dump(2) << "\n";
  else
    PrintTable(*par, millis);
  return 0;
}
