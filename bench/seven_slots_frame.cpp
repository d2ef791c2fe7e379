// One frame of the real SevenSlots screen while its reels spin, headless: the
// scene as the game builds it (bars, labels, paytable, alerts, the drawn pay
// line), every component's update and the tweens of the five reels. Spins follow
// each other, each winning spin's lines presented until the next press. Reports
// the median and 99th percentile of single frames. Target: a median of 0.2 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "HeadlessGame.h"
#include "bench/FrameTiming.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/backend/headless/HeadlessBackend.h"

namespace slots {
namespace {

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
  FrameTimes times(state);
  for (auto _ : state) {
    times.Time([&] {
      spinning();
      game->Step();
    });
    Debug::ClearCaptured();
  }
  times.Report(state);
  state.counters["spins"] = spins;
}
BENCHMARK(SevenSlotsFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
}  // namespace slots

BENCHMARK_MAIN();
