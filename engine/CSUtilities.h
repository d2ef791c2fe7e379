#pragma once
// Small helpers of the slot engine.
#include "engine/CSSymbolType.h"
#include "platform/Random.h"

namespace slots {

// How many values an enumeration declares, numbered 0 .. count-1.
template <class E>
struct EnumValueCount;
template <>
struct EnumValueCount<CSSymbolType> {
  static constexpr int value = kSymbolTypeCount;
};

struct CSUtilities {
  // One of the enumeration's values other than the first, chosen uniformly; for the
  // symbol kinds that is SymbolWild .. Symbol_13, never SymbolNone.
  template <class E>
  static E RandomSymbolValue(RandomSource& source = Random::source()) {
    return static_cast<E>(source.Range(1, EnumValueCount<E>::value));
  }
};

}  // namespace slots
