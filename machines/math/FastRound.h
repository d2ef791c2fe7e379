#pragma once
// The simulator's round. Every part of it is the game's own answer, asked once and
// remembered: each reel's weighted draw (SmartRandomSymbol) as a table from the raw
// value it takes to the kind it gives, a line's run through the match finder's
// matching (LineTable), the scatter record's count for each number of scatters,
// and the machine's bonus rule. Check() plays a round this way and again, from the
// same raw values, through the machine screen's own evaluation, and says whether
// they agree to the last bit.
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "machines/SpinRound.h"
#include "machines/math/LineTable.h"

namespace slots::math {

class FastRound {
 public:
  static constexpr int kCells = kGridColumns * kGridRows;
  static constexpr size_t kMaxLines = 32;
  // The kind in each cell (column * 3 + row), and one blank byte to fill a vector.
  using Kinds = std::array<uint8_t, kCells + 1>;

  FastRound(const CSMachineData& machine, int32_t totalBet, BonusRule rule);

  // Source is any RandomSource; naming a final one lets the calls be direct.
  template <class Source>
  RoundResult Play(Source& source) {
    RoundResult round;
    int32_t scatters = 0;
    round.lineWin = Spin(source, scatters);
    round.scatters = _scatterRecord[static_cast<size_t>(scatters)];
    if (round.scatters == 0) [[likely]]
      return round;
    round.prize = _reference.rule()(round.scatters, source);
    for (int32_t left = round.prize.freeSpins; left > 0; --left) {
      // Free spins are evaluated without scatters: their count is not looked at.
      round.freeGameWin +=
          MultipliedWin(Spin(source, scatters, round.prize.expandWild), round.prize.multiplier);
      ++round.freeSpinsPlayed;
    }
    return round;
  }

  // Plays one round from `source` both ways; empty when they agree, else what differed.
  std::string Check(RandomSource& source, RoundResult* played = nullptr);
  // The same for a plain generator, replayed from a copy: the round is played here
  // exactly as the simulator plays it.
  template <class Source>
  requires(std::derived_from<Source, RandomSource>&& std::is_final_v<Source>&&
               std::is_copy_assignable_v<Source>) std::string
      Check(Source& source, RoundResult* played = nullptr) {
    Source replay = source;
    const RoundResult fast = Play(source);
    if (played) *played = fast;
    return Compare(fast, _reference.Play(replay));
  }

  // Why the machine cannot be tabulated (empty when it can): more than 32 lines, or
  // a line through one cell twice.
  const std::string& error() const { return _error; }
  const SpinRound& reference() const { return _reference; }
  const LineTable& table() const { return _table; }
  float lineBet() const { return _lineBet; }
  int32_t totalBet() const { return _reference.totalBet(); }

 private:
  // A reel's draw by the raw value's top bits: the kind when the whole bucket gives
  // one, else kMixed + the first segment to look at. Only when the draw takes one raw
  // value and no kind comes out of two separate entries; else the draw is called.
  struct ReelTable {
    static constexpr int kBits = 11;  // five reels' buckets stay in the first-level cache
    static constexpr uint8_t kMixed = 0x80;
    bool tabulated = false;
    std::array<uint8_t, size_t{1} << kBits> bucket{};  // in place: no pointer to load per draw
    std::vector<uint32_t> top;                         // raw values up to top[k] give kind[k]
    std::vector<CSSymbolType> kind;
  };
  // Lines that share their first two cells, settled together when those end the run.
  struct Group {
    uint8_t first = 0, second = 0;
    uint8_t count = 0;
    uint32_t mask = 0;                       // the group's lines
    std::array<uint8_t, kMaxLines> lines{};  // their indices, count of them
    // Each line's last three cells, for lines of five: read here, not through _lines.
    std::array<std::array<uint8_t, 3>, kMaxLines> tails{};
  };
  // A line's cells as column * 3 + row.
  struct Line {
    std::array<uint8_t, kCells> cells{};
    uint8_t length = 0;
  };
  // Where a run stands after a line's first two cells; open when it goes on.
  struct Prefix {
    LineTable::State state = LineTable::kStart;
    bool open = false;
    float pay = 0.0f;   // what the line pays when its run ends here
    bool busy = false;  // open, or ending with a pay
  };

  static float MultipliedWin(float win, int32_t multiplier);
  // Empty when the two agree to the last bit, else both.
  static std::string Compare(const RoundResult& fast, const RoundResult& screen);

