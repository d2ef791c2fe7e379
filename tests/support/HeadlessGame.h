#pragma once
// The test driver: a fresh World on the headless backend with a pinned device
// clock and a seeded random source. Time moves only when the test steps it.
#include <memory>
#include <string>
#include <string_view>

#include "platform/DeviceClock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/World.h"

namespace slots {

class PointerInput;

class HeadlessGame {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  // 2026-12-23 10:00 local: a fixed day, so date rules are repeatable.
  static DateTime DefaultStart() { return DateTime::FromCivil(2026, 12, 23, 10, 0, 0); }

  explicit HeadlessGame(uint64_t seed = 1234);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // A driver with the game's scenes registered and `scene` loaded.
  static std::unique_ptr<HeadlessGame> Open(const std::string& scene, uint64_t seed = 1234);

  World& world() { return *_world; }

  // One frame of `seconds` real time; the device clock moves with it.
  void Step(double seconds = kFrame);
  // Run after every frame (tests that stop the game between two frames).
  static inline void (*frameHook)() = nullptr;
  // Whole frames of `frame` seconds until `seconds` have passed (the last one shorter).
  void RunFor(double seconds, double frame = kFrame);
  // Frames until `done` holds, at most `maxSeconds`; false when it never held.
  template <class F>
  bool RunUntil(F done, double maxSeconds, double frame = kFrame) {
    for (double t = 0; t <= maxSeconds; t += frame) {
      if (done()) return true;
      Step(frame);
    }
    return done();
  }

  GameObject* Find(std::string_view path) const { return _world->FindPath(path); }
  void AdvanceClock(TimeSpan by) { DeviceClock::Advance(by); }
  bool Logged(std::string_view line) const { return Debug::Contains(line); }

  // --- the pointer and keyboard, through the same routing as a window (PointerInput)
  PointerInput& pointer();
  // Press at the object's centre, one frame, release: the click lands after that
  // frame, as with a real finger, so per-frame pointer checks see the press first.
  // What is on top there takes the tap, so a blocked or non-interactable button
  // does nothing. False when no object has the path.
  bool Tap(std::string_view path);
  void TapAt(Vec2 canvasPoint);
  // Press, run frames for `seconds`, release (a long press). False for an unknown path.
  bool PressFor(std::string_view path, double seconds);
  // Press at `from`, move a step per frame for `seconds`, release at `to`.
  void Drag(Vec2 from, Vec2 to, double seconds);
  // Keys for the focused input field: text as typed, '\b' is backspace, '\n' enter.
  void Type(std::string_view text);

 private:
  std::unique_ptr<World> _world;
};

}  // namespace slots
