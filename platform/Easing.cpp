/*
 * Maps an Ease value to its name through a table indexed by the value.
 */
#include "platform/Easing.h"

namespace slots {

std::string_view EaseName(Ease e) {
  // The order must match the enum's: a curve added there needs its name at the same position here.
  static constexpr std::string_view kNames[kEaseCount] = {
      "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
      "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
      "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
      "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
      "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
      "InOutBounce"};
  const auto i = static_cast<int>(e);
  return i >= 0 && i < kEaseCount ? kNames[i] : "?";
}

}  // namespace slots
