#pragma once
// Locks the free coin pack for `hours` after an advertisement has paid for it:
// a saved timer under "limitvideo", so the lock survives restarts. The toggle
// on the same object is pressable only while free; the label reads "Free" or
// counts the lock down.
//
// The scene sets: label, hours. The object carries the Toggle.
#include <cstdint>
#include <memory>
#include <string>

#include "core/ICSTimer.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace slots {

class Label;
class Toggle;

class CSGameLimitVideoAd : public Component, public ICSTimer {
 public:
  static constexpr const char* kKey = "limitvideo";
  static constexpr const char* kFree = "Free";

  Ref<Label> label;
  int32_t hours = 4;
  std::string key = kKey;

  // Starts the lock; none when one already runs.
  // The lock's timer, registered at the next frame; none when it runs already.
  std::shared_ptr<CSTimer> CreateTimer();
  bool enable() const { return _enable; }

  void TimerTick(CSTimer* timer, double seconds) override;
  void TimerStop(CSTimer* timer, double seconds) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetEnable(bool value);
  void ShowLocked(double seconds);
  // Watches the running lock; false when there is none.
  bool Subscribe();

  bool _enable = false;
  Ref<Toggle> _selectable;
  EventHandle _created;
};

}  // namespace slots
