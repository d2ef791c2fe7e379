/*
 * Drives a World by hand: each frame moves the device clock, then the world, then calls the frame
 * hook. Taps, drags and typing go to the world's PointerInput, and the gestures that take time run
 * their frames through the same Step. A release is sent after the last frame of its gesture, so
 * callers step once more to see its effect.
 */
#include "HeadlessGame.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/Scenes.h"

namespace slots {

HeadlessGame::HeadlessGame(uint64_t seed) {
  // Clock and seed are set before the World exists, so whatever reads them during its construction
  // is repeatable too.
  DeviceClock::Set(DefaultStart());
  Random::InitState(seed);
  Debug::ClearCaptured();
  _world = std::make_unique<World>();
}

HeadlessGame::~HeadlessGame() {
  _world.reset();
}

std::unique_ptr<HeadlessGame> HeadlessGame::Open(const std::string& scene, uint64_t seed) {
  auto game = std::make_unique<HeadlessGame>(seed);
  // Must come before LoadScene, which looks the scene up by name.
  RegisterScenes(*game->_world);
  game->_world->LoadScene(scene);
  return game;
}

void HeadlessGame::Step(double seconds) {
  // The clock moves first, so code run in this frame already sees the new time.
  DeviceClock::Advance(TimeSpan::FromSeconds(seconds));
  _world->Step(seconds);
  if (frameHook) frameHook();
}

void HeadlessGame::RunFor(double seconds, double frame) {
  // Count frames rather than accumulate, so 2.5 s at 1/60 is exactly 150 frames.
  const auto whole = static_cast<long>(seconds / frame + 1e-9);
  for (long i = 0; i < whole; ++i) Step(frame);
  // What whole frames leave over: 0.11 s is 6 frames and a last one of 0.01 s. The small tolerance
  // ignores rounding noise.
  const double rest = seconds - static_cast<double>(whole) * frame;
  if (rest > 1e-9) Step(rest);
}

PointerInput& HeadlessGame::pointer() {
  return _world->system<PointerInput>();
}

bool HeadlessGame::Tap(std::string_view path) {
  GameObject* go = Find(path);
  if (!go) return false;
  TapAt(go->transform().WorldCenter());
  return true;
}

void HeadlessGame::TapAt(Vec2 p) {
  auto& input = _world->system<PointerInput>();
  input.PointerDown(p);
  Step();
  input.PointerUp(p);
}

bool HeadlessGame::PressFor(std::string_view path, double seconds) {
  GameObject* go = Find(path);
  if (!go) return false;
  const Vec2 p = go->transform().WorldCenter();
  auto& input = _world->system<PointerInput>();
  input.PointerDown(p);
  RunFor(seconds);
  input.PointerUp(p);
  return true;
}

void HeadlessGame::Drag(Vec2 from, Vec2 to, double seconds) {
  auto& input = _world->system<PointerInput>();
  input.PointerDown(from);
  // At least one frame, so even a drag of zero seconds moves before it releases.
  const long frames = std::max(1L, std::lround(seconds / kFrame));
  for (long i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    Step(seconds / static_cast<double>(frames));
    input.PointerMove(from + (to - from) * t);
  }
  input.PointerUp(to);
}

void HeadlessGame::Type(std::string_view text) {
  auto& input = _world->system<PointerInput>();
  size_t start = 0;
  // Goes one past the end to flush the last run of text: "ab\bc" types "ab", a backspace, then
  // "c".
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\b' && text[i] != '\n') continue;
    if (i > start) input.TypeText(text.substr(start, i - start));
    if (i < text.size()) text[i] == '\b' ? input.Backspace() : input.Submit();
    start = i + 1;
  }
}

}  // namespace slots
