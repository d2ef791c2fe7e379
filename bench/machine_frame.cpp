// One frame of a machine screen while its reels spin, headless: every component's
// update, the five reels' tweens moving and redrawing their symbols, the tween,
// input and audio systems. Spins follow each other; the frame that starts one
// (bet taken and saved, experience given) is measured too. Reports the median
// and the 99th percentile of single frames. Target: a median of 0.2 ms at most.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/FrameTiming.h"
#include "platform/Log.h"
#include "platform/backend/headless/HeadlessBackend.h"

// The test machine screen itself, so the benchmark measures what the tests drive.
#include "tests/engine/machine_fixture.cpp"

namespace slots {
namespace {

void MachineFrame(benchmark::State& state) {
  PrivateDataFolder();
  MachineOptions options;
  options.coins = 1e9f;
  Machine m(options);
  auto spinning = [&] {
    if (m.reels->enable()) m.reels->Spin();
  };
  for (int i = 0; i < 60; ++i) {  // warm up: a first spin under way
    spinning();
    m.game.Step();
  }
  FrameTimes times(state);
  for (auto _ : state) {
    times.Time([&] {
      spinning();
      m.game.Step();
    });
    Debug::ClearCaptured();
  }
  times.Report(state);
  state.counters["spins"] = m.count("spin_start");
}
BENCHMARK(MachineFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
}  // namespace slots

BENCHMARK_MAIN();
