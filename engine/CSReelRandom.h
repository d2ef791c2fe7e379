#pragma once
// The random source of one reel: the weight-table entries enabled on its column.
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/CS2DBoolArray.h"
#include "engine/CSSymbolData.h"
#include "engine/CSSymbolType.h"
#include "platform/Random.h"

namespace slots {

class CSReelRandom {
 public:
  CSReelRandom() { BuildRawTable(); }
  // Keeps entry i of `percents` when enabled(i, column) is set.
  CSReelRandom(const std::vector<CSSymbolPercent>& percents, const CS2DBoolArray& enabled,
               int column);

  // The enabled entries in weight-table order, and the sum of their weights.
  const std::vector<CSSymbolPercent>& symbols() const { return _symbols; }
  float totalWeight() const { return _totalWeight; }

  // The weighted draw: r uniform in [0, total weight], then the first entry that takes
  // r to 0 or below. SymbolNone entries never come out: their share goes to the next
  // entry. SymbolNone only when no entry of another kind is enabled.
  CSSymbolType SmartRandomSymbol(RandomSource& source = Random::source()) const {
    return SmartRandomSymbolFrom(source);
  }
  // The same draw from a source of a known final class, SeededRandom say, whose
  // NextU32 then needs no virtual call.
  template <std::derived_from<RandomSource> Source>
  requires std::is_final_v<Source> CSSymbolType SmartRandomSymbol(Source& source)
  const { return SmartRandomSymbolFrom(source); }
  // Uniform over the enabled entries, weights aside; SymbolNone when there are none.
  CSSymbolType RandomSymbol(RandomSource& source = Random::source()) const;
  // Uniform over every kind but SymbolNone.
  CSSymbolType TrueRandom(RandomSource& source = Random::source()) const;

  // Makes `count` weighted draws and logs "Symbol_5: 123" for each kind drawn.
  void Test(int count, RandomSource& source = Random::source()) const;

  // The weighted draw for a given r, walking the entries; what the table below is
  // made from.
  CSSymbolType KindFor(float r) const;

 private:
  size_t Walk(float r) const;
  void BuildRawTable();

  template <class Source>
  CSSymbolType SmartRandomSymbolFrom(Source& source) const {
    return KindForRaw(source.NextU32());
  }
  // KindFor(RandomSource::RangeOf(raw, 0, total weight)), read from the table.
  CSSymbolType KindForRaw(uint32_t raw) const {
    if (!_bucket.empty()) {
      const uint16_t b = _bucket[raw >> (32 - kBucketBits)];
      if (!(b & kMixed)) return static_cast<CSSymbolType>(b);
      size_t k = b & ~kMixed;
      while (raw > _rawTop[k]) ++k;
      return _rawKind[k];
    }
    size_t k = 0;
    for (const uint32_t top : _rawTop) k += raw > top;
    return _rawKind[k];
  }

  std::vector<CSSymbolPercent> _symbols;
  float _totalWeight = 0.0f;
  // The draw's r is a monotone function of one raw 32-bit value, and so is the walk's
  // answer: raw values up to _rawTop[k] give _rawKind[k]. Built once from the source's
  // own float mapping (RangeOf). _bucket, by the raw value's top bits, holds the kind
  // when the whole bucket gives one, else kMixed + the first segment to look at; so a
  // draw costs one raw value and, nearly always, one table read.
  static constexpr int kBucketBits = 10;
  static constexpr uint16_t kMixed = 0x8000;
  std::vector<uint32_t> _rawTop;
  std::vector<CSSymbolType> _rawKind;
  std::vector<uint16_t> _bucket;
};

}  // namespace slots
