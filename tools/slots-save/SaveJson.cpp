/*
 * Turns a save record into JSON and back, and formats and parses the dates and durations inside
 * it. ToJson writes the members one after another; FromJson walks whatever members it is given and
 * picks a converter by name, so both must agree on names and text forms. Every refusal goes
 * through Bad as std::invalid_argument, and the caller never receives a half-filled record. The
 * text parsers share a cursor that the small readers advance, so the reads must follow the order
 * of the text, and a text is accepted only when the cursor ends exactly at its end.
 */
#include "tools/slots-save/SaveJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace slots {
namespace {

using json = nlohmann::ordered_json;
using InJson = nlohmann::json;  // what is read: keys found in a map

// Marked noreturn so that functions such as ToDate may end in a call to it without returning a
// value.
[[noreturn]] void Bad(const std::string& why) {
  throw std::invalid_argument(why);
}

// A plain widening to double would print 0.1f as 0.10000000149011612, so the value goes through
// its shortest text and is read again as a double. ToFloat accepts the same three strings for
// values JSON has no number for.
json Float(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // The shortest text that reads back as this float, so 0.1 stays 0.1.
  char buf[64];
  // to_chars writes no terminator, which strtod needs. The shortest text of a float is far shorter
  // than 64 characters, so there is room to add one.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  *end = '\0';
  return std::strtod(buf, nullptr);
}

float ToFloat(const InJson& v, const std::string& field) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  // Any string other than the three above also ends here, so "1.5" in quotes is refused.
  if (!v.is_number()) Bad("field '" + field + "' must be a number");
  const double d = v.get<double>();
  // Up to half a step above the largest float still rounds down to it.
  constexpr double kRoundsToInfinity = 3.4028235677973366e38;
  constexpr float kMax = std::numeric_limits<float>::max();
  if (std::fabs(d) >= kRoundsToInfinity)
    Bad("field '" + field + "' is out of range for a 32-bit float");
  // The shortest text of the largest float is 3.4028235e+38, which as a double lies slightly above
  // kMax. Without this clamp the cast would be given a value beyond float's range, and a record
  // that ToJson wrote with that value might not read back.
  if (std::fabs(d) > kMax) return d > 0 ? kMax : -kMax;
  return static_cast<float>(d);
}

int64_t ToInteger(const InJson& v, const std::string& field, int64_t lo, int64_t hi) {
  // A number written as 3.0 is parsed as floating point and is refused, even though its value is
  // whole.
  if (!v.is_number_integer()) Bad("field '" + field + "' must be a whole number");
  // The library keeps non-negative integers as uint64_t. Converted first, 18446744073709551615
  // would turn into -1 and could pass the range test below, so large values are caught while still
  // unsigned. The cast of `hi` relies on callers passing a non-negative limit.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi))
    Bad("field '" + field + "' is out of range");
  const int64_t n = v.get<int64_t>();
  if (n < lo || n > hi) Bad("field '" + field + "' is out of range");
  return n;
}

int32_t ToInt32(const InJson& v, const std::string& field) {
  return static_cast<int32_t>(ToInteger(v, field, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max()));
}

bool ToBool(const InJson& v, const std::string& field) {
  if (!v.is_boolean()) Bad("field '" + field + "' must be true or false");
  return v.get<bool>();
}

std::string ToText(const InJson& v, const std::string& field) {
  if (!v.is_string()) Bad("field '" + field + "' must be text");
  return v.get<std::string>();
}

// ParseDate knows only the text, so its message is thrown again with the field's name in front.
DateTime ToDate(const InJson& v, const std::string& field) {
  try {
    return ParseDate(ToText(v, field));
  } catch (const std::invalid_argument& e) {
    Bad("field '" + field + "': " + e.what());
  }
}

TimeSpan ToSpan(const InJson& v, const std::string& field) {
  try {
    return ParseSpan(ToText(v, field));
  } catch (const std::invalid_argument& e) {
    Bad("field '" + field + "': " + e.what());
  }
}

