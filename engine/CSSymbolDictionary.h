#pragma once
// Kind -> design data of a machine's `data` list. Each kind may be described once.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/CSSymbolData.h"

namespace slots {

class CSSymbolDictionary {
 public:
  // Indexes `data`; returns the position of the first entry whose kind is already
  // described (or is no declared kind), or -1 when every entry is fine. The entries
  // before a bad one stay indexed.
  int Build(const std::vector<CSSymbolData>& data) {
    _index.fill(-1);
    for (size_t i = 0; i < data.size(); ++i) {
      const CSSymbolType t = data[i].type;
      if (!IsDeclared(t) || _index[Slot(t)] >= 0 || i > kMaxIndex) return static_cast<int>(i);
      _index[Slot(t)] = static_cast<int16_t>(i);
    }
    return -1;
  }

  bool Contains(CSSymbolType t) const { return IsDeclared(t) && _index[Slot(t)] >= 0; }

  // The entry for `t` in the list the dictionary was built from; null if absent.
  const CSSymbolData* Find(const std::vector<CSSymbolData>& data, CSSymbolType t) const {
    if (!Contains(t)) return nullptr;
    const auto i = static_cast<size_t>(_index[Slot(t)]);
    return i < data.size() ? &data[i] : nullptr;
  }

 private:
  static constexpr size_t kMaxIndex = std::numeric_limits<int16_t>::max();
  static size_t Slot(CSSymbolType t) { return static_cast<size_t>(t); }
  std::array<int16_t, kSymbolTypeCount> _index = MakeEmpty();
  static constexpr std::array<int16_t, kSymbolTypeCount> MakeEmpty() {
    std::array<int16_t, kSymbolTypeCount> a{};
    a.fill(-1);
    return a;
  }
};

}  // namespace slots
