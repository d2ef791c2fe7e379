/*
 * Prepares the lookups a simulated round reads, plays its free spins and checks the result against
 * SpinRound. The constructor turns each pay line into cell numbers and asks the match finder once
 * per scatter count; Play and Spin in the header read these tables and call PlayBonus when the
 * scatter record is not zero. Cell kinds stay in the object between spins, so a blank draw can
 * show a symbol from an earlier spin.
 */
#include "machines/math/CSFastRound.h"

#include <cstdio>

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

std::string Describe(const RoundResult& r) {
  char text[200];
  std::snprintf(text, sizeof text,
                "line win %.9g, scatters %d, prize %d/%.9g/x%d, free game %.9g over %d spins",
                r.lineWin, r.scatters, r.prize.freeSpins, r.prize.coins, r.prize.multiplier,
                r.freeGameWin, r.freeSpinsPlayed);
  return text;
}

}  // namespace

// Members are set up in declaration order: _reference has to stay first, since the reels and the
// line bet are read from it.
CSFastRound::CSFastRound(const CSMachineData& machine, int32_t totalBet, BonusRule rule)
    : _reference(machine, totalBet, std::move(rule)),
      _table(machine),
      _reels(_reference.reels()),
      _lineBet(_reference.lineBet()) {
  for (const CSLine& line : machine.lines) {
    std::vector<uint8_t> cells;
    for (const CSCell& c : line.line) {
      // The match finder's lookup gives nothing off the visible grid, which ends a line.
      if (!OnVisibleGrid(c)) break;
      // Column 2, row 1 becomes cell 7.
      cells.push_back(static_cast<uint8_t>(c.column * kGridRows + c.row));
    }
    _lines.push_back(std::move(cells));
  }
  // What the match finder makes of n scatters on the grid.
  for (int n = 0; n <= kCells; ++n) {
    CSGrid grid(machine);
    // With n = 4 the scatters fill column 0 and row 0 of column 1; Play looks up by count alone,
    // so placement must not matter.
    for (int i = 0; i < kCells; ++i)
      grid.SetType({i / kGridRows, i % kGridRows},
                   i < n ? CSSymbolType::SymbolScatter : CSSymbolType::SymbolWild);
    BasicScatterPlayLine<CSGridSymbol> record;
    const bool found = CSFindMatchManager::FillScatter(grid.Lookup(), record);
    _scatterRecord[static_cast<size_t>(n)] = found ? record.count() : 0;
  }
}

void CSFastRound::PlayBonus(RandomSource& source, RoundResult& round) {
  round.prize = _reference.rule()(round.scatters);
  int32_t scatters = 0;
  for (int32_t left = round.prize.freeSpins; left > 0; --left) {
    // Free spins are evaluated without scatters: their count is ignored.
    round.freeGameWin += CSMultipliedWin(Spin(source, scatters), round.prize.multiplier);
    ++round.freeSpinsPlayed;
  }
}

// The tabulated round goes first, because its recorded draws are the script for the second one.
std::string CSFastRound::Check(RandomSource& source, RoundResult* played) {
  RecordingSource recording(source);
  const RoundResult fast = Play(recording);
  if (played) *played = fast;
  ScriptedRandom replay(recording.values);
  const RoundResult screen = _reference.Play(replay);
  if (fast == screen) return {};
  return "tabulated round: " + Describe(fast) + "; machine screen's round: " + Describe(screen);
}

}  // namespace slots::math