// Reads `count` digits at `pos`.
bool Digits(const std::string& s, size_t& pos, size_t count, int64_t& out) {
  out = 0;
  for (size_t i = 0; i < count; ++i, ++pos) {
    // On failure the cursor stays at the offending character and `out` may hold part of a number,
    // so callers must drop the result. Counts here are 2 or 4, far from overflowing.
    if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') return false;
    out = out * 10 + (s[pos] - '0');
  }
  return true;
}

bool Expect(const std::string& s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

// ".fffffff": 1 to 7 digits, as ticks.
bool Fraction(const std::string& s, size_t& pos, int64_t& ticks) {
  ticks = 0;
  // A missing fraction is valid and means zero ticks. Any other character is left unread for the
  // caller's end-of-text test to refuse.
  if (pos >= s.size() || s[pos] != '.') return true;
  ++pos;
  int n = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && n < 7) {
    ticks = ticks * 10 + (s[pos++] - '0');
    ++n;
  }
  if (n == 0) return false;
  // Pads to seven digits: ".5" reads as 5 and is multiplied six times to 5000000 ticks, half a
  // second. An eighth digit stays unread, so the caller refuses the text.
  for (; n < 7; ++n) ticks *= 10;
  return true;
}

// `m` must be 1 to 12 because it indexes the table; ParseDate tests the month first. By the leap
// rule 2000 has a 29 February and 1900 has not.
int DaysInMonth(int64_t y, int64_t m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

}  // namespace

// The fraction is written in all seven digits even when zero, and a local date gets no suffix,
// which is what ParseDate takes as local.
std::string FormatDate(DateTime t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", t.Year(), t.Month(),
                t.Day(), t.Hour(), t.Minute(), t.Second(),
                static_cast<long long>(t.ticks % TimeSpan::kTicksPerSecond),
                t.kind == DateTimeKind::Utc           ? "Z"
                : t.kind == DateTimeKind::Unspecified ? "U"
                                                      : "");
  return buf;
}

DateTime ParseDate(const std::string& s) {
  size_t pos = 0;
  int64_t y, mo, d, h, mi, sec, frac;
  const bool shape = Digits(s, pos, 4, y) && Expect(s, pos, '-') && Digits(s, pos, 2, mo) &&
                     Expect(s, pos, '-') && Digits(s, pos, 2, d) && Expect(s, pos, 'T') &&
                     Digits(s, pos, 2, h) && Expect(s, pos, ':') && Digits(s, pos, 2, mi) &&
                     Expect(s, pos, ':') && Digits(s, pos, 2, sec) && Fraction(s, pos, frac);
  DateTimeKind kind = DateTimeKind::Local;
  // The suffix counts only as the very last character, so "ZZ" leaves the cursor short and fails
  // below.
  if (shape && pos + 1 == s.size() && (s[pos] == 'Z' || s[pos] == 'U')) {
    kind = s[pos] == 'Z' ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    ++pos;
  }
  // Must come before the range tests: the && chain stops at the first mismatch and leaves the
  // later numbers unset.
  if (!shape || pos != s.size()) Bad("'" + s + "' is not a date like 2026-12-23T10:00:00.0000000");
  // Digits cannot yield a negative number, so the time parts need only upper limits. The month is
  // tested before DaysInMonth uses it.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 ||
      sec > 59)
    Bad("'" + s + "' is not a valid date");
  DateTime t =
      DateTime::FromCivil(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d),
                          static_cast<int>(h), static_cast<int>(mi), static_cast<int>(sec), kind);
  // FromCivil takes whole seconds, so the fraction is added to the ticks afterwards.
  t.ticks += frac;
  return t;
}

