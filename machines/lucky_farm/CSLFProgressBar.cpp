/*
 * Turns a load fraction into the fill's position and the label's percentage, both from one clamped
 * value.
 */
#include "machines/lucky_farm/CSLFProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/Label.h"

namespace slots {

std::string CSLFProgressBar::PercentText(float value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(value) * 100.0);
  return buf;
}

void CSLFProgressBar::value(float v) {
  // NaN reads as empty rather than poisoning the bar's position.
  _value = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  if (bar) {
    const float width = bar->transform().size().x;
    // At 0.25 a bar 200 wide sits at x = -150; at 1 it is back at 0.
    bar->transform().localPosition({-width * (1 - _value), 0, 0});
  }
  if (text) text->text(PercentText(_value));
}

}  // namespace slots
