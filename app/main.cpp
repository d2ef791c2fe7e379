// slots [--headless] [--scene NAME] [--script FILE|-] [--frames N] [--size WxH] [--fps]
//
// Opens the game in a window, or steps it without one (--headless: frames of
// 1/60 s, the device clock moving with them). A script drives either one.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/CSDataLock.h"
#include "core/SoundClips.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/script/Script.h"
#include "scenes/Scenes.h"
#include "ui/CSFPSDisplay.h"
#ifdef SLOTS_HAVE_SDL
#include <SDL.h>

#include "platform/backend/sdl/SdlBackend.h"
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace slots {
namespace {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, AskThePageForSize, (int w, int h), { Module.slotsWantSize = [w, h]; });
// clang-format on
#endif

// Used both to move the device clock and to step the world without a window, so the two stay in
// step: 60 frames make one second.
constexpr double kFrame = 1.0 / 60.0;

// The page's start-up hands the browser a moment between its steps, so that none of
// them, nor the data file's unpacking before them, holds the page for long.
void LetThePageBreathe() {
#ifdef __EMSCRIPTEN__
  emscripten_sleep(0);
#endif
}

struct Options {
  bool headless = false;
  std::string scene = kFirstScene;
  std::string script;
  long frames = 60;
  int width = 1280, height = 720;
  bool fps = false;
};

// Returns the exit status for a bad command line, so that Main can print and leave in one
// statement.
int Usage(const char* message) {
  std::fprintf(stderr,
               "%s\nusage: slots [--headless] [--scene NAME] [--script FILE|-] [--frames N] "
               "[--size WxH] [--fps]\n"
               "  --headless      run without a window, in frames of 1/60 s\n"
               "  --scene NAME    the scene to open (default %s)\n"
               "  --script FILE   run the commands in FILE (- reads standard input), then quit\n"
               "  --frames N      headless without a script: how many frames to run (default "
               "60)\n"
               "  --size WxH      window size (default 1280x720)\n"
               "  --fps           show the frame time in the top-left corner (F3 shows and hides "
               "it)\n",
               message, kFirstScene);
  return 2;
}

// Fills `o` from left to right, so a repeated option keeps its last value. False means stop and
// show `error` with the usage text; --help takes that path too, and so also ends with status 2.
bool Parse(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and moves the loop's own index past it. For
    // "--scene Gallery" at i = 1 it reads argv[2] and leaves i at 2, so the loop goes on at 3.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      char* end = nullptr;
      o.frames = std::strtol(v.c_str(), &end, 10);
      // strtol stops at the first character it cannot use: "12x" leaves `end` on the x and is
      // refused.
      if (!end || *end || o.frames < 0) {
        error = "--frames needs a whole number";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      // Both numbers must be read: "1280" alone yields one and fails. The limits are inclusive,
      // from 160x90 up to 8192 on either side.
      if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 160 ||
          o.height < 90 || o.width > 8192 || o.height > 8192) {
        error = "--size needs WIDTHxHEIGHT, e.g. 1280x720";
        return false;
      }
    } else if (a == "--help" || a == "-h") {
      error = "slots: a free-to-play slot game";
      return false;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

class HeadlessHost final : public ScriptHost {
 public:
  explicit HeadlessHost(World& w) : _world(w) {}
  World& world() override { return _world; }
  bool Frame() override {
    // The clock moves first, so code run by the step already reads this frame's time.
    DeviceClock::Advance(TimeSpan::FromSeconds(kFrame));
    _world.Step(kFrame);
    return !Application::quitRequested();
  }
  double fixedFrame() const override { return kFrame; }
  // Reports success with a note instead of an error, so a script that takes screenshots also runs
  // without a window.
  bool Screenshot(const std::string& path, std::string&, std::string& note) override {
    note = "screenshot " + path + " skipped: there is no window (--headless)";
    return true;
  }

 private:
  World& _world;
};

#ifdef SLOTS_HAVE_SDL
class WindowHost final : public ScriptHost {
 public:
  WindowHost(World& w, SdlBackend& b) : _world(w), _backend(b) {}
  World& world() override { return _world; }
  bool Frame() override { return _backend.Frame(_world); }
  double fixedFrame() const override { return 0; }
  bool Screenshot(const std::string& path, std::string& error, std::string&) override {
    _backend.Render(_world);
    const bool ok = _backend.SavePng(path, error);
    _backend.Present();
    return ok;
  }
  bool Resize(int w, int h, std::string& error) override {
#ifdef __EMSCRIPTEN__
    // The page follows the browser's window: ask whoever drives the browser (the
    // browser test) for that size; the script waits for `window` to change.
    (void)error;
    AskThePageForSize(w, h);
    return true;
#else
    (void)error;
    _backend.Resize(w, h);
    return true;
#endif
  }
  bool ChangedWithout(GameObject& go, Changed& changed, std::string& note) override {
    std::vector<uint32_t> all, without;
    std::string error;
    if (!_backend.ReadFrame(_world, nullptr, all, error) ||
        !_backend.ReadFrame(_world, &go, without, error)) {
      note = "cannot read the frame: " + error;
      return false;
    }
    const int w = _backend.pixelWidth(), h = _backend.pixelHeight();
    changed = {w, h, 0, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
        if (i >= all.size() || all[i] == without[i]) continue;
        ++changed.count;
        changed.x0 = std::min(changed.x0, x), changed.y0 = std::min(changed.y0, y);
        changed.x1 = std::max(changed.x1, x + 1), changed.y1 = std::max(changed.y1, y + 1);
      }
    return true;
  }

 private:
  World& _world;
  SdlBackend& _backend;
};
#endif

// Returns the runner's own status, or 2 when the script cannot be read.
int RunScript(ScriptHost& host, const std::string& file) {
  ScriptRunner runner(host, std::cout, std::cerr);
  if (file == "-") return runner.Run(std::cin, "stdin");
  std::error_code ec;
  // Checked apart because opening a folder as a stream can succeed on Linux and fail only at the
  // first read. With `ec` a missing path does not throw: it counts as no folder and is reported by
  // the open below.
  if (std::filesystem::is_directory(file, ec)) {
    std::fprintf(stderr, "%s:1: cannot read the script: it is a folder\n", file.c_str());
    return 2;
  }
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "%s:1: cannot read the script: %s\n", file.c_str(), std::strerror(errno));
    return 2;
  }
  return runner.Run(in, file);
}

