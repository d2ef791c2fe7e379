// Start-up as a player meets it, timed from outside in fresh data folders: the game
// run headless for one frame (to the line it prints after that frame), and in a window
// to the lobby (SDL's dummy video driver and the software renderer unless
// SLOTS_BENCH_VIDEO names another driver, e.g. x11 under Xvfb). Medians of --rounds runs.
//   bench_startup [--rounds N]
// Pin it from outside (taskset -c 3); the last line is the summary `make bench` collects.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Child.h"

namespace {

using namespace slots::bench;

double FirstFrameHeadless() {
  TempFolder data;
  Child game({SLOTS_PATH, "--headless", "--frames", "1"}, {"SLOTS_DATA_DIR=" + data.path()});
  const double at = game.started() ? game.Until("ran 1 frames") : -1;
  return game.Wait() == 0 ? at : -1;
}

double LobbyInAWindow(const std::string& video) {
  TempFolder data;
  const std::string script = data.path() + "/lobby.script";
  std::ofstream(script) << "wait 20 until scene == GameLobby\nprint scene\n";
  Child game({SLOTS_PATH, "--script", script},
             {"SLOTS_DATA_DIR=" + data.path(), "SDL_VIDEODRIVER=" + video, "SDL_AUDIODRIVER=dummy",
              "SDL_RENDER_DRIVER=software"});
  const double at = game.started() ? game.Until("GameLobby") : -1;
  return game.Wait() == 0 ? at : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = RoundsOption(argc, argv, "bench_startup");
  if (rounds <= 0) return 2;
  const char* env = std::getenv("SLOTS_BENCH_VIDEO");
  const std::string video = env && *env ? env : "dummy";
  std::vector<double> headless, window;
  for (int r = 0; r < rounds; ++r) {
    headless.push_back(FirstFrameHeadless());
    window.push_back(LobbyInAWindow(video));
    if (headless.back() < 0 || window.back() < 0) {
      std::fprintf(stderr, "bench_startup: the game did not start (%s)\n", SLOTS_PATH);
      return 1;
    }
    std::printf("round %d: first frame headless %.3f s, lobby in a window (%s) %.3f s\n", r + 1,
                headless.back(), video.c_str(), window.back());
  }
  std::printf(
      "summary: start-up: first frame headless %.3f s (target 0.15), lobby in a window %.3f s "
      "(target 1)\n",
      Median(headless), Median(window));
  return 0;
}
