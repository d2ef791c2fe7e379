#pragma once
// A headless 5x4 grid of plain symbols (three visible rows and the hidden one), for
// the tools that spin without a scene. It goes through the same draws, matching and
// pays as the reels' symbol components.
#include <algorithm>
#include <array>
#include <concepts>
#include <span>

#include "engine/CSCell.h"
#include "engine/CSMachineData.h"
#include "engine/CSReelRandom.h"
#include "engine/CSRule.h"

namespace slots {

struct CSGridSymbol {
  CSSymbolType type = CSSymbolType::SymbolNone;
  const CSSymbolData* curr = nullptr;
  const CSGridSymbol* replacement = nullptr;  // the expanded wild standing for this cell

  const CSRule& Rule() const { return curr ? curr->rule : kNoRule; }
};

class CSGrid {
 public:
  static constexpr int32_t kRows = kGridRows + 1;

  explicit CSGrid(const CSMachineData& machine) {
    for (int t = 0; t < kSymbolTypeCount; ++t)
      _data[static_cast<size_t>(t)] = machine.Find(static_cast<CSSymbolType>(t));
  }

  // The symbol at a cell, null off the grid; the lookup handed to the evaluation.
  CSGridSymbol* At(CSCell c) {
    if (static_cast<uint32_t>(c.column) >= static_cast<uint32_t>(kGridColumns) ||
        static_cast<uint32_t>(c.row) >= static_cast<uint32_t>(kRows))
      return nullptr;
    return &_cells[static_cast<size_t>(c.column * kRows + c.row)];
  }
  auto Lookup() {
    return [this](CSCell c) { return At(c); };
  }

  // Shows kind t at a cell, as a symbol's SetType does: SymbolNone leaves it as it was.
  void SetType(CSCell c, CSSymbolType t) {
    CSGridSymbol* s = At(c);
    if (!s || t == CSSymbolType::SymbolNone) return;
    s->type = t;
    s->curr = IsDeclared(t) ? _data[static_cast<size_t>(t)] : nullptr;
    s->replacement = nullptr;
  }

  // The expanding wild has grown over a reel: its visible cells count as the
  // wild at `row`, as the reels' SetReelsWild makes them.
  void SetReelWild(int32_t column, int32_t row) {
    const CSGridSymbol* wild = At({column, row});
    if (!wild) return;
    for (int32_t r = 0; r < kGridRows; ++r) {
      CSGridSymbol* s = At({column, r});
      s->type = CSSymbolType::SymbolWild;
      s->replacement = wild;
    }
  }

  // One spin's result: a weighted draw of its reel for every visible cell, reel by
  // reel, bottom row first. A template so that a SeededRandom's draws are inlined; all
  // are made before any is shown, which lets the source's state stay in registers.
  template <std::derived_from<RandomSource> Source>
  void Spin(std::span<const CSReelRandom> reels, Source& source) {
    const int32_t columns = std::min(kGridColumns, static_cast<int32_t>(reels.size()));
    std::array<CSSymbolType, static_cast<size_t>(kGridColumns * kGridRows)> drawn;
    for (int32_t column = 0; column < columns; ++column)
      for (int32_t row = 0; row < kGridRows; ++row)
        drawn[static_cast<size_t>(column * kGridRows + row)] =
            reels[static_cast<size_t>(column)].SmartRandomSymbol(source);
    for (int32_t column = 0; column < columns; ++column)
      for (int32_t row = 0; row < kGridRows; ++row)
        SetType({column, row}, drawn[static_cast<size_t>(column * kGridRows + row)]);
  }

 private:
  std::array<const CSSymbolData*, kSymbolTypeCount> _data{};  // the machine's data by kind
  std::array<CSGridSymbol, static_cast<size_t>(kGridColumns* kRows)> _cells{};
};

}  // namespace slots
