#pragma once
// The simulator's round: the same draws (each reel's SmartRandomSymbol over the
// caller's source), lines paid through the game's matching tabulated once
// (CSLineTable), the scatter record's count as the match finder makes it, and the
// machine's bonus rule. Check() plays a round both ways from the same raw values and
// says whether they agree to the last bit.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machines/SpinRound.h"
#include "machines/math/CSLineTable.h"

namespace slots::math {

class CSFastRound {
 public:
  static constexpr int kCells = kGridColumns * kGridRows;

  CSFastRound(const CSMachineData& machine, int32_t totalBet, BonusRule rule);

  RoundResult Play(RandomSource& source) {
    RoundResult round;
    int32_t scatters = 0;
    round.lineWin = Spin(source, scatters);
    round.scatters = _scatterRecord[static_cast<size_t>(scatters)];
    if (round.scatters == 0) return round;
    PlayBonus(source, round);
    return round;
  }

  // Plays one round from `source` through this path and again, from the same raw
  // values, through the machine screen's evaluation (SpinRound); empty when they
  // agree, else what differed.
  std::string Check(RandomSource& source, RoundResult* played = nullptr);

  const SpinRound& reference() const { return _reference; }
  const CSLineTable& table() const { return _table; }
  float lineBet() const { return _reference.lineBet(); }
  int32_t totalBet() const { return _reference.totalBet(); }

 private:
  // One spin's line win in coins; `scatters` is the number of scatter cells.
  float Spin(RandomSource& source, int32_t& scatters) {
    int32_t cell = 0;
    for (const CSReelRandom& reel : _reels)
      for (int32_t row = 0; row < kGridRows; ++row, ++cell) {
        const CSSymbolType k = reel.SmartRandomSymbol(source);
        // A blank draw leaves the cell as it was, as a symbol's SetType does.
        if (k != CSSymbolType::SymbolNone) _kinds[static_cast<size_t>(cell)] = k;
      }
    scatters = 0;
    for (CSSymbolType k : _kinds) scatters += k == CSSymbolType::SymbolScatter;
    float win = 0.0f;
    for (const auto& line : _lines) {
      CSLineTable::State s = CSLineTable::kStart;
      for (uint8_t c : line) {
        const CSLineTable::State n = _table.Next(s, _kinds[c]);
        if (n == CSLineTable::kEnd) break;
        s = n;
      }
      win += _table.Pay(s) * _lineBet;
    }
    return win;
  }
  void PlayBonus(RandomSource& source, RoundResult& round);

  SpinRound _reference;
  CSLineTable _table;
  std::vector<CSReelRandom> _reels;
  std::vector<std::vector<uint8_t>> _lines;          // cells as column * 3 + row
  std::array<int32_t, kCells + 1> _scatterRecord{};  // scatter count -> record's count, 0: none
  std::array<CSSymbolType, kCells> _kinds{};
  float _lineBet;
};

}  // namespace slots::math
