// The simulator's throughput on Classic Seven: one round at a time on one core
// (target: at least 10 M paid spins per second), the machine screen's own round for
// comparison, and whole runs on 1..all cores (target: a speed-up of at least 0.8 per
// core). items_per_second counts paid spins.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/CSMachineData.h"
#include "machines/MachineCatalog.h"
#include "machines/SpinRound.h"
#include "machines/math/FastRound.h"
#include "machines/math/Simulation.h"

namespace slots {
namespace {

const CSMachineData& ClassicSeven() {
  static const CSMachineData machine = [] {
    CSMachineLoad load = MachineCatalog::Load("classic_seven");
    if (!load) {
      std::fprintf(stderr, "%s\n", load.error().c_str());
      std::exit(1);
    }
    return std::move(*load);
  }();
  return machine;
}

void BM_SimulatorRound(benchmark::State& state) {
  math::FastRound round(ClassicSeven(), 100, ClassicSevenBonus);
  SeededRandom source(12345);
  double won = 0;
  for (auto _ : state) won += round.Play(source).total();
  state.SetItemsProcessed(state.iterations());
  state.counters["rtp"] = won / (100.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SimulatorRound);

void BM_MachineScreenRound(benchmark::State& state) {
  SpinRound round(ClassicSeven(), 100, ClassicSevenBonus);
  SeededRandom source(12345);
  double won = 0;
  for (auto _ : state) won += round.Play(source).total();
  state.SetItemsProcessed(state.iterations());
  state.counters["rtp"] = won / (100.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MachineScreenRound);

// A whole run of 20 M paid spins with its sums, on state.range(0) threads.
void BM_SimulateOnThreads(benchmark::State& state) {
  math::SimulationOptions options;
  options.spins = 20000000;
  options.threads = static_cast<int>(state.range(0));
  options.totalBet = 100;
  for (auto _ : state) {
    const auto run = math::Simulate(ClassicSeven(), ClassicSevenBonus, options);
    if (!run) state.SkipWithError(run.error().c_str());
    benchmark::DoNotOptimize(run->sums.total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(options.spins));
}
BENCHMARK(BM_SimulateOnThreads)
    ->Apply([](benchmark::internal::Benchmark* b) {
      const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
      for (int t = 1; t < cores; t *= 2) b->Arg(t);
      b->Arg(cores);
    })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace slots

BENCHMARK_MAIN();
