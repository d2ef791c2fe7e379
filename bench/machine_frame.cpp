// One frame of a machine screen while its reels spin, headless: every component's
// update, the five reels' tweens moving and redrawing their symbols, the tween,
// input and audio systems. Spins follow each other; the frame that starts one
// (bet taken and saved, experience given) is measured too. Reports the median
// and the 99th percentile of single frames. Target: a median of 0.2 ms at most.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/backend/headless/HeadlessBackend.h"

// The test machine screen itself, so the benchmark measures what the tests drive.
#include "tests/engine/machine_fixture.cpp"

namespace slots {
namespace {

// A private data folder: the screen saves at every bet.
void PrivateDataFolder() {
  static const bool done = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "slots-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    setenv("SLOTS_DATA_DIR", tmpl.c_str(), 1);
    HeadlessBackend::Install();
    Debug::Capture(true);
    return true;
  }();
  (void)done;
}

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
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    spinning();
    m.game.Step();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    Debug::ClearCaptured();
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["spins"] = m.count("spin_start");
}
BENCHMARK(MachineFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
}  // namespace slots

BENCHMARK_MAIN();
