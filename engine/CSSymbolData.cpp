/*
 * Formats a weight entry as text; the slots:: qualifier reaches past the member ToString to the
 * free function.
 */
#include "engine/CSSymbolData.h"

#include "platform/NumberText.h"

namespace slots {

std::string CSSymbolPercent::ToString() const {
  return ShortestText(percent) + ", " + std::string(slots::ToString(type));
}

}  // namespace slots
