/*
 * Converts between calendar dates and ticks by way of a day number that is 0 on 0001-01-01.
 * FromCivil goes one way; Year, Month and Day each run the reverse conversion afresh, and ToString
 * builds on them.
 */
#include "platform/DateTime.h"

#include <cstdio>

namespace slots {
namespace {

// Days from 0001-01-01 in the proleptic Gregorian calendar (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last, so January and February belong to
  // the year before. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, giving
  // 719162.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // 719162: 0001-01-01 to 1970
}

struct Civil {
  int year;
  unsigned month, day;
};

Civil CivilFromDays(int64_t days) {
  // Day 0 becomes 306, since the March-based count starts at 0000-03-01. The steps below then
  // yield mp 10, d 1, m 1 and year 1.
  int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2)), m, d};
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
  const int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // Fields are summed, not checked: hour 24 gives midnight of the next day.
  const int64_t secs = days * 86'400 + hour * 3600 + minute * 60 + second;
  return {secs * TimeSpan::kTicksPerSecond, kind};
}

int DateTime::Year() const {
  return CivilFromDays(ticks / TimeSpan::kTicksPerDay).year;
}
int DateTime::Month() const {
  return static_cast<int>(CivilFromDays(ticks / TimeSpan::kTicksPerDay).month);
}
int DateTime::Day() const {
  return static_cast<int>(CivilFromDays(ticks / TimeSpan::kTicksPerDay).day);
}

std::string DateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                Minute(), Second());
  return buf;
}

}  // namespace slots
