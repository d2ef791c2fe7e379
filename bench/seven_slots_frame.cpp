// One frame of the real SevenSlots screen while its reels spin, headless: the
// scene as the game builds it (bars, labels, paytable, alerts, the drawn pay
// line), every component's update and the tweens of the five reels. Spins follow
// each other, each winning spin's lines presented until the next press. Reports
// the median and 99th percentile of single frames. Target: a median of 0.2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/backend/headless/HeadlessBackend.h"

namespace slots {
namespace {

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

void SevenSlotsFrame(benchmark::State& state) {
  PrivateDataFolder();
  CSGameData data;
  data.coins = 1e9f;
  CSSaveFile((std::filesystem::path(Application::persistentDataPath()) / CSGameSettings::kFileName)
                 .string())
      .Save(data);
  auto game = HeadlessGame::Open("SevenSlots");
  game->Step();
  CSReels* reels = game->Find("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
  if (!reels) std::abort();
  int spins = 0;
  auto spinning = [&] {
    if (reels->enable() && !reels->freeGame()) {
      reels->Spin();
      ++spins;
    }
  };
  for (int i = 0; i < 60; ++i) {  // warm up: a first spin under way
    spinning();
    game->Step();
  }
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    spinning();
    game->Step();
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
  state.counters["spins"] = spins;
}
BENCHMARK(SevenSlotsFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
}  // namespace slots

BENCHMARK_MAIN();
