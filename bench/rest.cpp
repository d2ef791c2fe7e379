// What a screen at rest costs: the game in a window on each scene, left alone once the
// scene has loaded and every sound clip is made, its CPU time (every thread, from
// /proc) over --seconds of wall time. SDL's dummy video driver and the software
// renderer unless SLOTS_BENCH_VIDEO names another (x11 under Xvfb, say); the same
// setting for every scene, so they compare. Medians of --rounds runs.
//   bench_rest [--rounds N]
// Pin it from outside (taskset -c 3); the last line is the summary `make bench` collects.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Child.h"

namespace {

using namespace slots::bench;

constexpr const char* kScenes[] = {"GameLobby", "SevenSlots", "LuckyFarm", "Zombieland", "Gallery"};
constexpr double kSettleSeconds = 2, kRestSeconds = 5;

double RestCpu(const std::string& scene, const std::string& video) {
  TempFolder data;
  const std::string script = data.path() + "/rest.script";
  std::ofstream(script) << "wait 20 until scene == " << scene << "\n"
                        << "wait 60 until soundClipsPending == 0\n"
                        << "wait " << kSettleSeconds << "\n"
                        << "print scene\n"
                        << "wait " << kRestSeconds << "\n"
                        << "print scene\n";
  Child game({SLOTS_PATH, "--scene", scene, "--script", script},
             {"SLOTS_DATA_DIR=" + data.path(), "SDL_VIDEODRIVER=" + video, "SDL_AUDIODRIVER=dummy",
              "SDL_RENDER_DRIVER=software"});
  if (!game.started() || game.Until(scene) < 0) return -1;
  const double cpu0 = game.CpuSeconds(), wall0 = Now();
  if (game.Until(scene) < 0) return -1;
  const double cpu = game.CpuSeconds() - cpu0, wall = Now() - wall0;
  return game.Wait() == 0 ? cpu / wall : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = RoundsOption(argc, argv, "bench_rest", 3);
  if (rounds <= 0) return 2;
  const char* env = std::getenv("SLOTS_BENCH_VIDEO");
  const std::string video = env && *env ? env : "dummy";
  std::string summary;
  for (const char* scene : kScenes) {
    std::vector<double> cpu;
    for (int r = 0; r < rounds; ++r) {
      cpu.push_back(RestCpu(scene, video));
      if (cpu.back() < 0) {
        std::fprintf(stderr, "bench_rest: %s did not come to rest (%s)\n", scene, SLOTS_PATH);
        return 1;
      }
    }
    std::printf("%s at rest (%s): %.3f CPU s/s\n", scene, video.c_str(), Median(cpu));
    std::fflush(stdout);
    char part[64];
    std::snprintf(part, sizeof part, "%s %.3f", scene, Median(cpu));
    summary += (summary.empty() ? "" : ", ") + std::string(part);
  }
  std::printf("summary: rest CPU s/s (%s, target 0.05): %s\n", video.c_str(), summary.c_str());
  return 0;
}
