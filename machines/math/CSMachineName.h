#pragma once
// A machine named on a tool's command line: only a plain file name under
// assets/machines, never a path.
#include <string_view>

namespace slots::math {

constexpr bool IsMachineName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

}  // namespace slots::math
