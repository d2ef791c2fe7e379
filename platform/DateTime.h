/*
 * Holds spans and dates as plain 64-bit tick counts, so arithmetic and comparison are integer
 * operations. The time of day comes from ticks by division and remainder, while year, month and
 * day need a calendar conversion. Subtracting two dates gives a TimeSpan, and adding a span to a
 * date keeps the date's kind.
 */
#pragma once
// Calendar time with .NET's layout (100 ns ticks since 0001-01-01 and a kind),
// so saved dates round-trip through the save file unchanged.
#include <compare>
#include <cstdint>
#include <string>

namespace slots {

struct TimeSpan {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;

  int64_t ticks = 0;

  // The cast drops any part of a tick, toward zero; 1.5 seconds is 15,000,000 ticks. The minute,
  // hour and day factories go through here too.
  static constexpr TimeSpan FromSeconds(double s) {
    return {static_cast<int64_t>(s * static_cast<double>(kTicksPerSecond))};
  }
  static constexpr TimeSpan FromMinutes(double m) { return FromSeconds(m * 60); }
  static constexpr TimeSpan FromHours(double h) { return FromSeconds(h * 3600); }
  static constexpr TimeSpan FromDays(double d) { return FromSeconds(d * 86'400); }

  constexpr double TotalSeconds() const {
    return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
  }
  constexpr double TotalDays() const {
    return static_cast<double>(ticks) / static_cast<double>(kTicksPerDay);
  }
  // A span of -36 hours gives -1 here and -1.5 from TotalDays.
  constexpr int64_t Days() const { return ticks / kTicksPerDay; }  // whole days, toward zero

  constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  constexpr TimeSpan operator-() const { return {-ticks}; }
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  // Wall-clock date; no range check beyond what the fields allow.
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0, DateTimeKind kind = DateTimeKind::Local);

  int Year() const;
  int Month() const;
  int Day() const;
  // Whole hours since the first day, then the remainder of 24: 25 hours of ticks gives 1.
  int Hour() const { return static_cast<int>(ticks / (TimeSpan::kTicksPerSecond * 3600) % 24); }
  int Minute() const { return static_cast<int>(ticks / (TimeSpan::kTicksPerSecond * 60) % 60); }
  int Second() const { return static_cast<int>(ticks / TimeSpan::kTicksPerSecond % 60); }
  // Removes the time of day, leaving midnight with the same kind.
  DateTime Date() const { return {ticks - ticks % TimeSpan::kTicksPerDay, kind}; }

  // "2026-12-23 01:18:49"
  std::string ToString() const;

  DateTime operator+(TimeSpan d) const { return {ticks + d.ticks, kind}; }
  DateTime operator-(TimeSpan d) const { return {ticks - d.ticks, kind}; }
  // Kinds are ignored and nothing is converted, so the result is elapsed time only when both dates
  // are in the same zone.
  TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
  // .NET compares dates by ticks alone, whatever their kind.
  bool operator==(const DateTime& o) const { return ticks == o.ticks; }
  // A hand-written three-way comparison does not supply equality, so both operators are defined.
  auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
};

}  // namespace slots
