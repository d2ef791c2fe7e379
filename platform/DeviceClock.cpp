/*
 * Gives the local time from the system clock, or from a pinned value that moves only when told to.
 * One mutex guards the pinned flag and the value together, so Now cannot see one changed without
 * the other.
 */
#include "platform/DeviceClock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace slots {
namespace {
std::mutex g_mutex;
bool g_pinned = false;
DateTime g_now;

DateTime SystemNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const auto sub = duration_cast<nanoseconds>(now.time_since_epoch()) % seconds(1);
  DateTime t = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, local.tm_sec);
  // localtime_r works in whole seconds, so the fraction is added back in 100 ns ticks: 123,456,789
  // ns adds 1,234,567.
  t.ticks += sub.count() / 100;
  return t;
}
}  // namespace

DateTime DeviceClock::Now() {
  std::lock_guard lock(g_mutex);
  return g_pinned ? g_now : SystemNow();
}

void DeviceClock::Set(DateTime now) {
  std::lock_guard lock(g_mutex);
  g_pinned = true;
  g_now = now;
  g_now.kind = DateTimeKind::Local;
}

void DeviceClock::Advance(TimeSpan by) {
  std::lock_guard lock(g_mutex);
  if (!g_pinned) {
    // An unpinned clock is first frozen at the present, so the step starts from there.
    g_now = SystemNow();
    g_pinned = true;
  }
  g_now = g_now + by;
}

void DeviceClock::UseSystemClock() {
  std::lock_guard lock(g_mutex);
  g_pinned = false;
}

bool DeviceClock::IsPinned() {
  std::lock_guard lock(g_mutex);
  return g_pinned;
}

}  // namespace slots