  // A blank draw leaves the cell as it was, as a symbol's SetType does.
  static void Keep(uint8_t& cell, CSSymbolType k) {
    cell = k != CSSymbolType::SymbolNone ? static_cast<uint8_t>(k) : cell;
  }
  // A tabulated reel's draw from one raw value.
  static CSSymbolType Tabulated(const ReelTable& t, uint32_t raw) {
    const uint8_t b = t.bucket[raw >> (32 - ReelTable::kBits)];
    if (!(b & ReelTable::kMixed)) [[likely]]
      return static_cast<CSSymbolType>(b);
    size_t k = b & (ReelTable::kMixed - 1);
    while (raw > t.top[k]) ++k;
    return t.kind[k];
  }
  template <class Source>
  CSSymbolType Draw(size_t column, Source& source) const {
    if (!_draws[column].tabulated) return _reels[column].SmartRandomSymbol(source);
    return Tabulated(_draws[column], source.NextU32());
  }

  // The rest of a line's run from cell `from`, without a branch on the kinds: a run
  // that ends moves to its state's absorbing copy, which keeps the pay.
  float FlatPay(const Kinds& kinds, const Line& line, LineTable::State s, uint8_t from) const {
    constexpr size_t kMask = LineTable::kKinds - 1;
    if (line.length == kGridColumns && from == 2) [[likely]] {  // a fixed chain of three
      s = _flat[s][kinds[line.cells[2]] & kMask];
      s = _flat[s][kinds[line.cells[3]] & kMask];
      s = _flat[s][kinds[line.cells[4]] & kMask];
      return _flatPay[s];
    }
    for (uint8_t i = from; i < line.length; ++i)
      s = _flat[s][kinds[line.cells[i]] & (LineTable::kKinds - 1)];
    return _flatPay[s];
  }
  // The rest of a line's run from cell `from`.
  LineTable::State Walk(const Kinds& kinds, const Line& line, LineTable::State s,
                        uint8_t from) const {
    for (uint8_t i = from; i < line.length; ++i) {
      const LineTable::State n = _table.Next(s, static_cast<CSSymbolType>(kinds[line.cells[i]]));
      if (n == LineTable::kEnd) break;
      s = n;
    }
    return s;
  }

  // One spin's line win in coins; `scatters` is the number of scatter cells.
  // A reel with a wild in view turns into three wilds (the expanding wild's rule).
  static void ExpandWilds(Kinds& kinds);

