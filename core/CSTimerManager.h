#pragma once
// Owns the persistent timers by key. Creations and removals are queued and take
// effect at the next frame, so the timer table never changes while it is ticked.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CSTimer.h"
#include "platform/Event.h"
#include "platform/Singleton.h"

namespace slots {

class CSTimerManager : public Singleton<CSTimerManager> {
 public:
  static constexpr const char* kPresentKey = "present";
  static constexpr const char* kWheelKey = "wheel";

  // Raised when a timer has been registered, with the timer and its key.
  inline static Event<CSTimer*, const std::string&> TimerCreatedEvent;

  // Nothing when the key is registered; otherwise a timer starting now,
  // registered at the next frame. A payment that starts the timer
  // saves its record itself (Record), so its registration writes nothing more.
  std::shared_ptr<CSTimer> CreateTimerHour(int32_t hours, const std::string& key);
  std::shared_ptr<CSTimer> CreateTimerMinutes(double minutes, const std::string& key);
  void AddTimer(std::shared_ptr<CSTimer> timer);
  static CSTimerData Record(const CSTimer& timer) {
    return CSTimerData{timer.startDate, timer.time, timer.key};
  }
  CSTimer* TimerForKey(const std::string& key) const;
  void DestroyTimerForKey(const std::string& key);
  void DestroyTimer(CSTimer* timer);
  bool SubsricbeToTimer(ICSTimer* sender, const std::string& key);
  void UnsubsricbeFromTimer(ICSTimer* sender, const std::string& key);

  std::shared_ptr<CSTimer> CreatePresentTimer(double minutes) {
    return CreateTimerMinutes(minutes, kPresentKey);
  }
  void DestroyPresentTimer() { DestroyTimerForKey(kPresentKey); }
  CSTimer* GetPresentTimer() const { return TimerForKey(kPresentKey); }
  bool SubsricbeToPresentTimer(ICSTimer* sender) { return SubsricbeToTimer(sender, kPresentKey); }
  void UnsubsricbeFromPresentTimer(ICSTimer* sender) { UnsubsricbeFromTimer(sender, kPresentKey); }

  std::shared_ptr<CSTimer> CreateWheelTimer(int32_t hours) {
    return CreateTimerHour(hours, kWheelKey);
  }
  void DestroyWheelTimer() { DestroyTimerForKey(kWheelKey); }
  CSTimer* GetWheelTimer() const { return TimerForKey(kWheelKey); }
  bool SubsricbeToWheelTimer(ICSTimer* sender) { return SubsricbeToTimer(sender, kWheelKey); }
  void UnsubsricbeFromWheelTimer(ICSTimer* sender) { UnsubsricbeFromTimer(sender, kWheelKey); }

 protected:
  // Rebuilds the stored timers; the settings service must have loaded.
  void Awake() override;
  void Update() override;

 private:
  std::map<std::string, std::shared_ptr<CSTimer>> _timers;
  std::vector<std::shared_ptr<CSTimer>> _add;
  std::vector<std::shared_ptr<CSTimer>> _remove;
};

}  // namespace slots
