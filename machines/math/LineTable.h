#pragma once
// The game's line matching (BasicLineMatch::Match and isWin over the headless grid's
// symbols) run once for every state a line can reach, so that the par sheet and the
// simulator pay a line by table lookups. A state is a run so far: the line's kind and
// the number of symbols matched. Nothing here decides a match or a pay itself; the
// table only remembers what the game's code answered, and the simulator checks it
// against the game's full evaluation as it runs.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/CSGrid.h"
#include "engine/CSMachineData.h"
#include "engine/CSPayline.h"

namespace slots::math {

class LineTable {
 public:
  using State = uint8_t;
  static constexpr State kStart = 0;
  static constexpr State kEnd = 0xFF;  // the line stops before this symbol

  // Every run up to `maxLength` symbols (the longest line of the machine).
  explicit LineTable(const CSMachineData& machine);

  State Next(State s, CSSymbolType kind) const {
    return _next[s][static_cast<size_t>(kind) & (kKinds - 1)];
  }
  // What a line pays, in line bets, when its run stops in state s.
  float Pay(State s) const { return _pay[s]; }
  CSSymbolType Type(State s) const { return _type[s]; }
  int Count(State s) const { return _count[s]; }
  size_t size() const { return _pay.size(); }
  int maxLength() const { return _maxLength; }
  bool ok() const { return _ok; }  // false: more states than the table can number

  // The pay of a line whose cells show these kinds, in line order.
  template <class Kinds>
  float PayFor(const Kinds& kinds) const {
    State s = kStart;
    for (CSSymbolType k : kinds) {
      const State n = Next(s, k);
      if (n == kEnd) break;
      s = n;
    }
    return Pay(s);
  }

  static constexpr size_t kKinds = 16;  // kSymbolTypeCount rounded up

 private:
  std::vector<std::array<State, kKinds>> _next;
  std::vector<float> _pay;
  std::vector<CSSymbolType> _type;
  std::vector<int> _count;
  int _maxLength = 0;
  bool _ok = true;
};

// What the match finder makes of n scatters on the grid, for n = 0 .. every cell:
// the count the scatter record (and so the bonus) gets, 0 when it makes none.
using ScatterRecords = std::array<int32_t, kGridColumns * kGridRows + 1>;
ScatterRecords ScatterRecordsOf(const CSMachineData& machine);

}  // namespace slots::math
