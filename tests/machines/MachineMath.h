#pragma once
// Exact base-game figures of a machine's design data. Every visible cell is an
// independent weighted draw of its reel, so a line's expected pay can be summed over
// the kinds of its cells, and whether a spin pays at all depends only on the first
// few cells of each line. The matching itself is the game's own (BasicPayline over
// CSGridSymbol), so these figures follow any change of the evaluation rules.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/CSCell.h"
#include "engine/CSGrid.h"
#include "engine/CSMachineData.h"
#include "engine/CSPayline.h"

namespace slots::math {

// Chance of each kind in one cell of a reel, indexed by kind.
using KindOdds = std::array<double, kSymbolTypeCount>;

// What the weighted draw gives: weight / total, a blank entry's share going to the
// next entry that can come out (to the last one when it trails the table).
inline KindOdds ReelOdds(const CSReelRandom& reel) {
  KindOdds odds{};
  const auto& entries = reel.symbols();
  if (reel.totalWeight() <= 0.0f) return odds;
  double carried = 0;
  int last = -1;
  for (const auto& e : entries) {
    carried += e.percent;
    if (e.type == CSSymbolType::SymbolNone) continue;
    odds[static_cast<size_t>(e.type)] += carried / reel.totalWeight();
    carried = 0;
    last = static_cast<int>(e.type);
  }
  if (last >= 0) odds[static_cast<size_t>(last)] += carried / reel.totalWeight();
  return odds;
}

inline std::vector<KindOdds> AllReelOdds(const CSMachineData& m) {
  std::vector<KindOdds> reels;
  for (int column = 0; column < kGridColumns; ++column)
    reels.push_back(ReelOdds(m.ReelRandom(column)));
  return reels;
}

// One symbol per kind and line position, so a line never sees the same object twice.
class SymbolPool {
 public:
  explicit SymbolPool(const CSMachineData& m) {
    for (auto& row : _symbols)
      for (size_t t = 0; t < row.size(); ++t) {
        row[t].type = static_cast<CSSymbolType>(t);
        row[t].curr = m.Find(static_cast<CSSymbolType>(t));
      }
  }
  CSGridSymbol* At(size_t position, int kind) {
    return &_symbols[position][static_cast<size_t>(kind)];
  }