std::string FormatSpan(TimeSpan t) {
  const bool negative = t.ticks < 0;
  // Negating the lowest int64_t would overflow, so the sign is dropped in unsigned arithmetic,
  // where it gives 2^63.
  const uint64_t mag =
      negative ? 0 - static_cast<uint64_t>(t.ticks) : static_cast<uint64_t>(t.ticks);
  const uint64_t perSec = TimeSpan::kTicksPerSecond;
  const uint64_t days = mag / TimeSpan::kTicksPerDay;
  // For 1.02:30:00 there are 95400 seconds; the remainder by a day is 9000, which prints as
  // 02:30:00.
  const uint64_t secs = mag / perSec % 86'400;
  const uint64_t frac = mag % perSec;
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%s", negative ? "-" : "");
  if (days)
    n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
  n += std::snprintf(
      buf + n, sizeof buf - n, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(secs / 3600),
      static_cast<unsigned long long>(secs / 60 % 60), static_cast<unsigned long long>(secs % 60));
  // Padded with zeros on the left, since one tick is .0000001 of a second.
  if (frac)
    std::snprintf(buf + n, sizeof buf - n, ".%07llu", static_cast<unsigned long long>(frac));
  return buf;
}

TimeSpan ParseSpan(const std::string& s) {
  auto bad = [&]() -> TimeSpan { Bad("'" + s + "' is not a duration like 1.02:30:00"); };
  size_t pos = 0;
  const bool negative = pos < s.size() && s[pos] == '-';
  if (negative) ++pos;
  // Days, when a '.' comes before the first ':'.
  uint64_t days = 0;
  // "1.02:30:00" has its dot before the colon, so 1 is days; in "02:30:00.5" the dot comes later
  // and belongs to the fraction. With no colon at all, npos makes a dot look like a day mark, and
  // the strict time pattern below refuses the text.
  const size_t colon = s.find(':', pos), dot = s.find('.', pos);
  if (dot != std::string::npos && dot < colon) {
    if (dot == pos || dot - pos > 8) return bad();
    for (; pos < dot; ++pos) {
      if (s[pos] < '0' || s[pos] > '9') return bad();
      days = days * 10 + static_cast<uint64_t>(s[pos] - '0');
    }
    ++pos;
  }
  int64_t h, mi, sec, frac;
  if (!(Digits(s, pos, 2, h) && Expect(s, pos, ':') && Digits(s, pos, 2, mi) &&
        Expect(s, pos, ':') && Digits(s, pos, 2, sec) && Fraction(s, pos, frac)) ||
      pos != s.size())
    return bad();
  if (h > 23 || mi > 59 || sec > 59) return bad();
  const uint64_t perSec = TimeSpan::kTicksPerSecond;
  // The negative side reaches one tick further, so the lowest value FormatSpan can write also
  // reads back.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  // Tested by division before multiplying, so the product cannot wrap. What is added after it is
  // less than a day, and the second test catches a total just past the limit.
  if (days > limit / TimeSpan::kTicksPerDay) Bad("'" + s + "' is out of range");
  const uint64_t mag = days * TimeSpan::kTicksPerDay +
                       static_cast<uint64_t>(h * 3600 + mi * 60 + sec) * perSec +
                       static_cast<uint64_t>(frac);
  if (mag > limit) Bad("'" + s + "' is out of range");
  // Subtracting in unsigned also handles a magnitude of 2^63, which has no positive int64_t.
  return {negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag)};
}

