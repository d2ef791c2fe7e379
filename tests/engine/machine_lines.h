#pragma once
// Pay lines along the rows, for tests whose wins are easy to read off a grid.
#include <string>

#include "machine_fixture.h"

namespace slots {

inline CSLine RowLine(int32_t number, int32_t row) {
  CSLine line;
  line.number = number;
  line.sprite = "test/line_" + std::to_string(number);
  for (int32_t column = 0; column < 5; ++column) line.line.push_back({column, row});
  return line;
}

// Pays of the tests' own, whatever the example machine is tuned to: three of a
// kind pay 5 line bets for Symbol_4, 30/40/50 for Symbol_11/12/13, 10 for the
// rest; nothing pays for fewer than three.
inline void FixedPays(CSMachineData& d) {
  for (CSSymbolData& data : d.data) {
    float p = 10;
    if (data.type == CSSymbolType::Symbol_4) p = 5;
    if (data.type == CSSymbolType::Symbol_11) p = 30;
    if (data.type == CSSymbolType::Symbol_12) p = 40;
    if (data.type == CSSymbolType::Symbol_13) p = 50;
    data.rule.reward = {0, 0, p, 2 * p, 5 * p};
    if (data.type == CSSymbolType::SymbolScatter) data.rule.reward = {};
  }
}

// The middle, top and bottom rows; at a total bet of 30 the line bet is 10.
inline MachineOptions RowLines(float coins = 10000) {
  MachineOptions o;
  o.coins = coins;
  o.minBet = 30;
  o.lines = {RowLine(1, 1), RowLine(2, 2), RowLine(3, 0)};
  o.design = FixedPays;
  return o;
}

inline const Grid kLose = Rows("4 5 6 7 8", "5 6 7 8 9", "6 7 8 9 10");
// The middle row: three red sevens, 50 line bets.
inline const Grid kOneLine = Rows("4 5 6 7 8", "13 13 13 4 5", "6 7 8 9 10");
// 40 + 50 + 30 line bets.
inline const Grid kThreeLines = Rows("12 12 12 4 5", "13 13 13 4 5", "11 11 11 4 5");

}  // namespace slots
