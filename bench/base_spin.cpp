// Every machine as the simulator plays it on one thread (paid spins with their sums,
// free spins and the check rounds included), and optionally another program's
// spin rate measured in turn in the same run, for a ratio that holds while the
// machine's speed drifts:
//   bench_base_spin [--machine M] [--spins N] [--rounds R] [-- COMMAND [ARG ...]]
// COMMAND runs without a shell and must print its rate as "<number> M spins/s", or
// "<number> M paid spins/s" as slots-sim does (that one is taken when both are there).
// Pin both to one core from outside: taskset -c 3 ./build/bench/bench_base_spin -- ...
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/CSMachineData.h"
#include "machines/MachineCatalog.h"
#include "machines/SpinRound.h"
#include "machines/math/Simulation.h"

extern char** environ;

namespace {

using namespace slots;

// Paid spins per second, in millions, at the machine's lowest bet.
double OurRate(const CSMachineData& machine, uint64_t spins, uint64_t seed) {
  math::SimulationOptions options;
  options.spins = spins;
  options.threads = 1;
  options.seed = seed;
  options.totalBet = machine.MinBet();
  const math::SimulationResult run = math::Simulate(machine, *BonusRuleFor(machine), options);
  if (!run) {
    std::fprintf(stderr, "bench_base_spin: %s\n", run.error().c_str());
    std::exit(1);
  }
  return static_cast<double>(run->sums.rounds) / run->seconds / 1e6;
}

// Runs the command and reads the rate it prints; negative when it gave none.
double TheirRate(const std::vector<char*>& argv) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  size_t unit = text.find(" M paid spins/s");
  if (unit == std::string::npos) unit = text.find(" M spins/s");
  if (unit == std::string::npos) return -1;
  // The number is the run of digits and points just before the unit, whatever precedes it.
  size_t from = unit;
  while (from > 0 &&
         (std::isdigit(static_cast<unsigned char>(text[from - 1])) || text[from - 1] == '.'))
    --from;
  double rate = -1;
  const auto [end, ec] = std::from_chars(text.data() + from, text.data() + unit, rate);
  return ec == std::errc() && end == text.data() + unit ? rate : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t spins = 20'000'000;
  int rounds = 3;
  std::vector<std::string> machines;
  for (const MachineRow& row : MachineCatalog::All()) machines.push_back(row.name);
  std::vector<char*> command;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      command.assign(argv + i + 1, argv + argc);
      break;
    }
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    const char* end = value + std::strlen(value);
    if (arg == "--spins" && std::from_chars(value, end, spins).ptr == end && spins > 0) {
      ++i;
    } else if (arg == "--rounds" && std::from_chars(value, end, rounds).ptr == end && rounds > 0 &&
               rounds <= 100) {
      ++i;
    } else if (arg == "--machine" && *value) {
      machines = {value};
      ++i;
    } else {
      std::fprintf(stderr,
                   "usage: bench_base_spin [--machine M] [--spins N] [--rounds R] [-- COMMAND "
                   "...]\n");
      return 2;
    }
  }
  command.push_back(nullptr);

  std::string summary;
  for (const std::string& name : machines) {
    const CSMachineLoad load = MachineCatalog::Load(name);
    if (!load) {
      std::fprintf(stderr, "bench_base_spin: %s\n", load.error().c_str());
      return 1;
    }
    std::vector<double> ours, theirs, ratios;
    for (int r = 0; r < rounds; ++r) {
      ours.push_back(OurRate(*load, spins, static_cast<uint64_t>(r) + 1));
      std::printf("%s round %d: simulator %.2f M paid spins/s", name.c_str(), r + 1, ours.back());
      if (command.size() > 1) {
        const double rate = TheirRate(command);
        if (rate <= 0) {
          std::printf("\nbench_base_spin: %s printed no \"M spins/s\"\n", command[0]);
          return 1;
        }
        theirs.push_back(rate);
        ratios.push_back(ours.back() / rate);
        std::printf(", %s %.2f M spins/s, ratio %.3f", command[0], rate, ratios.back());
      }
      std::printf("\n");
      std::fflush(stdout);
    }
    std::printf("%s median: simulator %.2f M paid spins/s", name.c_str(), Median(ours));
    char part[96];
    if (!ratios.empty()) {
      std::printf(", other %.2f M spins/s, ratio %.3f", Median(theirs), Median(ratios));
      std::snprintf(part, sizeof part, "%s %.3f", name.c_str(), Median(ratios));
    } else {
      std::snprintf(part, sizeof part, "%s %.2f M/s", name.c_str(), Median(ours));
    }
    std::printf("\n");
    summary += (summary.empty() ? "" : ", ") + std::string(part);
  }
  std::printf("summary: simulator %s: %s\n",
              command.size() > 1 ? "ratio to the yardstick (target 0.8)" : "M paid spins/s",
              summary.c_str());
  return 0;
}
