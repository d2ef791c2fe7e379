#pragma once
// What the frame benchmarks share: single frames timed one by one and
// reported as their median and 99th percentile, a private data folder for a
// headless screen that saves, and a window drawing off-screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/backend/headless/HeadlessBackend.h"

#ifdef SLOTS_HAVE_SDL
#include "platform/World.h"
#include "platform/backend/sdl/SdlBackend.h"
#endif

namespace slots {

class FrameTimes {
 public:
  explicit FrameTimes(const benchmark::State& state) {
    _ms.reserve(static_cast<size_t>(state.max_iterations));
  }
  // Runs one frame and keeps how long it took.
  template <class Frame>
  void Time(Frame&& frame) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    _ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // The "median_ms" and "p99_ms" counters.
  void Report(benchmark::State& state) {
    if (_ms.empty()) return;
    std::sort(_ms.begin(), _ms.end());
    auto at = [&](double q) {
      return _ms[std::min(_ms.size() - 1,
                          static_cast<size_t>(q * static_cast<double>(_ms.size())))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
  }

 private:
  std::vector<double> _ms;
};

// A private data folder and the headless backend, once per program: the
// screens save at every bet.
inline void PrivateDataFolder() {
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

#ifdef SLOTS_HAVE_SDL
// A window without vsync or audio; null, with the benchmark skipped, when none opens.
inline std::unique_ptr<SdlBackend> OpenWindow(benchmark::State& state) {
  SdlBackend::Options options;
  options.vsync = false;
  options.audio = false;
  std::string error;
  auto backend = SdlBackend::Open(options, error);
  if (!backend) state.SkipWithError(error.c_str());
  return backend;
}

// One frame in the window: step, draw, present.
inline void WindowFrame(World& world, SdlBackend& backend) {
  world.Step(1.0 / 60);
  backend.Render(world);
  backend.Present();
}
#endif

}  // namespace slots