int Main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!Parse(argc, argv, o, error)) return Usage(error.c_str());
  Debug::Echo(true);

  // A second copy on the same saved game would save over the first one's coins.
  std::string holder;
  if (!CSDataLock::AcquireDataFolder(&holder)) {
    const std::string why = "The game is already running (" + holder + ") on the saved game in " +
                            Application::persistentDataPath() +
                            ". Close it before starting another copy.";
    std::fprintf(stderr, "slots: %s\n", why.c_str());
#ifdef SLOTS_HAVE_SDL
    if (!o.headless)
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Slots is already running", why.c_str(),
                               nullptr);
#endif
    return 4;
  }

  CSFPSDisplay::showAtStart = o.fps;
  LetThePageBreathe();
  World world;
  RegisterScenes(world);
  if (!world.HasScene(o.scene)) {
    std::fprintf(stderr, "no scene named \"%s\"\n", o.scene.c_str());
    return 2;
  }

  if (o.headless) {
    HeadlessBackend::Install();
    // The device clock moves with the stepped frames, as it would on a device.
    DeviceClock::Set(DeviceClock::Now());
    SoundClips::LoadInBackground();  // the recorder needs only the clips' lengths
    HeadlessHost host(world);
    world.LoadScene(o.scene);
    if (!o.script.empty()) return RunScript(host, o.script);
    for (long i = 0; i < o.frames && host.Frame(); ++i) {
    }
    std::printf("ran %ld frames of %s\n", o.frames, world.activeScene().c_str());
    return 0;
  }

#ifdef SLOTS_HAVE_SDL
  SdlBackend::Options window;
  window.width = o.width;
  window.height = o.height;
  LetThePageBreathe();
  auto backend = SdlBackend::Open(window, error);
  if (!backend) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  LetThePageBreathe();
  // Made after the first frame, each before it is first heard; the audio system hands
  // the finished ones over every frame, whether or not the scene plays anything yet.
  SoundClips::LoadInBackground();
  world.system<AudioSystem>();
  WindowHost host(world, *backend);
  // How many frames the window drew and kept: what a screen at rest costs.
  ScriptValues::Register("framesDrawn",
                         [b = backend.get()] { return std::to_string(b->framesDrawn()); });
  world.LoadScene(o.scene);
  LetThePageBreathe();
#ifdef __EMSCRIPTEN__
  if (!o.script.empty()) {
    // The page stays open after main returns: tell whoever drives it how the script ended.
    const int status = RunScript(host, o.script);
    EM_ASM({ Module.slotsScriptStatus = $0; }, status);
    return status;
  }
#else
  if (!o.script.empty()) return RunScript(host, o.script);
#endif
  while (host.Frame()) {
  }
  return 0;
#else
  std::fprintf(stderr, "this build has no window backend (SLOTS_BUILD_SDL=OFF); use --headless\n");
  return 3;
#endif
}

}  // namespace
}  // namespace slots

int main(int argc, char** argv) {
  return slots::Main(argc, argv);
}
