#pragma once
// The device's local date and time: the game's only calendar clock. It is its
// own source, apart from frame time, so tests can set it and move it.
#include "platform/DateTime.h"

namespace slots {

class DeviceClock {
 public:
  // Local wall-clock time, kind Local.
  static DateTime Now();

  // Tests (and the headless driver) pin the clock to a date; from then on it
  // moves only by Advance, and the headless backend advances it by each
  // stepped frame's real duration, as a device's clock would move.
  static void Set(DateTime now);
  static void Advance(TimeSpan by);
  // Back to the system clock.
  static void UseSystemClock();
  static bool IsPinned();
};

}  // namespace slots
