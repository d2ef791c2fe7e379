/*
 * Turns numbers, times and identifiers into display text, and builds two tweens that drive a label
 * or an image. Amounts pass from FormatNumber through Currency, which takes decimal digits from
 * RoundedDigits and separators from Grouped; WholeNumber skips the grouping. One number format,
 * created from the locale on first use, is shared by all of them, so replacing it changes later
 * texts, including those of running label tweens.
 */
#include "core/CSUtilities.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/CSAnimationData.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace slots {
namespace {

CSNumberFormat& CurrentFormat() {
  static CSNumberFormat format = CSNumberFormat::FromLocale();
  return format;
}

// Digits of a non-negative value rounded half away from zero to `decimals`.
// Prints far more digits than a float has, so the digit after the cut is the
// value's own, not an earlier rounding's.
std::pair<std::string, std::string> RoundedDigits(double magnitude, int decimals) {
  // The largest double has 309 digits before the point, so with 60 decimals the text still fits.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.60f", magnitude);
  std::string text = buf;
  const size_t dot = text.find('.');
  std::string whole = text.substr(0, dot);
  std::string fraction = text.substr(dot + 1);
  // Needs a digit after the cut, so `decimals` must stay below 60.
  const bool up = fraction[static_cast<size_t>(decimals)] >= '5';
  fraction.resize(static_cast<size_t>(decimals));
  if (up) {
    // The carry runs through both parts as one string: 9.996 at 2 decimals gives "999", then
    // "000", then "1000", split again into "10" and "00".
    std::string all = whole + fraction;
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[static_cast<size_t>(i)] == '9') all[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      all.insert(all.begin(), '1');
    } else {
      ++all[static_cast<size_t>(i)];
    }
    // Measured from the right, because a carry may have made the whole part one digit longer.
    whole = all.substr(0, all.size() - fraction.size());
    fraction = all.substr(whole.size());
  }
  return {whole, fraction};
}

std::string Grouped(const std::string& digits, const CSNumberFormat& f) {
  if (f.groupSizes.empty()) return digits;
  std::vector<std::string> parts;
  size_t end = digits.size();
  size_t sizeIndex = 0;
  while (end > 0) {
    const int size = f.groupSizes[std::min(sizeIndex, f.groupSizes.size() - 1)];
    // Stopping when the group would take all remaining digits avoids a leading separator. With
    // sizes {3, 2}, "1234567" yields "567" and "34", and "12" stays in front.
    if (size <= 0 || static_cast<size_t>(size) >= end) break;
    parts.push_back(digits.substr(end - static_cast<size_t>(size), static_cast<size_t>(size)));
    end -= static_cast<size_t>(size);
    ++sizeIndex;
  }
  std::string out = digits.substr(0, end);
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += f.groupSeparator + *it;
  return out;
}

std::string TwoDigits(double whole) {
  char buf[64];
  // Two is a minimum width: 100 hours print as "100".
  std::snprintf(buf, sizeof buf, "%02.0f", whole);
  return buf;
}

}  // namespace

CSNumberFormat CSNumberFormat::FromLocale(const char* name) {
  CSNumberFormat out;
#ifdef __EMSCRIPTEN__
  (void)name;  // the page has no locales: the built-in separators stay
#else
  // A separate locale object leaves the process's global locale untouched.
  locale_t loc = newlocale(LC_MONETARY_MASK, name ? name : "", static_cast<locale_t>(0));
  if (!loc) return out;
  // Copied into a string because the text belongs to the locale object, which is freed below.
  const std::string decimal = nl_langinfo_l(MON_DECIMAL_POINT, loc);
  // C, POSIX and C.UTF-8 define no monetary separators at all.
  if (!decimal.empty()) {
    out.decimalSeparator = decimal;
    out.groupSeparator = nl_langinfo_l(MON_THOUSANDS_SEP, loc);
    out.groupSizes.clear();
    for (const char* g = nl_langinfo_l(MON_GROUPING, loc); *g && *g != CHAR_MAX; ++g)
      out.groupSizes.push_back(*g);
    if (out.groupSeparator.empty()) out.groupSizes.clear();
  }
  freelocale(loc);
#endif
  return out;
}

const CSNumberFormat& CSUtilities::numberFormat() {
  return CurrentFormat();
}
void CSUtilities::numberFormat(CSNumberFormat format) {
  // Assigns in place, so a reference obtained earlier from the getter shows the new format.
  CurrentFormat() = std::move(format);
}

std::string CSUtilities::Currency(double value, int decimals) {
  const CSNumberFormat& f = CurrentFormat();
  // NaN and infinity must leave before RoundedDigits, since their printed form has no decimal
  // point to split at.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? f.negativeSign + "inf" : "inf";
  decimals = std::clamp(decimals, 0, 20);
  auto [whole, fraction] = RoundedDigits(std::fabs(value), decimals);
  std::string text = Grouped(whole, f);
  if (decimals > 0) text += f.decimalSeparator + fraction;
  // A value that rounds to zero shows no sign: "-0" is not an amount.
  const bool zero = std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; }) &&
                    std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
  if (value < 0 && !zero) text = f.negativeSign + text;
  return text;
}

