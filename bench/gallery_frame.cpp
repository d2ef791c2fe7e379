// The gallery's frame time in a 1280x720 window with SDL's software renderer:
// stepping the world, drawing it and presenting, with warm texture caches.
// Reports the median and the 99th percentile of single frames.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/FrameTiming.h"

#ifdef SLOTS_HAVE_SDL
#include "platform/DeviceClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlPainter.h"
#include "scenes/Scenes.h"

namespace slots {
namespace {

void GalleryFrame(benchmark::State& state, int page) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  DeviceClock::Set(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
  Random::InitState(3);
  World world;
  RegisterScenes(world);
  world.LoadScene("Gallery");
  auto backend = OpenWindow(state);
  if (!backend) return;
  auto frame = [&] { WindowFrame(world, *backend); };
  frame();
  auto& input = world.system<PointerInput>();
  for (int i = 0; i < page; ++i) {  // turn pages with the Next arrow
    const Vec2 p = world.FindPath("Gallery/Header/Next")->transform().WorldCenter();
    input.PointerDown(p);
    input.PointerUp(p);
  }
  for (int i = 0; i < 30; ++i) frame();  // warm the caches and the particles

  const int rasterisedBefore = backend->painter().rasterisations();
  FrameTimes times(state);
  for (auto _ : state) times.Time(frame);
  times.Report(state);
  // Steady frames draw from the texture caches; animations may add a few sizes.
  state.counters["rasterised"] = backend->painter().rasterisations() - rasterisedBefore;
}

BENCHMARK_CAPTURE(GalleryFrame, interface_page, 0)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(GalleryFrame, cards_page, 1)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(GalleryFrame, common_art_page, 3)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace slots
#endif

BENCHMARK_MAIN();
