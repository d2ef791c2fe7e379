/*
 * Draws symbol kinds for one reel, by weight or evenly. The constructor filters the weight table
 * by column, then turns the weighted walk into segments of raw 32-bit values and a bucket index
 * over them, which the header's inline draw reads. The tables are built from the entries and their
 * total, so they must be built after both are final.
 */
#include "engine/CSReelRandom.h"

#include <array>
#include <string>

#include "engine/CSUtilities.h"
#include "platform/Log.h"

namespace slots {

CSReelRandom::CSReelRandom(const std::vector<CSSymbolPercent>& percents,
                           const CS2DBoolArray& enabled, int column) {
  if (column >= 0) {
    for (size_t i = 0; i < percents.size(); ++i) {
      if (!enabled.Get(i, static_cast<size_t>(column))) continue;
      _symbols.push_back(percents[i]);
      _totalWeight += percents[i].percent;
    }
  }
  BuildRawTable();
}

// Returns an entry index. With weights 10 and 20, r = 10 gives entry 0 and r = 10.5 gives entry 1.
// A blank still lowers r, so the next entry of another kind takes its share.
size_t CSReelRandom::Walk(float r) const {
  for (size_t i = 0; i < _symbols.size(); ++i) {
    r -= _symbols[i].percent;
    if (r <= 0.0f && _symbols[i].type != CSSymbolType::SymbolNone) return i;
  }
  // Only rounding gets here, with r drawn at the very top: that draw belongs to the
  // last entry that can come out. A blank here would show an empty cell while the
  // cell still counted as the kind it showed before.
  for (size_t i = _symbols.size(); i-- > 0;)
    if (_symbols[i].type != CSSymbolType::SymbolNone) return i;
  // One past the end means no kind can come out; callers turn it into SymbolNone.
  return _symbols.size();
}

CSSymbolType CSReelRandom::KindFor(float r) const {
  const size_t i = Walk(r);
  return i < _symbols.size() ? _symbols[i].type : CSSymbolType::SymbolNone;
}

void CSReelRandom::BuildRawTable() {
  _rawTop.clear();
  _rawKind.clear();
  const auto kindAt = [&](uint32_t raw) {
    return Walk(RandomSource::RangeOf(raw, 0.0f, _totalWeight));
  };
  size_t index = kindAt(0);
  uint64_t from = 0;
  while (true) {
    // The last raw value that still gives `index`.
    uint64_t lo = from, hi = 0xFFFFFFFFull;
    while (lo < hi) {
      // Rounds up, so lo = mid always advances and the search ends. It relies on the index never
      // falling as raw grows.
      const uint64_t mid = lo + (hi - lo + 1) / 2;
      if (kindAt(static_cast<uint32_t>(mid)) <= index)
        lo = mid;
      else
        hi = mid - 1;
    }
    _rawTop.push_back(static_cast<uint32_t>(lo));
    _rawKind.push_back(index < _symbols.size() ? _symbols[index].type : CSSymbolType::SymbolNone);
    if (lo == 0xFFFFFFFFull) break;
    from = lo + 1;
    index = kindAt(static_cast<uint32_t>(from));
  }
  // A segment number must fit below the kMixed bit. Otherwise the buckets stay empty and draws
  // scan _rawTop.
  if (_rawTop.size() >= kMixed) return;
  _bucket.resize(size_t{1} << kBucketBits);
  constexpr int shift = 32 - kBucketBits;
  size_t k = 0;
  for (size_t b = 0; b < _bucket.size(); ++b) {
    // Each bucket spans 4194304 raw values. If the first segment ends at 5000000, bucket 0 holds
    // its kind, while bucket 1 is mixed and stores segment 0 as the place to start looking.
    const uint32_t first = static_cast<uint32_t>(b << shift);
    const uint32_t last = first + ((uint32_t{1} << shift) - 1);
    while (_rawTop[k] < first) ++k;
    _bucket[b] =
        _rawTop[k] >= last ? static_cast<uint16_t>(_rawKind[k]) : static_cast<uint16_t>(kMixed | k);
  }
}

// Blanks count here like any other entry, unlike in the weighted draw.
CSSymbolType CSReelRandom::RandomSymbol(RandomSource& source) const {
  if (_symbols.empty()) return CSSymbolType::SymbolNone;
  return _symbols[static_cast<size_t>(source.Range(0, static_cast<int>(_symbols.size())))].type;
}

CSSymbolType CSReelRandom::TrueRandom(RandomSource& source) const {
  return CSUtilities::RandomSymbolValue<CSSymbolType>(source);
}

void CSReelRandom::Test(int count, RandomSource& source) const {
  std::array<int, kSymbolTypeCount> drawn{};
  for (int i = 0; i < count; ++i) {
    const CSSymbolType t = SmartRandomSymbol(source);
    if (IsDeclared(t)) ++drawn[static_cast<size_t>(t)];
  }
  for (size_t t = 0; t < drawn.size(); ++t)
    if (drawn[t] > 0)
      Debug::Log(std::string(ToString(static_cast<CSSymbolType>(t))) + ": " +
                 std::to_string(drawn[t]));
}

}  // namespace slots
