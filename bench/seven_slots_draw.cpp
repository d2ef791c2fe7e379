// The SevenSlots screen drawn in a 1280x720 window by SDL's software renderer
// while its reels spin, spin after spin: stepping, drawing and presenting one
// frame. Reports the median and 99th percentile of single frames.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/FrameTiming.h"

#ifdef SLOTS_HAVE_SDL
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "platform/Application.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlPainter.h"
#include "scenes/Scenes.h"

namespace slots {
namespace {

// Each measured frame presses spin when it can, then steps, draws and presents. The record with
// 1e9 coins is saved before the scene loads, so that the balance outlasts all the spins.
void SevenSlotsDrawn(benchmark::State& state) {
  // The last argument decides who wins: 0 keeps a video driver already set in the environment,
  // while 1 on the next line forces the software renderer whatever was set.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  std::string folder = (std::filesystem::temp_directory_path() / "slots-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  setenv("SLOTS_DATA_DIR", folder.c_str(), 1);
  Debug::Echo(false);
  CSGameData data;
  data.coins = 1e9f;
  CSSaveFile((std::filesystem::path(folder) / CSGameSettings::kFileName).string()).Save(data);
  DeviceClock::Set(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
  Random::InitState(5);
  {
    // This inner block destroys the window backend and then the world before their data folder is
    // removed.
    World world;
    RegisterScenes(world);
    world.LoadScene("SevenSlots");
    auto backend = OpenWindow(state);
    if (!backend) return;
    auto frame = [&] { WindowFrame(world, *backend); };
    frame();
    GameObject* reelsObject = world.FindPath("Canvas/ReelsFrame/Reels");
    CSReels* reels = reelsObject ? reelsObject->GetComponent<CSReels>() : nullptr;
    if (!reels) {
      state.SkipWithError("no reels at Canvas/ReelsFrame/Reels");
      return;
    }
    int spins = 0;
    auto spin = [&] {
      // The press is tried every frame but counts only when the reels accept it, so rounds played
      // as free games are not in the count.
      if (reels->enable() && !reels->freeGame()) {
        reels->Spin();
        ++spins;
      }
    };
    for (int i = 0; i < 120; ++i) {  // warm the caches: a first spin under way
      spin();
      frame();
    }
    // Taken after the warm-up, so "rasterised" covers the measured frames only, whereas "spins"
    // also includes those of the warm-up.
    const int rasterisedBefore = backend->painter().rasterisations();
    FrameTimes times(state);
    for (auto _ : state) {
      times.Time([&] {
        spin();
        frame();
      });
      // Outside the timed lambda, so emptying the captured log adds nothing to a frame's time.
      Debug::ClearCaptured();
    }
    times.Report(state);
    state.counters["spins"] = spins;
    state.counters["rasterised"] = backend->painter().rasterisations() - rasterisedBefore;
  }
  // With an error code, a failed removal does not throw.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(SevenSlotsDrawn)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
}  // namespace slots
#endif

BENCHMARK_MAIN();
