#pragma once
#include <functional>

namespace slots {

class CSTimer;

// The callback type of both timer notifications.
using TimerDelegate = std::function<void(CSTimer* timer, double seconds)>;

// A watcher of a timer.
class ICSTimer {
 public:
  virtual ~ICSTimer() = default;
  // Once per frame while the timer runs, with the remaining seconds (> 0).
  virtual void TimerTick(CSTimer* timer, double seconds) = 0;
  // Once, when the remaining time has reached 0; seconds is 0.
  virtual void TimerStop(CSTimer* timer, double seconds) = 0;
};

}  // namespace slots
