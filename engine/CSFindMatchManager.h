#pragma once
// Which pay lines won and what a spin pays. The service is reached as
// CSFindMatchManager::instance, but it holds no state: every operation is static,
// so the reels (through the instance) and the headless tools (with no scene at all)
// call the same code.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/CSCell.h"
#include "engine/CSLine.h"
#include "engine/CSPayline.h"
#include "engine/CSPooledAllocator.h"
#include "platform/Singleton.h"

namespace slots {

// The symbol class a cell lookup hands out: Lookup(CSCell) -> S*.
template <class Lookup>
using LookupSymbol = std::remove_pointer_t<std::invoke_result_t<Lookup&, CSCell>>;

class CSFindMatchManager final : public Singleton<CSFindMatchManager> {
  // The pairs of visible cells that lines start on, and which of them end every run
  // that starts there without a pay: bit `second` of word `first`, by cell index.
  class LeadingPairs {
   public:
    static constexpr uint32_t kCells = static_cast<uint32_t>(kGridColumns * kGridRows);
    static_assert(kCells < 16, "a cell index and the off-grid mark fit a 16-bit word");

    struct Pair {
      uint32_t first = kCells, second = kCells;  // kCells: no visible cell there
    };
    static Pair Of(const CSLine& line) {
      if (line.line.size() < 2) return {};
      return {Index(line.line[0]), Index(line.line[1])};
    }
    bool EndsUnpaid(Pair p) const { return (_endsUnpaid[p.first] >> p.second) & 1u; }
    void SetEndsUnpaid(Pair p) {
      if (p.first < kCells && p.second < kCells) _endsUnpaid[p.first] |= uint16_t(1u << p.second);
    }

   private:
    static uint32_t Index(CSCell c) {
      const uint32_t column = static_cast<uint32_t>(c.column), row = static_cast<uint32_t>(c.row);
      const bool visible = (column < uint32_t{kGridColumns}) & (row < uint32_t{kGridRows});
      return visible ? column * kGridRows + row : kCells;
    }
    std::array<uint16_t, kCells + 1> _endsUnpaid{};
  };

 public:
  // Each line evaluated from its first cell; onWin(BasicLineMatch<S>&) for every
  // line that pays, in line order. The record lives only for the call.
  //
  // Most runs end within their first two cells, and many lines start on the same two
  // cells. Lines that do see the same symbols there and so end the same way: once one
  // line's run has ended within a pair of cells without paying, the later lines that
  // start on that pair are not looked at again. This needs a lookup that gives the
  // same symbol for a cell throughout the call, as the grid's and the reels' do.
  template <class Lookup, class OnWin>
  static void EvaluateLines(std::span<const CSLine> lines, Lookup&& symbolToCell, OnWin&& onWin) {
    using S = LookupSymbol<Lookup>;
    static_assert(CSSymbolLike<S>, "the lookup must hand out pointers to symbols");
    LeadingPairs pairs;
    for (const CSLine& line : lines) {
      const LeadingPairs::Pair pair = LeadingPairs::Of(line);
      if (pairs.EndsUnpaid(pair)) continue;
      BasicLineMatch<S> payline(&line);
      size_t matched = 0;  // cells, not symbols: a cell seen twice matches twice
      for (const CSCell& cell : line.line) {
        if (!payline.Match(symbolToCell(cell))) break;
        ++matched;
      }
      const bool wins = payline.isWin();
      if (matched < 2 && !wins) pairs.SetEndsUnpaid(pair);
      if (wins) onWin(payline);
    }
  }

  // Collects every scatter, bottom row first, left to right; true when 3 or more.
  template <class Lookup>
  static bool FillScatter(Lookup&& symbolToCell,
                          BasicScatterPlayLine<LookupSymbol<Lookup>>& record) {
    for (int32_t row = 0; row < kGridRows; ++row)
      for (int32_t column = 0; column < kGridColumns; ++column)
        record.AddSymbol(symbolToCell(CSCell{column, row}));
    return record.count() >= 3;
  }

  // The scatter record, or null with fewer than 3 scatters.
  template <class Lookup>
  static std::shared_ptr<BasicScatterPlayLine<LookupSymbol<Lookup>>> CheckScatter(
      Lookup&& symbolToCell) {
    BasicScatterPlayLine<LookupSymbol<Lookup>> record;
    if (!FillScatter(symbolToCell, record)) return nullptr;
    using Record = BasicScatterPlayLine<LookupSymbol<Lookup>>;
    return std::allocate_shared<Record>(CSRecordAllocator<Record>(), record);
  }

  // The winning lines, in line order, behind the scatter record when there is one
  // (scatters are not looked for during free spins).
  template <class Lookup>
  static BasicPaylineList<LookupSymbol<Lookup>> GetPayLines(std::span<const CSLine> lines,
                                                            Lookup&& symbolToCell, bool freeGame) {
    using S = LookupSymbol<Lookup>;
    BasicPaylineList<S> result;
    // One allocation for the list of a winning spin, not one per doubling.
    constexpr size_t kFirst = 8;
    if (!freeGame)
      if (auto scatter = CheckScatter(symbolToCell)) {
        result.reserve(kFirst);
        result.push_back(std::move(scatter));
      }
    EvaluateLines(lines, symbolToCell, [&](const BasicLineMatch<S>& payline) {
      if (result.capacity() == 0) result.reserve(kFirst);
      result.push_back(
          std::allocate_shared<BasicPayline<S>>(CSRecordAllocator<BasicPayline<S>>(), payline));
    });
    return result;
  }

  // One record's pay added to a running total, in 32-bit float like the whole sum.
  template <class S>
  static float AddWin(float total, const BasicLineMatch<S>& payline, float lineBet) {
    return total + payline.win * lineBet;
  }

  // Coins won by a list of records (pointers or shared pointers) at a line bet.
  template <class List>
  static float WinAmountForPaylines(const List& paylines, float lineBet) {
    float total = 0.0f;
    for (const auto& payline : paylines) total = AddWin(total, *payline, lineBet);
    return total;
  }
};

}  // namespace slots
