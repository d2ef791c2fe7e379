/*
 * Builds the tables from which the simulator's spins are drawn and paid, and compares such a round
 * with SpinRound's. The constructor probes each reel for the raw values where its symbol changes,
 * flattens the line matching into an array of states, then groups the lines by their first two
 * cells. The header's Spin chooses its path by the flags set here, and falls back to the reel's
 * own draw or a step-by-step walk where a table could not be built.
 */
#include "machines/math/FastRound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/CSExpandWild.h"
#include "engine/CSFindMatchManager.h"
#include "machines/CSFreeGameMultiplier.h"

namespace slots::math {
namespace {

// Hands the wrapped source's values on and keeps them.
class RecordingSource final : public RandomSource {
 public:
  explicit RecordingSource(RandomSource& inner) : _inner(inner) {}
  uint32_t NextU32() override { return values.emplace_back(_inner.NextU32()); }
  std::vector<uint32_t> values;

 private:
  RandomSource& _inner;
};

// Hands out one chosen raw value and counts how many were asked for.
class ProbeSource final : public RandomSource {
 public:
  uint32_t raw = 0;
  int calls = 0;
  // The count shows whether a reel's draw takes exactly one raw value, which a table indexed by
  // that value depends on.
  uint32_t NextU32() override {
    ++calls;
    return raw;
  }
};

std::string Describe(const RoundResult& r) {
  char text[200];
  // Nine significant digits are enough to tell two different floats apart, so a last-bit
  // difference is visible.
  std::snprintf(text, sizeof text,
                "line win %.9g, scatters %d, prize %d/%.9g/x%d, free game %.9g over %d spins",
                static_cast<double>(r.lineWin), r.scatters, r.prize.freeSpins,
                static_cast<double>(r.prize.coins), r.prize.multiplier,
                static_cast<double>(r.freeGameWin), r.freeSpinsPlayed);
  return text;
}

}  // namespace

void FastRound::ExpandWilds(Kinds& kinds) {
  for (size_t column = 0; column < kGridColumns; ++column) {
    uint8_t* cells = &kinds[column * kGridRows];
    const int32_t row = CSExpandWild::TopWildRow(
        [cells](int32_t r) { return static_cast<CSSymbolType>(cells[r]); });
    if (row >= 0)
      for (size_t r = 0; r < kGridRows; ++r)
        cells[r] = static_cast<uint8_t>(CSSymbolType::SymbolWild);
  }
}

float FastRound::MultipliedWin(float win, int32_t multiplier) {
  return CSMultipliedWin(win, multiplier);
}

FastRound::FastRound(const CSMachineData& machine, int32_t totalBet, BonusRule rule)
    : _reference(machine, totalBet, std::move(rule)),
      _table(machine),
      _reels(_reference.reels()),
      _lineBet(_reference.lineBet()) {
  if (machine.lines.size() > kMaxLines)
    _error = "more lines than the simulator tabulates (" + std::to_string(kMaxLines) + ")";
  else if (!_table.ok())
    _error = "the lines' runs have more states than the simulator's table can hold";

  // Each reel's draw, asked for the raw values where its answer changes.
  for (size_t column = 0; column < _reels.size() && column < _draws.size(); ++column) {
    const CSReelRandom& reel = _reels[column];
    ReelTable& t = _draws[column];
    ProbeSource probe;
    const auto kindAt = [&](uint64_t raw) {
      probe.raw = static_cast<uint32_t>(raw);
      return reel.SmartRandomSymbol(probe);
    };
    // This first draw is there for its call count, tested below before any further probing.
    kindAt(0);
    std::vector<CSSymbolType> seen;
    bool distinct = true;
    for (const auto& e : reel.symbols()) {
      if (e.type == CSSymbolType::SymbolNone) continue;
      distinct &= std::find(seen.begin(), seen.end(), e.type) == seen.end();
      seen.push_back(e.type);
    }
    // A kind from two entries could come out on both sides of another: its raw
    // values would not be one run.
    if (probe.calls != 1 || !distinct) continue;
    uint64_t from = 0;
    // Each pass finds the last raw value that gives the same kind as from. The middle is rounded
    // up so that lo = mid makes progress: with lo 6 and hi 7 it is 7, not 6 again. The 64-bit
    // counter can step past 0xFFFFFFFF and end the loop.
    while (from <= 0xFFFFFFFFull) {
      const CSSymbolType k = kindAt(from);
      uint64_t lo = from, hi = 0xFFFFFFFFull;
      while (lo < hi) {
        const uint64_t mid = lo + (hi - lo + 1) / 2;
        if (kindAt(mid) == k)
          lo = mid;
        else
          hi = mid - 1;
      }
      t.top.push_back(static_cast<uint32_t>(lo));
      t.kind.push_back(k);
      from = lo + 1;
    }
    // A segment's index shares its byte with the kMixed flag, so it must stay below 128; a reel
    // with more keeps calling SmartRandomSymbol.
    if (t.top.size() >= ReelTable::kMixed) continue;
    constexpr int shift = 32 - ReelTable::kBits;
    size_t k = 0;
    for (size_t b = 0; b < t.bucket.size(); ++b) {
      // With 11 bits a bucket covers 2^21 raw values, so bucket 1 runs from 2097152 to 4194303.
      const uint32_t first = static_cast<uint32_t>(b << shift);
      const uint32_t last = first + ((uint32_t{1} << shift) - 1);
      while (t.top[k] < first) ++k;
      // Segment k holds the bucket's first value. If it also reaches the last, the kind is stored
      // outright; otherwise Tabulated starts its search at k.
      t.bucket[b] = t.top[k] >= last ? static_cast<uint8_t>(t.kind[k])
                                     : static_cast<uint8_t>(ReelTable::kMixed | k);
    }
    t.tabulated = true;
  }
  _allTabulated =
      _reels.size() == _draws.size() &&
      std::all_of(_draws.begin(), _draws.end(), [](const ReelTable& t) { return t.tabulated; });
  // Only a drawn blank leaves a cell as it was; tabulated reels show whether one can come.
  _canKeep = !_allTabulated || std::any_of(_draws.begin(), _draws.end(), [](const ReelTable& t) {
    return std::find(t.kind.begin(), t.kind.end(), CSSymbolType::SymbolNone) != t.kind.end();
  });

  const size_t states = _table.size();
  // The copies double the state numbers, and the largest, 2 * states - 1, has to stay below the
  // kEnd marker.
  if (_table.ok() && 2 * states <= LineTable::kEnd) {
    _flat.resize(2 * states);
    _flatPay.resize(2 * states);
    for (size_t st = 0; st < states; ++st) {
      // With 10 states, state 3 has its copy at 13: same pay, and each kind leads back to 13, so
      // the cells left on the line change nothing.
      const auto absorbing = static_cast<LineTable::State>(states + st);
      _flatPay[st] = _flatPay[absorbing] = _table.Pay(static_cast<LineTable::State>(st));
      _flat[absorbing].fill(absorbing);
      for (size_t k = 0; k < LineTable::kKinds; ++k) {
        const LineTable::State n =
            _table.Next(static_cast<LineTable::State>(st), static_cast<CSSymbolType>(k));
        _flat[st][k] = n == LineTable::kEnd ? absorbing : n;
      }
    }
    _flatOk = true;
    // Floats hold whole numbers exactly up to 2^24. A top pay of 5000 on 20 lines at a line bet of
    // 10 gives at most 1000000, so the order of adding cannot matter; at a bet of 1000 the bound
    // is 100000000 and Spin sums in line order.
    float largest = 0.0f;
    bool whole = std::floor(_lineBet) == _lineBet && _lineBet >= 0.0f;
    for (size_t st = 0; st < states; ++st) {
      const float pay = _table.Pay(static_cast<LineTable::State>(st));
      whole &= pay >= 0.0f && std::floor(pay) == pay;
      largest = std::max(largest, pay);
    }
    constexpr double kWholeFloats = 16777216.0;  // 2^24
    _exactSums = whole && static_cast<double>(largest) * static_cast<double>(machine.lines.size()) *
                                  static_cast<double>(_lineBet) <=
                              kWholeFloats;
  }

  for (const CSLine& line : machine.lines) {
    Line cells;
    for (const CSCell& c : line.line) {
      // The match finder's lookup gives nothing off the visible grid, which ends a line.
      if (!OnVisibleGrid(c)) break;
      const auto cell = static_cast<uint8_t>(c.column * kGridRows + c.row);
      // Refusing repeats also keeps length within the 15 entries of the array.
      if (std::find(cells.cells.begin(), cells.cells.begin() + cells.length, cell) !=
          cells.cells.begin() + cells.length) {
        _error = "line " + std::to_string(line.number) + " visits a cell twice";
        break;
      }
      cells.cells[cells.length++] = cell;
    }
    _lines.push_back(cells);
  }
  // Line indices are bits of a 32-bit mask and positions in arrays of kMaxLines.
  if (_lines.size() > kMaxLines) _lines.resize(kMaxLines);
  for (size_t l = 0; l < _lines.size(); ++l) {
    const Line& line = _lines[l];
    // There is no second cell to group by, so Spin walks these lines from the start.
    if (line.length < 2) {
      _shortLines.push_back(static_cast<uint8_t>(l));
      continue;
    }
    auto g = std::find_if(_groups.begin(), _groups.end(), [&](const Group& group) {
      return group.first == line.cells[0] && group.second == line.cells[1];
    });
    if (g == _groups.end())
      g = _groups.insert(_groups.end(), Group{line.cells[0], line.cells[1], 0, 0, {}});
    g->mask |= 1u << l;
    // Written before count goes up, so tails[i] and lines[i] belong to the same line.
    if (line.length == kGridColumns)
      g->tails[g->count] = {line.cells[2], line.cells[3], line.cells[4]};
    g->lines[g->count++] = static_cast<uint8_t>(l);
  }
  // The first two cells of a line, as the table walks them.
  for (size_t a = 0; a < LineTable::kKinds; ++a)
    for (size_t b = 0; b < LineTable::kKinds; ++b) {
      Prefix& p = _prefix[a * LineTable::kKinds + b];
      const LineTable::State first = _table.Next(LineTable::kStart, static_cast<CSSymbolType>(a));
      if (first == LineTable::kEnd) {  // stays at the start, settled
        p.pay = _table.Pay(LineTable::kStart);
        p.busy = p.pay > 0.0f;
        continue;
      }
      const LineTable::State second = _table.Next(first, static_cast<CSSymbolType>(b));
      // A second cell that ends the run leaves the state, and so the pay, of the first.
      p.state = second == LineTable::kEnd ? first : second;
      p.open = second != LineTable::kEnd;
      p.pay = _table.Pay(p.state);
      p.busy = p.open || p.pay > 0.0f;
    }

  _groupCount = _groups.size();
  _fiveCellLines = std::all_of(_lines.begin(), _lines.end(),
                               [](const Line& line) { return line.length == kGridColumns; });
  for (size_t g = 0; g < _groupCount; ++g) _groupCells[g] = {_groups[g].first, _groups[g].second};
  // Spin can then test a group with one shift and load its Prefix just when the bit is set.
  for (size_t a = 0; a < LineTable::kKinds; ++a)
    for (size_t b = 0; b < LineTable::kKinds; ++b)
      if (_prefix[a * LineTable::kKinds + b].busy) _busyAfter[a] |= 1u << b;

  _scatterRecord = ScatterRecordsOf(machine);
}

// Records the draws, because a source known by its base class alone cannot be copied for the
// replay.
std::string FastRound::Check(RandomSource& source, RoundResult* played) {
  RecordingSource recording(source);
  const RoundResult fast = Play(recording);
  if (played) *played = fast;
  ScriptedRandom replay(recording.values);
  return Compare(fast, _reference.Play(replay));
}

std::string FastRound::Compare(const RoundResult& fast, const RoundResult& screen) {
  if (fast == screen) return {};
  return "tabulated round: " + Describe(fast) + "; machine screen's round: " + Describe(screen);
}

}  // namespace slots::math
