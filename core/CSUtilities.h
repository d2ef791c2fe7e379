#pragma once
// Small helpers shared by the whole game: the short coin text, the countdown
// text, a rolling-number label and a frame-by-frame sprite animation.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Tween.h"

namespace slots {

class Label;
class Image;
struct CSAnimationData;

// How many values an enumeration declares, numbered 0 .. count-1; the layer
// that declares the enumeration specialises it.
template <class E>
struct EnumValueCount;

// The separators the coin texts use. The game sets none of its own: by default
// they come from the device's locale (its monetary grouping and decimal point).
// No currency symbol is ever shown: coins are not money, and the coin icon
// stands before the amount.
struct CSNumberFormat {
  std::string groupSeparator = ",";
  std::string decimalSeparator = ".";
  // From the right; the last size repeats, a size of 0 or less ends grouping.
  // Empty: no grouping.
  std::vector<int> groupSizes = {3};
  std::string negativeSign = "-";

  // The locale named (empty: the one the environment selects). The C and POSIX
  // locales, and any name that is not installed, give the invariant form above.
  static CSNumberFormat FromLocale(const char* name = "");
};

enum class CSTimeProperty : int { None = 0, Hour = 1, Minutes = 2, Seconds = 4 };

constexpr CSTimeProperty operator|(CSTimeProperty a, CSTimeProperty b) {
  return static_cast<CSTimeProperty>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool operator&(CSTimeProperty a, CSTimeProperty b) {
  return (static_cast<int>(a) & static_cast<int>(b)) != 0;
}

class CSUtilities {
 public:
  // Amounts up to and including this are shown in full.
  static constexpr float min = 999;
  // Suffixes by the number of times the amount was divided by 1000.
  static constexpr std::array<std::string_view, 23> tokens = {
      "",  "K", "M",  "B",  "T",  "q",  "Q", "s", "S", "o", "n",  "d",
      "U", "D", "Qt", "Qd", "Sd", "St", "O", "N", "v", "c", "inf"};

  // 500 -> "500", 1000 -> "1K", 1500 -> "1.50K", 2500000 -> "2.50M".
  // Infinities show as "inf" and "-inf" (the table's own word for beyond the
  // range), NaN as "NaN".
  static std::string FormatNumber(float value);
  // Countdown text of the chosen parts, "01:02:05". A negative or non-finite
  // time shows as zero.
  static std::string TimeFormat(float timer, CSTimeProperty property);
  // A linear count on the label from `from` to `to` over `time` seconds of game
  // time; the text is "<sprite=0> " (the coin icon) when `withCoin`, then
  // FormatNumber of the value when `format`, else the value rounded to a whole
  // number. The tween belongs to the label's object; chain a completion on it.
  static Tween LabelAction(Label* label, float from, float to, float time, bool withCoin,
                           bool format);
  static Tween LabelAction(Label* label, float to, float time, bool withCoin, bool format) {
    return LabelAction(label, 0, to, time, withCoin, format);
  }
  // Plays the frames on the image once over duration x multiplier seconds,
  // backwards when `reverse`; the last frame shows only when the pass ends.
  static Tween AnimateWithFrames(Image* image, const CSAnimationData& animationData,
                                 float multiplier, bool reverse);
  // The value rounded half away from zero to a whole number, numeric format "0".
  static std::string WholeNumber(double value);

  // The time to travel from start to end at `speed` (units per second).
  static float CalculateDuration(Vec3 start, Vec3 end, float speed) {
    return Vec3::Distance(start, end) / speed;
  }
  // One of the enumeration's values other than the first, chosen uniformly; for
  // the symbol kinds that is SymbolWild .. Symbol_13, never SymbolNone.
  template <class E>
  static E RandomSymbolValue(RandomSource& source = Random::source()) {
    return static_cast<E>(source.Range(1, EnumValueCount<E>::value));
  }
  // InvalidEmail -> "Invalid Email".
  static std::string SplitCamelCase(std::string_view input);

  // The "C0" (decimals 0) and "C2" (decimals 2) forms without a currency symbol:
  // the value rounded half away from zero, grouped, with the locale's separators.
  static std::string Currency(double value, int decimals);

  static const CSNumberFormat& numberFormat();
  static void numberFormat(CSNumberFormat format);
};

}  // namespace slots
