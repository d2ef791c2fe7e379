/*
 * Keeps the table of timers that Update ticks, and passes additions and removals on to the
 * settings service. Awake fills the table from the stored timers. Create and destroy calls only
 * queue their work; Update applies additions, then removals, and then ticks what is left. A new
 * timer cannot be found by key until the Update that registers it.
 */
#include "core/CSTimerManager.h"

#include "core/CSGameSettings.h"
#include "core/CSTime.h"
#include "platform/Log.h"

namespace slots {

void CSTimerManager::Awake() {
  if (!ClaimInstance()) return;
  _timers.clear();
  if (!CSGameSettings::instance) {
    Debug::LogError("timer manager started before the settings service: no stored timers");
  } else {
    // Stored timers go straight into the table, past the queue, so they are neither added to the
    // settings again nor announced through TimerCreatedEvent.
    for (const auto& [key, stored] : CSGameSettings::instance->data.timers)
      _timers[key] = std::make_shared<CSTimer>(stored);
  }
  _add.clear();
  _remove.clear();
}

std::shared_ptr<CSTimer> CSTimerManager::CreateTimerHour(int32_t hours, const std::string& key) {
  if (_timers.count(key)) return nullptr;
  auto timer = std::make_shared<CSTimer>(CSTime::Now(), hours, key);
  _add.push_back(timer);
  return timer;
}

std::shared_ptr<CSTimer> CSTimerManager::CreateTimerMinutes(double minutes,
                                                            const std::string& key) {
  if (_timers.count(key)) return nullptr;
  auto timer = std::make_shared<CSTimer>(CSTime::Now(), TimeSpan::FromMinutes(minutes), key);
  _add.push_back(timer);
  return timer;
}

void CSTimerManager::AddTimer(std::shared_ptr<CSTimer> timer) {
  if (timer) _add.push_back(std::move(timer));
}

CSTimer* CSTimerManager::TimerForKey(const std::string& key) const {
  auto it = _timers.find(key);
  return it == _timers.end() ? nullptr : it->second.get();
}

void CSTimerManager::DestroyTimerForKey(const std::string& key) {
  auto it = _timers.find(key);
  if (it != _timers.end()) _remove.push_back(it->second);
}

// Finds the timer by pointer in the table, so one still waiting in _add is not matched and the
// call does nothing.
void CSTimerManager::DestroyTimer(CSTimer* timer) {
  if (!timer) return;
  for (const auto& [key, t] : _timers)
    if (t.get() == timer) {
      _remove.push_back(t);
      return;
    }
}

// Returns false while the timer is still queued. Its creator can subscribe on the returned pointer
// instead of waiting for the next Update.
bool CSTimerManager::SubsricbeToTimer(ICSTimer* sender, const std::string& key) {
  CSTimer* timer = TimerForKey(key);
  if (!timer) return false;
  timer->Subscribe(sender);
  return true;
}

void CSTimerManager::UnsubsricbeFromTimer(ICSTimer* sender, const std::string& key) {
  if (CSTimer* timer = TimerForKey(key)) timer->Unsubscribe(sender);
}

void CSTimerManager::Update() {
  // Listeners may create timers while these run: those wait for the next frame.
  auto add = std::move(_add);
  _add.clear();
  for (auto& timer : add) {
    // Creation checks only registered keys, so two timers with one key can be queued in the same
    // frame; the first is registered and the later one dropped.
    if (_timers.count(timer->key)) continue;
    if (CSGameSettings::instance) CSGameSettings::instance->AddTimer(timer.get());
    _timers[timer->key] = timer;
    if (!TimerCreatedEvent.empty()) TimerCreatedEvent.Invoke(timer.get(), timer->key);
  }
  auto remove = std::move(_remove);
  _remove.clear();
  for (auto& timer : remove) {
    // erase returns 0 when the key is already gone, as when one timer was queued for removal
    // twice; the settings are then left alone.
    if (!_timers.erase(timer->key)) continue;
    if (CSGameSettings::instance) CSGameSettings::instance->RemoveTimer(timer->key);
  }
  if (_timers.empty()) return;
  // Held here, so a timer stays alive through its own callbacks.
  std::vector<std::shared_ptr<CSTimer>> ticking;
  ticking.reserve(_timers.size());
  for (const auto& [key, t] : _timers) ticking.push_back(t);
  for (auto& t : ticking) t->Tick();
}

}  // namespace slots
