#include "engine/CSSymbolData.h"

#include <charconv>

namespace slots {

std::string CSSymbolPercent::ToString() const {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, percent).ptr;
  return std::string(buf, end) + ", " + std::string(slots::ToString(type));
}

}  // namespace slots
