// Classic Seven as the simulator plays it on one thread (paid spins with their sums,
// free spins and the check rounds included), and optionally another program's
// spin rate measured in turn in the same run, for a ratio that holds while the
// machine's speed drifts:
//   bench_base_spin [--spins N] [--rounds R] [-- COMMAND [ARG ...]]
// COMMAND runs without a shell and must print its rate as "<number> M spins/s".
// Pin both to one core from outside: taskset -c 3 ./build/bench/bench_base_spin -- ...
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/CSMachineData.h"
#include "machines/MachineCatalog.h"
#include "machines/SpinRound.h"
#include "machines/math/CSSimulation.h"

extern char** environ;

namespace {

using namespace slots;

// Paid spins per second, in millions.
double OurRate(const CSMachineData& machine, uint64_t spins, uint64_t seed) {
  math::SimulationOptions options;
  options.spins = spins;
  options.threads = 1;
  options.seed = seed;
  options.totalBet = 100;
  const math::SimulationResult run = math::Simulate(machine, ClassicSevenBonus, options);
  if (!run) {
    std::fprintf(stderr, "bench_base_spin: %s\n", run.error.c_str());
    std::exit(1);
  }
  return static_cast<double>(run.sums.rounds) / run.seconds / 1e6;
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
  const size_t unit = text.find(" M spins/s");
  if (unit == std::string::npos) return -1;
  size_t from = text.find_last_of(" ,;", unit - 1);
  from = from == std::string::npos ? 0 : from + 1;
  double rate = -1;
  std::from_chars(text.data() + from, text.data() + unit, rate);
  return rate;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t spins = 50'000'000;
  int rounds = 3;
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
    } else {
      std::fprintf(stderr, "usage: bench_base_spin [--spins N] [--rounds R] [-- COMMAND ...]\n");
      return 2;
    }
  }
  command.push_back(nullptr);

  const CSMachineLoad load = MachineCatalog::Load("classic_seven");
  if (!load) {
    std::fprintf(stderr, "bench_base_spin: %s\n", load.error.c_str());
    return 1;
  }
  std::vector<double> ours, theirs, ratios;
  for (int r = 0; r < rounds; ++r) {
    ours.push_back(OurRate(*load.data, spins, static_cast<uint64_t>(r) + 1));
    std::printf("round %d: simulator %.2f M paid spins/s", r + 1, ours.back());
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
  std::printf("median: simulator %.2f M paid spins/s", Median(ours));
  if (!ratios.empty())
    std::printf(", other %.2f M spins/s, ratio %.3f", Median(theirs), Median(ratios));
  std::printf("\n");
  return 0;
}
