/*
 * Reads and sets the clock of whichever World is current at the call, keeping no state of its own.
 * Times are narrowed to float on the way out, so large ones lose fine precision.
 */
#pragma once
// Frame time of the current World, as game code reads it.
#include "platform/World.h"

namespace slots {

class Time {
 public:
  static float deltaTime() { return static_cast<float>(World::Current().time().deltaTime); }
  static float unscaledDeltaTime() {
    return static_cast<float>(World::Current().time().unscaledDeltaTime);
  }
  static float time() { return static_cast<float>(World::Current().time().time); }
  static float unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
  static float timeScale() { return static_cast<float>(World::Current().time().timeScale); }
  // A negative scale is stored as 0, so this setter can halt time but not reverse it.
  static void timeScale(float v) { World::Current().time().timeScale = v < 0 ? 0 : v; }
  static int64_t frameCount() { return World::Current().time().frameCount; }
  static int targetFrameRate() { return World::Current().time().targetFrameRate; }
  static void targetFrameRate(int fps) { World::Current().time().targetFrameRate = fps; }
};

}  // namespace slots
