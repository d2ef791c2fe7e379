#pragma once
// The stored form of one countdown timer; its end is always start + time.
#include <string>

#include "platform/DateTime.h"

namespace slots {

struct CSTimerData {
  DateTime startDate;
  TimeSpan time;
  std::string key;

  bool operator==(const CSTimerData& o) const {
    return startDate == o.startDate && startDate.kind == o.startDate.kind && time == o.time &&
           key == o.key;
  }
};

}  // namespace slots