 private:
  std::array<std::array<CSGridSymbol, kSymbolTypeCount>, 16> _symbols{};
};

namespace detail {

inline double LineExpectation(const CSLine& line, const std::vector<KindOdds>& reels,
                              SymbolPool& pool, const BasicPayline<CSGridSymbol>& sofar,
                              size_t position) {
  if (position == line.line.size()) {
    BasicPayline<CSGridSymbol> done = sofar;
    return done.isWin() ? done.win : 0.0;
  }
  const KindOdds& odds = reels[static_cast<size_t>(line.line[position].column)];
  double expected = 0;
  for (int kind = 0; kind < kSymbolTypeCount; ++kind) {
    if (odds[static_cast<size_t>(kind)] <= 0) continue;
    BasicPayline<CSGridSymbol> next = sofar;
    if (next.AddSymbol(pool.At(position, kind))) {
      expected +=
          odds[static_cast<size_t>(kind)] * LineExpectation(line, reels, pool, next, position + 1);
    } else {
      // The line ended here: the cells after it do not matter.
      BasicPayline<CSGridSymbol> ended = sofar;
      expected += odds[static_cast<size_t>(kind)] * (ended.isWin() ? ended.win : 0.0);
    }
  }
  return expected;
}

}  // namespace detail

// A line's expected pay in line bets. Its cells must be distinct, which makes their
// draws independent.
inline double LineExpectation(const CSMachineData& m, const CSLine& line) {
  const auto reels = AllReelOdds(m);
  SymbolPool pool(m);
  return detail::LineExpectation(line, reels, pool, BasicPayline<CSGridSymbol>(&line), 0);
}

// Expected line pay of one spin as a share of the total bet, for a total bet the
// line count divides: the sum of the lines' expectations over the line count.
inline double BaseReturn(const CSMachineData& m) {
  double sum = 0;
  for (const CSLine& line : m.lines) sum += LineExpectation(m, line);
  return sum / static_cast<double>(m.lines.size());
}

// The smallest match count from which every kind pays on any longer run, or 0 when
// some kind's pays do not stay positive once they start (the hit method then does
// not apply).
inline int PayingPrefix(const CSMachineData& m) {
  int prefix = 1;
  for (const CSSymbolData& d : m.data) {
    if (d.type == CSSymbolType::SymbolScatter) continue;
    int first = 0;
    for (int n = 1; n <= kGridColumns; ++n) {
      const bool pays = d.rule.Win(n) > 0;
      if (pays && first == 0) first = n;
      if (!pays && first != 0) return 0;
    }
    if (first == 0) return 0;  // a kind that never pays: leading wilds could end on it unpaid
    prefix = std::max(prefix, first);
  }
  return prefix;
}

// Chance that a spin pays on at least one line, exactly. It needs every kind to pay
// from 3 matches on (PayingPrefix() <= 3) and every line to run left to right, one
// cell per column: then a line's pay is decided by its cells in columns 0..2. The
// cells of columns 0 and 1 are enumerated; for each, the kinds that make some line
// pay are collected per row of column 2, whose three draws are independent.
// Gives -1 when the data does not have that shape.
inline double HitFrequency(const CSMachineData& m) {
  if (PayingPrefix(m) == 0 || PayingPrefix(m) > 3) return -1;
  for (const CSLine& line : m.lines) {
    if (line.line.size() < 3) return -1;
    for (size_t i = 0; i < line.line.size(); ++i)
      if (line.line[i].column != static_cast<int32_t>(i)) return -1;
  }
  const auto reels = AllReelOdds(m);
  SymbolPool pool(m);
  using Mask = uint32_t;
  static_assert(kSymbolTypeCount <= 32);

  // paying[line][k0][k1]: the column-2 kinds that make the line pay when its first
  // two cells show k0 and k1.
  std::vector<std::array<std::array<Mask, kSymbolTypeCount>, kSymbolTypeCount>> paying(
      m.lines.size());
  for (size_t l = 0; l < m.lines.size(); ++l)
    for (int k0 = 0; k0 < kSymbolTypeCount; ++k0)
      for (int k1 = 0; k1 < kSymbolTypeCount; ++k1) {
        Mask mask = 0;
        for (int k2 = 0; k2 < kSymbolTypeCount; ++k2) {
          BasicPayline<CSGridSymbol> p(&m.lines[l]);
          bool pays;
          if (!p.AddSymbol(pool.At(0, k0)) || !p.AddSymbol(pool.At(1, k1)) ||
              !p.AddSymbol(pool.At(2, k2)))
            pays = p.isWin();  // ended within the first three cells
          else
            pays = true;  // three matched: pays whatever follows
          if (pays) mask |= Mask{1} << k2;
        }
        paying[l][static_cast<size_t>(k0)][static_cast<size_t>(k1)] = mask;
      }

  std::vector<int> kinds0, kinds1;
  for (int k = 0; k < kSymbolTypeCount; ++k) {
    if (reels[0][static_cast<size_t>(k)] > 0) kinds0.push_back(k);
    if (reels[1][static_cast<size_t>(k)] > 0) kinds1.push_back(k);
  }
  std::vector<double> maskOdds(size_t{1} << kSymbolTypeCount, 0.0);
  for (size_t mask = 1; mask < maskOdds.size(); ++mask) {
    const int low = __builtin_ctzll(mask);
    maskOdds[mask] = maskOdds[mask & (mask - 1)] + reels[2][static_cast<size_t>(low)];
  }

  // The three cells of a column, each a kind index, and the chance of that column.
  struct Column {
    std::array<int, 3> kind;
    double odds;
  };
  const auto columns = [](const std::vector<int>& kinds, const KindOdds& odds) {
    std::vector<Column> out;
    for (int a : kinds)
      for (int b : kinds)
        for (int c : kinds)
          out.push_back({{a, b, c},
                         odds[static_cast<size_t>(a)] * odds[static_cast<size_t>(b)] *
                             odds[static_cast<size_t>(c)]});
    return out;
  };
  const auto column0 = columns(kinds0, reels[0]);
  const auto column1 = columns(kinds1, reels[1]);

  double miss = 0;
  for (const Column& c0 : column0)
    for (const Column& c1 : column1) {
      std::array<Mask, 3> row{};
      for (size_t l = 0; l < m.lines.size(); ++l) {
        const CSLine& line = m.lines[l];
        row[static_cast<size_t>(line.line[2].row)] |=
            paying[l][static_cast<size_t>(c0.kind[static_cast<size_t>(line.line[0].row)])]
                  [static_cast<size_t>(c1.kind[static_cast<size_t>(line.line[1].row)])];
      }
      miss += c0.odds * c1.odds * (1 - maskOdds[row[0]]) * (1 - maskOdds[row[1]]) *
              (1 - maskOdds[row[2]]);
    }
  return 1 - miss;
}

// Chance of exactly n scatters on the 15 visible cells, n = 0..15.
inline std::vector<double> ScatterCounts(const CSMachineData& m) {
  const auto reels = AllReelOdds(m);
  std::vector<double> counts{1.0};
  for (int column = 0; column < kGridColumns; ++column) {
    const double p =
        reels[static_cast<size_t>(column)][static_cast<size_t>(CSSymbolType::SymbolScatter)];
    for (int row = 0; row < kGridRows; ++row) {
      std::vector<double> next(counts.size() + 1, 0.0);
      for (size_t n = 0; n < counts.size(); ++n) {
        next[n] += counts[n] * (1 - p);
        next[n + 1] += counts[n] * p;
      }
      counts = std::move(next);
    }
  }
  return counts;
}

}  // namespace slots::math
