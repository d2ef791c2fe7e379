#pragma once
// The game's only calendar clock: the device's local date and time.
#include "platform/DateTime.h"
#include "platform/DeviceClock.h"

namespace slots {

class CSTime {
 public:
  static DateTime Now() { return DeviceClock::Now(); }
};

}  // namespace slots
