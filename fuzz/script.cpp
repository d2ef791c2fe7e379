// Any text as a script, run against a small headless screen: every line runs or
// stops the run with a message; nothing crashes or hangs. The host closes the game
// after a few hundred frames, so long waits end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/Assets.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/script/Script.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace {

using namespace slots;

// Plays the part of the main loop for the script runner. Each frame moves the device clock and the
// world by the same sixtieth of a second, so both kinds of time agree and no real time has to
// pass.
class Host final : public ScriptHost {
 public:
  explicit Host(World& w) : _world(w) {}
  World& world() override { return _world; }
  bool Frame() override {
    // Calls 1 to 300 step the world, which is five seconds of game time; call 301 answers false
    // before anything moves.
    if (++_frames > 300) return false;
    DeviceClock::Advance(TimeSpan::FromSeconds(1.0 / 60));
    _world.Step(1.0 / 60);
    return true;
  }
  double fixedFrame() const override { return 1.0 / 60; }
  bool Screenshot(const std::string&, std::string&, std::string& note) override {
    // The answer is still true: the note alone tells that no picture was taken.
    note = "no window";
    return true;
  }

 private:
  World& _world;
  int _frames = 0;
};

}  // namespace

// The fuzzer calls this once, before the first input, so the backend is in place when the first
// World is built.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HeadlessBackend::Install();
  Debug::Echo(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Debug::ClearCaptured();
  // A fixed start time makes a run depend on the input alone, so a failing input fails again when
  // replayed.
  DeviceClock::Set(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
  World world;
  world.Build([] {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    root->transform().size({1920, 1080});
    GameObject* spin = GameObject::Create("Spin", root);
    spin->transform().size({200, 100});
    spin->AddComponent<Image>(Assets::RegisterSprite("fuzz/spin", 200, 100));
    auto* button = spin->AddComponent<Button>();
    auto* count = GameObject::Create("Count", root)->AddComponent<Label>("0");
    // Each click appends a character, so two clicks turn "0" into "011" and the text shows how
    // often the button fired.
    button->onClick.Add([count] { count->text(count->text() + "1"); });
    GameObject* slider = GameObject::Create("Slider", root);
    slider->transform().localPosition({0, -300});
    slider->transform().size({400, 40});
    slider->AddComponent<Slider>();
    GameObject::Create("Hidden", root)->SetActive(false);
  });
  Host host(world);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out, err;
  ScriptRunner runner(host, out, err);
  const int rc = runner.Run(in, "fuzz.script");
  if (rc != 0) {
    // The failure is the last line, after any notes, and says where.
    const std::string text = err.str();
    // The search starts at the second last character to step over the closing newline. For
    // "a\nb\n" it starts at index 2, finds the newline at 1 and leaves "b\n" as the last line.
    const size_t last = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
    const std::string line = last == std::string::npos ? text : text.substr(last + 1);
    if (line.rfind("fuzz.script:", 0) != 0) std::abort();
  }
  DeviceClock::UseSystemClock();
  return 0;
}
