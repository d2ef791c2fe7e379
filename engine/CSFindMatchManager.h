#pragma once
// Which pay lines won and what a spin pays. The service is reached as
// CSFindMatchManager::instance, but it holds no state: every operation is static,
// so the reels (through the instance) and the headless tools (with no scene at all)
// call the same code.
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/CSCell.h"
#include "engine/CSLine.h"
#include "engine/CSPayline.h"
#include "platform/Singleton.h"

namespace slots {

// The symbol class a cell lookup hands out: Lookup(CSCell) -> S*.
template <class Lookup>
using LookupSymbol = std::remove_pointer_t<std::invoke_result_t<Lookup&, CSCell>>;

class CSFindMatchManager final : public Singleton<CSFindMatchManager> {
 public:
  // Each line evaluated from its first cell; onWin(BasicPayline<S>&) for every line
  // that pays, in line order. The record lives only for the call.
  template <class Lookup, class OnWin>
  static void EvaluateLines(std::span<const CSLine> lines, Lookup&& symbolToCell, OnWin&& onWin) {
    using S = LookupSymbol<Lookup>;
    static_assert(CSSymbolLike<S>, "the lookup must hand out pointers to symbols");
    for (const CSLine& line : lines) {
      BasicPayline<S> payline(&line);
      for (const CSCell& cell : line.line)
        if (!payline.AddSymbol(symbolToCell(cell))) break;
      if (payline.isWin()) onWin(payline);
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
    return std::make_shared<BasicScatterPlayLine<LookupSymbol<Lookup>>>(record);
  }

  // The winning lines, in line order, behind the scatter record when there is one
  // (scatters are not looked for during free spins).
  template <class Lookup>
  static BasicPaylineList<LookupSymbol<Lookup>> GetPayLines(std::span<const CSLine> lines,
                                                            Lookup&& symbolToCell, bool freeGame) {
    using S = LookupSymbol<Lookup>;
    BasicPaylineList<S> result;
    if (!freeGame)
      if (auto scatter = CheckScatter(symbolToCell)) result.push_back(std::move(scatter));
    EvaluateLines(lines, symbolToCell, [&](const BasicPayline<S>& payline) {
      result.push_back(std::make_shared<BasicPayline<S>>(payline));
    });
    return result;
  }

  // One record's pay added to a running total, in 32-bit float like the whole sum.
  template <class S>
  static float AddWin(float total, const BasicPayline<S>& payline, float lineBet) {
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
