// slots-sim [--machine M] --spins N [--threads T] [--seed S] [--bet-step K]
//           [--check-every C] [--speedup]
// Plays N paid spins of the catalog's machine M (machines/MachineCatalog.h) with the game's draws,
// evaluation and bonus rules, free spins and scatter prizes included, and prints each figure with
// its 99% interval beside the par sheet's exact value.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "engine/CSMachineData.h"
#include "machines/MachineCatalog.h"
#include "machines/SpinRound.h"
#include "machines/math/ParSheet.h"
#include "machines/math/Simulation.h"
#include "platform/Log.h"

namespace {

using namespace slots;
using namespace slots::math;

int Usage() {
  // The text goes to stderr even for --help, so stdout carries only the report.
  std::cerr << "usage: slots-sim [--machine M] --spins N [--threads T] [--seed S] [--bet-step K]\n"
               "                 [--check-every C] [--speedup]\n"
               "  M is a machine of the catalog (default the first); T defaults to every\n"
               "  core; K to 1.\n"
               "  One round in C (default 1000, 0: none) is also played through the machine\n"
               "  screen's evaluation, and the run stops if the two disagree.\n"
               "  --speedup plays the same spins on one thread first and reports the gain.\n";
  return 2;
}

// Each bad argument is named with what is wrong with it.
int Bad(const std::string& why) {
  // Exit status 2 means a bad argument; a machine that fails to load, a rule or par sheet that
  // can't be worked out, or a failed check ends with 1.
  std::cerr << "slots-sim: " << why << " (slots-sim --help shows every option)\n";
  return 2;
}

// A whole number from `lo` to `hi`; otherwise an error naming the option.
template <class T>
std::string Number(const std::string& option, const char* text, T lo, T hi, const char* what,
                   T& out) {
  const std::string_view s(text);
  T value{};
  // from_chars takes no leading blank or plus sign, and a minus only for signed types: "-5" is out
  // of range for --threads, but not a whole number for --spins, which is unsigned.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
  // Range is tested first, so digits too large for T get the range message rather than being
  // called no number. A value that fits T is compared with the limits only when the whole text was
  // read.
  if (ec == std::errc::result_out_of_range ||
      (ec == std::errc() && end == s.data() + s.size() && (value < lo || value > hi)))
    return option + ": " + std::string(s) + " is out of range: " + what + " from " + range;
  // "12x" parses as 12 but stops at the x, so the end pointer shows the leftover text.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty())
    return option + ": '" + std::string(s) + "' is not a whole number (" + what + " from " + range +
           ")";
  // Written only after every test has passed, so a rejected value leaves the caller's default
  // alone. The empty string returned next means success.
  out = value;
  return {};
}

// More than a run can play in reasonable time, and far below where counts wrap.
constexpr uint64_t kMaxSpins = 1'000'000'000'000;

// The scale applies to the estimate, both bounds and the exact value alike, so 0.95 with scale 100
// prints as 95.0000%, while Contains compares the unscaled figures. About one correct 99% interval
// in a hundred misses by chance, so a lone OUTSIDE proves no error.
void Row(const char* name, const Estimate& e, double exact, double scale, const char* unit) {
  std::printf("  %-22s %10.4f%s  [%10.4f, %10.4f]  %10.4f%s  %s\n", name, e.value * scale, unit,
              e.low * scale, e.high * scale, exact * scale, unit,
              e.Contains(exact) ? "inside" : "OUTSIDE");
}

}  // namespace

