/*
 * Formats a coin amount with printf's %G, after naming NaN and the infinities itself.
 */
#include "panels/CSGeneralNumber.h"

#include <cmath>
#include <cstdio>

namespace slots {

std::string GeneralNumber(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero also compares equal here, so it never prints as "-0".
  if (value == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  return buf;
}

}  // namespace slots