// Unlike Currency, never groups: 1234.5 gives "1235".
std::string CSUtilities::WholeNumber(double value) {
  if (!std::isfinite(value)) return Currency(value, 0);
  auto [whole, fraction] = RoundedDigits(std::fabs(value), 0);
  const bool zero = std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; });
  return value < 0 && !zero ? CurrentFormat().negativeSign + whole : whole;
}

Tween CSUtilities::LabelAction(Label* label, float from, float to, float time, bool withCoin,
                               bool format) {
  if (!label) return {};
  Ref<Label> target(label);
  return Tween::Value(label->gameObject(), from, to, time)
      .Ease(Ease::Linear)
      .OnUpdate([target, withCoin, format](float v) {
        if (!target) return;
        target->text(std::string(withCoin ? "<sprite=0> " : "") +
                     (format ? FormatNumber(v) : WholeNumber(v)));
      });
}

Tween CSUtilities::AnimateWithFrames(Image* image, const CSAnimationData& animationData,
                                     float multiplier, bool reverse) {
  if (!image) return {};
  // Looked up once, not on every frame.
  auto frames = std::make_shared<std::vector<Sprite>>();
  for (const std::string& name : animationData.frames) frames->push_back(Assets::LoadSprite(name));
  // Shared, so copies of the callback use one counter; -1 matches no index, so the first update
  // sets a sprite.
  auto shown = std::make_shared<int>(-1);
  Ref<Image> target(image);
  return Tween::Value(image->gameObject(), 0, 1, animationData.duration * multiplier)
      .Ease(Ease::Linear)
      .OnUpdate([target, frames, shown, reverse](float a) {
        const int n = static_cast<int>(frames->size());
        // Without frames the index below would be computed from -1.
        if (n == 0 || !target) return;
        const float at = std::clamp(reverse ? 1 - a : a, 0.0f, 1.0f);
        // Truncation holds each frame until the next is reached: with 5 frames, 0.5 gives 2, 0.99
        // gives 3 and only 1 gives 4. The check keeps NaN, which passes through the clamp, out of
        // the integer cast.
        const int index = std::isfinite(at) ? static_cast<int>(at * static_cast<float>(n - 1)) : 0;
        if (index == *shown) return;
        target->sprite((*frames)[static_cast<size_t>(index)]);
        *shown = index;
      });
}

std::string CSUtilities::FormatNumber(float value) {
  if (!std::isfinite(value)) return Currency(value, 0);
  // Negative amounts also end here, so they are never shortened.
  if (value <= min) return Currency(value, 0);
  size_t index = 0;
  while (value >= 1000) {
    value /= 1000;
    ++index;
  }
  // Tested after the division: 2000 becomes 2 and shows "2K", while 2500 becomes 2.5 and shows
  // "2.50K".
  const bool whole = std::fmod(value, 1.0f) == 0;
  return Currency(value, whole ? 0 : 2) + std::string(tokens[std::min<size_t>(index, 22)]);
}

std::string CSUtilities::TimeFormat(float timer, CSTimeProperty property) {
  // NaN and infinity fail the test too, and count as no time left.
  double t = std::isfinite(timer) && timer > 0 ? static_cast<double>(timer) : 0.0;
  // 3725 seconds split into 1 hour, a rest of 125, then 2 minutes and 5 seconds. Fractions are
  // dropped, so 59.9 shows 59.
  const double hours = std::floor(t / 3600);
  const double rest = std::fmod(t, 3600);
  const double minutes = std::floor(rest / 60);
  const double seconds = std::floor(std::fmod(rest, 60));
  std::string text;
  const auto add = [&](CSTimeProperty part, double number) {
    // A part not asked for is left out, not carried into the next: 3725 with minutes and seconds
    // gives "02:05".
    if (!(property & part)) return;
    if (!text.empty()) text += ':';
    text += TwoDigits(number);
  };
  add(CSTimeProperty::Hour, hours);
  add(CSTimeProperty::Minutes, minutes);
  add(CSTimeProperty::Seconds, seconds);
  return text;
}

std::string CSUtilities::SplitCamelCase(std::string_view input) {
  std::string out;
  out.reserve(input.size() * 2);
  for (char c : input) {
    // Every ASCII capital gets a space, so a run of capitals is spread out: "ABTest" becomes "A B
    // Test".
    if (c >= 'A' && c <= 'Z') out += ' ';
    out += c;
  }
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  // Trimming removes the space put before a leading capital, along with blanks from the input's
  // own ends.
  const auto first = std::find_if_not(out.begin(), out.end(), blank);
  const auto last = std::find_if_not(out.rbegin(), out.rend(), blank).base();
  // For empty or all-blank text the two ends cross or meet, giving an empty string.
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace slots