int main(int argc, char** argv) {
  Debug::Echo(false);
  // The catalog needs at least one machine, since front() has no meaning on an empty list.
  std::string name = MachineCatalog::All().front().name;
  SimulationOptions options;
  // Zero marks --spins as not given; Number accepts nothing below 1 for it, so the test after the
  // loop can't confuse the two.
  options.spins = 0;
  // hardware_concurrency may return 0 when the count is unknown; max keeps at least one thread.
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int32_t step = 1;
  bool speedup = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Arguments are handled in order, so a bad one before --help still ends the run with status 2.
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    }
    if (arg == "--speedup") {
      speedup = true;
      continue;
    }
    const bool takesValue = arg == "--machine" || arg == "--spins" || arg == "--threads" ||
                            arg == "--seed" || arg == "--bet-step" || arg == "--check-every";
    // Tested before looking for a value, so an unknown last argument is called unknown instead of
    // being asked for one.
    if (!takesValue) return Bad("unknown argument '" + arg + "'");
    if (i + 1 >= argc) return Bad(arg + " needs a value");
    // Takes the next argument whatever it looks like and moves the loop past it: "--spins --seed"
    // reports '--seed' as not a whole number. In the chain below, the last else stands for
    // --check-every, so a new option in takesValue needs a branch of its own.
    const char* value = argv[++i];
    std::string error;
    if (arg == "--machine")
      name = value;
    else if (arg == "--spins")
      error = Number<uint64_t>(arg, value, 1, kMaxSpins, "paid spins", options.spins);
    else if (arg == "--threads")
      error = Number<int>(arg, value, 1, 1024, "threads", options.threads);
    else if (arg == "--seed")
      error = Number<uint64_t>(arg, value, 0, UINT64_MAX, "a seed", options.seed);
    else if (arg == "--bet-step")
      error = Number<int32_t>(arg, value, 1, INT32_MAX, "a bet step", step);
    else
      error = Number<uint64_t>(arg, value, 0, kMaxSpins, "rounds between checks (0: none)",
                               options.checkEvery);
    if (!error.empty()) return Bad(error);
  }
  if (options.spins == 0) return Bad("--spins is required: how many paid spins to play");
  // Asked before loading, so a mistyped name ends with 2 and a known machine that fails to load
  // with 1.
  if (!MachineCatalog::Find(name)) {
    std::cerr << "slots-sim: " << MachineCatalog::Unknown(name) << "\n";
    return 2;
  }
  const CSMachineLoad load = MachineCatalog::Load(name);
  if (!load) {
    std::cerr << "slots-sim: " << load.error() << "\n";
    return 1;
  }
  // machine, rule and sheet are references taken from load, found and par, which therefore stay in
  // scope to the end of main.
  const CSMachineData& machine = *load;
  const Result<BonusRule> found = BonusRuleFor(machine);
  // The par sheet needs both rules; the simulation plays only the first.
  const Result<BonusRule> doubled = BonusRuleFor(machine, true);
  if (!found || !doubled) {
    // Reports the rule that failed, and the first one if both did.
    std::cerr << "slots-sim: " << (found ? doubled : found).error() << "\n";
    return 1;
  }
  const BonusRule& rule = *found;
  const ParResult par = ComputeParSheet(machine, rule, *doubled);
  if (!par) {
    std::cerr << "slots-sim: " << par.error() << "\n";
    return 1;
  }
  const ParSheet& sheet = *par;
  // Parsing could only require a positive number; how many steps the machine has is known once the
  // sheet exists. Step 1 is steps[0].
  if (step < 1 || step > static_cast<int32_t>(sheet.steps.size())) {
    std::cerr << "slots-sim: bet step " << step << " is not between 1 and " << sheet.steps.size()
              << "\n";
    return 2;
  }
  const ParStep& exact = sheet.steps[static_cast<size_t>(step - 1)];
  // The simulation takes its stake from the same step the exact figures come from, otherwise the
  // rows would compare different bets.
  options.totalBet = exact.totalBet;

  double oneThread = 0;
  // With one thread there is nothing to compare, so oneThread stays 0 and the speed-up line at the
  // end is left out.
  if (speedup && options.threads > 1) {
    // Copied after totalBet is set, so both runs share stake, seed and spin count and differ only
    // in threads.
    SimulationOptions single = options;
    single.threads = 1;
    const SimulationResult r = Simulate(machine, rule, single);
    if (!r) {
      std::cerr << "slots-sim: the two evaluations disagree: " << r.error() << "\n";
      return 1;
    }
    oneThread = r->seconds;
  }
  const SimulationResult run = Simulate(machine, rule, options);
  // Stops before any figure is printed, so a report on stdout implies that the checks agreed.
  if (!run) {
    std::cerr << "slots-sim: the two evaluations disagree: " << run.error() << "\n";
    return 1;
  }
  const SimulationSums& s = run->sums;
  const double n = static_cast<double>(s.rounds);

  std::printf("%s, bet step %d (total bet %d, line bet %.0f): %llu paid spins, seed %llu\n",
              sheet.machine.c_str(), step, exact.totalBet, static_cast<double>(exact.lineBet),
              static_cast<unsigned long long>(s.rounds),
              static_cast<unsigned long long>(options.seed));
  std::printf(
      "Returns per paid spin, bonus included; the double effect and the gamble, the\n"
      "player's choices, are left out.\n\n");
  std::printf("  %-22s %11s  %-26s  %11s\n", "figure", "simulated", "99% interval", "exact");
  // Each figure is divided by the paid rounds, so what free spins win counts toward the paid spin
  // that led to them. Returns and volatility come from the chosen step, the three frequencies from
  // the sheet as a whole.
  Row("total return", MeanOf(s.total, s.total2, s.rounds), exact.totalReturn, 100, "%");
  Row("base game", MeanOf(s.base, s.base2, s.rounds), exact.baseReturn, 100, "%");
  Row("scatter prize", MeanOf(s.scatter, s.scatter2, s.rounds), exact.scatterReturn, 100, "%");
  Row("free spins", MeanOf(s.freeGame, s.freeGame2, s.rounds), exact.freeSpinReturn, 100, "%");
  Row("hit frequency", ShareOf(s.hits, s.rounds), sheet.hit, 100, "%");
  Row("line hit frequency", ShareOf(s.lineHits, s.rounds), sheet.lineHit, 100, "%");
  Row("bonus frequency", ShareOf(s.bonuses, s.rounds), sheet.bonus, 100, "%");
  // Volatility is not a percentage: scale 1, and a blank unit to keep the columns aligned.
  Row("volatility", DeviationOf(s), exact.volatility, 1, " ");
  std::printf("  %-22s %10.0f   (the largest possible: %.0f, chance %.3g)\n", "largest line win",
              s.largestLineWin, exact.largestWin, sheet.largestChance);
  std::printf("  %-22s %10.0f\n", "largest round", s.largestRound);
  std::printf("  %-22s %10s   (exact %.6f of the stake; the gamble is the player's choice)\n",
              "gamble deal", "not played", sheet.gambleDeal);
  std::printf("\n%llu rounds checked against the machine screen's evaluation: all agree\n",
              static_cast<unsigned long long>(s.checked));
  // Free spins are work done too, so they count here but not in n. With 1,000,000 paid and 100,000
  // free spins in 0.5 s on 4 threads, the line shows 2.00 M paid spins/s, 2.20 M spins/s and 0.50
  // M per thread.
  const double spins = n + static_cast<double>(s.freeSpins);
  std::printf(
      "%d threads: %.3f s, %.2f M paid spins/s (%.2f M spins/s with the %llu free spins),"
      " %.2f M paid spins/s per thread\n",
      options.threads, run->seconds, n / run->seconds / 1e6, spins / run->seconds / 1e6,
      static_cast<unsigned long long>(s.freeSpins), n / run->seconds / 1e6 / options.threads);
  // With 8 s on one thread and 2 s on 4, the speed-up is 4.00, or 1.00 per thread.
  if (oneThread > 0)
    std::printf(
        "1 thread: %.3f s, %.2f M paid spins/s; speed-up %.2f on %d threads (%.2f per thread)\n",
        oneThread, n / oneThread / 1e6, oneThread / run->seconds, options.threads,
        oneThread / run->seconds / options.threads);
  // Rows marked OUTSIDE don't change the exit status.
  return 0;
}