// The ordered document keeps insertion order, so the order of these lines is the order printed. A
// member added here needs a branch in FromJson, which refuses unknown names.
json ToJson(const CSGameData& d) {
  json j;
  j["sound"] = d.sound;
  j["music"] = d.music;
  j["highscore"] = Float(d.highscore);
  j["playcount"] = d.playcount;
  j["ads"] = d.ads;
  j["coins"] = Float(d.coins);
  j["installDate"] = FormatDate(d.installDate);
  // Made an object explicitly: a default value would be null, which FromJson refuses, when there
  // are no timers.
  json timers = json::object();
  for (const auto& [key, t] : d.timers)
    timers[key] = {
        {"startDate", FormatDate(t.startDate)}, {"time", FormatSpan(t.time)}, {"key", t.key}};
  j["timers"] = timers;
  j["xp"] = Float(d.xp);
  j["level"] = d.level;
  j["installDays"] = d.installDays;
  j["selectedTheme"] = d.selectedTheme;
  j["zombielandBetStep"] = d.zombielandBetStep;
  j["luckyFarmBetStep"] = d.luckyFarmBetStep;
  j["classicSevenBetStep"] = d.classicSevenBetStep;
  j["volume"] = Float(d.volume);
  j["authenticationType"] = d.authenticationType;
  j["firstLunch"] = d.firstLunch;
  j["winCount"] = d.winCount;
  j["rewardAlertCount"] = d.rewardAlertCount;
  return j;
}

// Starts from a default record and overwrites only the members present. Unknown names throw, so a
// misspelt field is reported instead of quietly keeping its default.
CSGameData FromJson(const InJson& j) {
  if (!j.is_object()) Bad("the record must be a JSON object");
  CSGameData d;
  for (const auto& [name, v] : j.items()) {
    if (name == "sound")
      d.sound = ToBool(v, name);
    else if (name == "music")
      d.music = ToBool(v, name);
    else if (name == "highscore")
      d.highscore = ToFloat(v, name);
    else if (name == "playcount")
      d.playcount =
          static_cast<uint32_t>(ToInteger(v, name, 0, std::numeric_limits<uint32_t>::max()));
    else if (name == "ads")
      d.ads = ToBool(v, name);
    else if (name == "coins")
      d.coins = ToFloat(v, name);
    else if (name == "installDate")
      d.installDate = ToDate(v, name);
    else if (name == "timers") {
      if (!v.is_object()) Bad("field 'timers' must be an object of timers by key");
      for (const auto& [key, t] : v.items()) {
        const std::string where = "timers." + key;
        if (!t.is_object()) Bad("field '" + where + "' must be an object");
        // The member name serves as the timer's key unless a "key" field replaces it. The map
        // entry is filed under the member name either way.
        CSTimerData timer{{}, {}, key};
        // Flags record presence, because a default date or a zero duration could also be a value
        // that was given.
        bool start = false, time = false;
        for (const auto& [field, fv] : t.items()) {
          if (field == "startDate")
            timer.startDate = ToDate(fv, where + ".startDate"), start = true;
          else if (field == "time")
            timer.time = ToSpan(fv, where + ".time"), time = true;
          else if (field == "key")
            timer.key = ToText(fv, where + ".key");
          else
            Bad("unknown field '" + where + "." + field + "'");
        }
        if (!start || !time) Bad("field '" + where + "' needs a startDate and a time");
        d.timers[key] = timer;
      }
    } else if (name == "xp")
      d.xp = ToFloat(v, name);
    else if (name == "level")
      d.level = ToInt32(v, name);
    else if (name == "installDays")
      d.installDays = ToInt32(v, name);
    else if (name == "selectedTheme")
      d.selectedTheme = ToText(v, name);
    else if (name == "zombielandBetStep")
      d.zombielandBetStep = ToInt32(v, name);
    else if (name == "luckyFarmBetStep")
      d.luckyFarmBetStep = ToInt32(v, name);
    else if (name == "classicSevenBetStep")
      d.classicSevenBetStep = ToInt32(v, name);
    else if (name == "volume")
      d.volume = ToFloat(v, name);
    else if (name == "authenticationType")
      d.authenticationType = ToInt32(v, name);
    else if (name == "firstLunch")
      d.firstLunch = ToInt32(v, name);
    else if (name == "winCount")
      d.winCount = ToInt32(v, name);
    else if (name == "rewardAlertCount")
      d.rewardAlertCount = ToInt32(v, name);
    else
      Bad("unknown field '" + name + "'");
  }
  return d;
}

}  // namespace slots
