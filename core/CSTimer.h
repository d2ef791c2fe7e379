#pragma once
// A persistent countdown: an end date on the device clock. It needs no ticking
// to advance; a tick only tells the watchers how much time is left.
#include <string>
#include <vector>

#include "core/CSTimerData.h"
#include "core/ICSTimer.h"
#include "core/ICSUpdateable.h"
#include "platform/DateTime.h"
#include "platform/Event.h"

namespace slots {

class CSTimer : public ICSUpdateable {
 public:
  CSTimer(DateTime startDate, TimeSpan time, std::string key);
  explicit CSTimer(const CSTimerData& data);
  CSTimer(DateTime startDate, int32_t hours, std::string key);

  Event<CSTimer*, double> timerTickEvent;
  Event<CSTimer*, double> timerStopEvent;
  DateTime startDate;
  DateTime endDate;
  TimeSpan time;
  std::string key;
  float percent = 0;  // elapsed share of the duration, 0..1, as of the last tick

  bool running() const { return _running; }

  void Tick() override;
  void Subscribe(ICSTimer* sender);
  void Unsubscribe(ICSTimer* sender);
  void UnsubscribeAll();
  // Remaining time: negative once the end has passed.
  TimeSpan DeltaNow() const;
  double TotalSeconds() const { return (endDate - startDate).TotalSeconds(); }

 private:
  struct Watch {
    ICSTimer* sender;
    EventHandle tick, stop;
  };
  double _totalSec = 0;
  bool _running = false;
  std::vector<Watch> _watches;
};

}  // namespace slots
