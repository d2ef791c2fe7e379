#pragma once
// The game's shared helpers, with the count of symbol kinds that the random
// symbol draw needs.
#include "core/CSUtilities.h"
#include "engine/CSSymbolType.h"

namespace slots {

template <>
struct EnumValueCount<CSSymbolType> {
  static constexpr int value = kSymbolTypeCount;
};

}  // namespace slots