  // With `expand`, the expanding wild grows before the lines are looked at.
  template <class Source>
  float Spin(Source& source, int32_t& scatters, bool expand = false) {
    // The cells are drawn into a local copy: stores to the members could alias the
    // source's state (they are bytes) and would make every draw reload it from memory.
    // With every reel tabulated the draws call nothing.
    Kinds kinds = _canKeep ? _kinds : Kinds{};
    constexpr auto kScatter = static_cast<uint8_t>(CSSymbolType::SymbolScatter);
    int32_t n = -1;  // counted as drawn where it can be
    if constexpr (requires(std::span<uint32_t> raw) { source.Fill(raw); }) {
      if (_allTabulated && !_canKeep) [[likely]] {
        // No blank to keep: straight stores, and the scatters counted on the way, as
        // reading the 16 bytes back at once would wait for the 15 stores to retire.
        std::array<uint32_t, kCells> raw;
        source.Fill(raw);
        n = 0;
#pragma GCC unroll 15
        for (size_t cell = 0; cell < kCells; ++cell) {
          const auto k = static_cast<uint8_t>(Tabulated(_draws[cell / kGridRows], raw[cell]));
          kinds[cell] = k;
          n += k == kScatter;
        }
      }
    }
    if (n >= 0) [[likely]] {
    } else if (_allTabulated) {
      if constexpr (requires(std::span<uint32_t> raw) { source.Fill(raw); }) {
        // A generator that hands out a spin's raw values at once keeps its state
        // in registers, and the look-ups no longer wait on each draw in turn.
        std::array<uint32_t, kCells> raw;
        source.Fill(raw);
        for (size_t column = 0; column < kGridColumns; ++column)
          for (size_t row = 0; row < kGridRows; ++row) {
            const size_t cell = column * kGridRows + row;
            Keep(kinds[cell], Tabulated(_draws[column], raw[cell]));
          }
      } else {
        for (size_t column = 0; column < kGridColumns; ++column)
          for (size_t row = 0; row < kGridRows; ++row)
            Keep(kinds[column * kGridRows + row], Tabulated(_draws[column], source.NextU32()));
      }
    } else {
      for (size_t cell = 0; cell < kCells; ++cell)
        Keep(kinds[cell], Draw(cell / kGridRows, source));
    }
    if (expand) [[unlikely]]
      ExpandWilds(kinds);
    if (_canKeep) _kinds = kinds;
    if (n < 0 || expand) {
      // Over all 16 bytes, the last always blank: one vector compare.
      n = 0;
      for (uint8_t k : kinds) n += k == kScatter;
    }
    scatters = n;
    // Nearly every run ends within its first two cells; lines that pay nothing add
    // nothing, so only the paying ones are summed, in line order as the match
    // finder sums them.
    // First which groups need a look at all (their run goes on, or ends paying):
    // nearly none, so the look-ups run without a branch and the loop after is short.
    uint32_t busy = 0;
    for (size_t g = 0; g < _groupCount; ++g) {
      const auto [first, second] = _groupCells[g];
      busy |= ((_busyAfter[kinds[first]] >> kinds[second]) & 1u) << g;
    }
    if (_exactSums) [[likely]] {
      // Whole coins all the way: the sum is the same in any order, so nothing is kept
      // to be added up in line order afterwards.
      float pays = 0.0f;
      for (; busy != 0; busy &= busy - 1) {
        const Group& group = _groups[static_cast<size_t>(__builtin_ctz(busy))];
        const Prefix p = _prefix[static_cast<size_t>(kinds[group.first]) * LineTable::kKinds +
                                 static_cast<size_t>(kinds[group.second])];
        if (!p.open) [[unlikely]] {
          pays += p.pay * static_cast<float>(group.count);
          continue;
        }
        if (_fiveCellLines) [[likely]] {
          for (uint8_t i = 0; i < group.count; ++i) {
            const auto& t = group.tails[i];
            pays += _flatPay[_flat[_flat[_flat[p.state][kinds[t[0]]]][kinds[t[1]]]][kinds[t[2]]]];
          }
        } else {
          for (uint8_t i = 0; i < group.count; ++i)
            pays += FlatPay(kinds, _lines[group.lines[i]], p.state, 2);
        }
      }
      for (uint8_t l : _shortLines)
        pays += _table.Pay(Walk(kinds, _lines[l], LineTable::kStart, 0));
      return pays * _lineBet;
    }
    uint32_t paying = 0;
    for (; busy != 0; busy &= busy - 1) {
      const size_t g = static_cast<size_t>(__builtin_ctz(busy));
      const Group& group = _groups[g];
      const Prefix p = _prefix[static_cast<size_t>(kinds[group.first]) * LineTable::kKinds +
                               static_cast<size_t>(kinds[group.second])];
      if (!p.open) {
        for (uint8_t i = 0; i < group.count; ++i) _pays[group.lines[i]] = p.pay;
        paying |= group.mask;
        continue;
      }
      for (uint8_t i = 0; i < group.count; ++i) {
        const uint8_t l = group.lines[i];
        const float pay = _flatOk ? FlatPay(kinds, _lines[l], p.state, 2)
                                  : _table.Pay(Walk(kinds, _lines[l], p.state, 2));
        _pays[l] = pay;
        paying |= (pay > 0.0f ? 1u : 0u) << l;
      }
    }
    for (uint8_t l : _shortLines) {
      const float pay = _table.Pay(Walk(kinds, _lines[l], LineTable::kStart, 0));
      _pays[l] = pay;
      paying |= (pay > 0.0f ? 1u : 0u) << l;
    }
    float win = 0.0f;
    for (; paying != 0; paying &= paying - 1)
      win += _pays[static_cast<size_t>(__builtin_ctz(paying))] * _lineBet;
    return win;
  }

  SpinRound _reference;
  LineTable _table;
  std::vector<CSReelRandom> _reels;
  std::array<ReelTable, kGridColumns> _draws;
  bool _allTabulated = false;
  std::vector<Line> _lines;
  std::vector<Group> _groups;
  std::vector<uint8_t> _shortLines;  // lines of fewer than two cells
  std::array<Prefix, LineTable::kKinds * LineTable::kKinds> _prefix{};
  ScatterRecords _scatterRecord{};  // scatter count -> record's count, 0: none
  Kinds _kinds{};                   // the kind in each cell, kept for a blank draw
  bool _canKeep = true;             // a draw may come out blank
  // LineTable's runs, and after them each state's absorbing copy (FlatPay).
  std::vector<std::array<LineTable::State, LineTable::kKinds>> _flat;
  std::vector<float> _flatPay;
  bool _flatOk = false;
  // Every pay a whole number of line bets and the largest spin's win, in coins, within a
  // float's whole numbers: then a spin's line win does not depend on the order of adding.
  bool _exactSums = false;
  bool _fiveCellLines = false;  // every line crosses all five reels
  std::array<float, kMaxLines> _pays{};
  // Bit b of _busyAfter[a]: the prefix of kinds a, b is busy.
  std::array<uint32_t, LineTable::kKinds> _busyAfter{};
  // Each group's first two cells, packed for the look-up loop.
  std::array<std::pair<uint8_t, uint8_t>, kMaxLines> _groupCells{};
  size_t _groupCount = 0;
  float _lineBet;
  std::string _error;
};

}  // namespace slots::math
