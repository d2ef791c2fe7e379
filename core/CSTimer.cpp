/*
 * Works out the time left from the end date and the clock, and hands it to the watchers on each
 * Tick. Subscribe ties a watcher to both events and sets the timer running; before that Tick does
 * nothing. When the time is up the stop event is raised and all subscriptions are dropped.
 */
#include "core/CSTimer.h"

#include <algorithm>

#include "core/CSTime.h"

namespace slots {

CSTimer::CSTimer(DateTime startDate, TimeSpan time, std::string key)
    : startDate(startDate), endDate(startDate + time), time(time), key(std::move(key)) {
  _totalSec = time.TotalSeconds();
}

CSTimer::CSTimer(const CSTimerData& data) : CSTimer(data.startDate, data.time, data.key) {}

CSTimer::CSTimer(DateTime startDate, int32_t hours, std::string key)
    : CSTimer(startDate, TimeSpan::FromHours(hours), std::move(key)) {}

TimeSpan CSTimer::DeltaNow() const {
  return endDate - CSTime::Now();
}

void CSTimer::Tick() {
  if (!_running) return;
  // With 15 of 60 seconds left, percent becomes 1 - 15/60 = 0.75. The clamp keeps it within 0..1
  // when the clock reads earlier than the start or later than the end.
  const double remaining = DeltaNow().TotalSeconds();
  // A zero-length wait is over at once.
  percent =
      _totalSec > 0 ? static_cast<float>(std::clamp(1.0 - remaining / _totalSec, 0.0, 1.0)) : 1.0f;
  if (remaining > 0) {
    timerTickEvent.Invoke(this, remaining);
  } else {
    timerStopEvent.Invoke(this, 0.0);
    UnsubscribeAll();
  }
}

// Subscribing the same watcher twice gives it two calls per tick, and each needs its own
// Unsubscribe.
void CSTimer::Subscribe(ICSTimer* sender) {
  if (!sender) return;
  Watch w{sender, {}, {}};
  w.tick = timerTickEvent.Add([sender](CSTimer* t, double s) { sender->TimerTick(t, s); });
  w.stop = timerStopEvent.Add([sender](CSTimer* t, double s) { sender->TimerStop(t, s); });
  _watches.push_back(w);
  _running = true;
}

void CSTimer::Unsubscribe(ICSTimer* sender) {
  if (timerTickEvent.empty()) return;
  // Like removing a delegate: the latest subscription of that watcher goes.
  for (auto it = _watches.rbegin(); it != _watches.rend(); ++it) {
    if (it->sender != sender) continue;
    timerTickEvent.Remove(it->tick);
    timerStopEvent.Remove(it->stop);
    // erase needs a forward iterator; it.base() points one element past the match, so the reverse
    // iterator is advanced first.
    _watches.erase(std::next(it).base());
    break;
  }
  // Without watchers ticking stops, but the end date stands, so a later Subscribe picks up with
  // the correct time left.
  if (timerTickEvent.empty()) _running = false;
}

void CSTimer::UnsubscribeAll() {
  // The stop callbacks go too: a watcher that is gone must never be called.
  timerTickEvent.Clear();
  timerStopEvent.Clear();
  _watches.clear();
  _running = false;
}

}  // namespace slots
