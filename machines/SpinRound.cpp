/*
 * Plays one paid spin and whatever bonus it brings, from a single random source. Both Play
 * overloads evaluate the paid spin through Spin, then pass the result to Finish, which asks the
 * bonus rule for a prize and plays its free spins. All spins share one grid and one set of reels,
 * and the draws come in a fixed order, so reordering steps changes the outcome for a given seed.
 */
#include "machines/SpinRound.h"

#include "engine/CSExpandWild.h"
#include "engine/CSFindMatchManager.h"
#include "machines/CSFreeGameMultiplier.h"
#include "machines/classic_seven/CSCSRules.h"

namespace slots {

// Each term is weighted by chance, so calls for all prizes of a bonus add up to expected values. A
// chance of 0.5 with 100 coins, 10 free spins and g = 2 adds 50 to coins, 5000 to coins2, 10 to
// gf, 20 to g2f, 200 to g2f2 and 1000 to cgf.
void BonusMoments::Add(double chance, const BonusPrize& prize) {
  const double c = prize.coins;
  const double f = prize.freeSpins;
  const double g = CSMultipliedWin(1.0, prize.multiplier);
  coins += chance * c;
  coins2 += chance * c * c;
  FreeGame& part = prize.expandWild ? wild : plain;
  part.chance += chance;
  part.gf += chance * g * f;
  part.g2f += chance * g * g * f;
  part.g2f2 += chance * g * g * f * f;
  part.cgf += chance * c * g * f;
}

BonusPrize ClassicSevenBonus(int32_t scatterCount) {
  const auto settings = CSCSRules::SettingsForScatter(scatterCount);
  return {settings->freeSpins, settings->coins, settings->multiplier};
}

BonusPrize ClassicSevenDoubledBonus(int32_t scatterCount) {
  const auto settings = CSCSRules::SettingsForScatter(scatterCount);
  CSCSRules::DoubleEffect(*settings);
  // The win alert pays twice its reward.
  return {settings->freeSpins, 2 * settings->coins, settings->multiplier};
}

// The machine is held by reference and must outlive the round. The line bet is an integer
// division: 50 over 20 lines gives 2, and 15 over 20 gives 0. A machine without lines gets 0
// instead of a division by zero.
SpinRound::SpinRound(const CSMachineData& machine, int32_t totalBet, BonusRule rule)
    : _machine(machine),
      _totalBet(totalBet),
      _lineBet(machine.lines.empty()
                   ? 0.0f
                   : static_cast<float>(totalBet / static_cast<int32_t>(machine.lines.size()))),
      _rule(std::move(rule)),
      _grid(machine) {
  for (int column = 0; column < kGridColumns; ++column)
    _reels.push_back(machine.ReelRandom(column));
}

float SpinRound::Spin(RandomSource& source, bool freeGame, int32_t& scatters, bool expand,
                      const std::array<std::vector<int32_t>, 5>* shown) {
  // The grid is drawn in full before shown columns overwrite it, so the draws taken here do not
  // depend on what was shown.
  _grid.Spin(_reels, source);
  if (shown)
    for (int column = 0; column < kGridColumns; ++column) {
      // Rows beyond the end of a shown column keep their drawn symbols.
      const auto& kinds = (*shown)[static_cast<size_t>(column)];
      for (int row = 0; row < kGridRows && row < static_cast<int>(kinds.size()); ++row)
        _grid.SetType({column, row}, static_cast<CSSymbolType>(kinds[static_cast<size_t>(row)]));
    }
  if (expand)
    for (int32_t column = 0; column < kGridColumns; ++column) {
      // A negative row means the column has no wild. Growing comes after the shown symbols are
      // placed, so their wilds count too, and before the paylines are read.
      const int32_t row = CSExpandWild::TopWildRow([&](int32_t r) {
        return _grid.At({column, r})->type;
      });
      if (row >= 0) _grid.SetReelWild(column, row);
    }
  const auto paylines = CSFindMatchManager::GetPayLines(_machine.lines, _grid.Lookup(), freeGame);
  scatters = 0;
  // Only the front record is checked for scatters.
  if (!paylines.empty() && paylines.front()->type == CSSymbolType::SymbolScatter)
    scatters = paylines.front()->count();
  return paylines.empty() ? 0.0f : CSFindMatchManager::WinAmountForPaylines(paylines, _lineBet);
}

RoundResult SpinRound::Play(RandomSource& source) {
  RoundResult round;
  round.lineWin = Spin(source, false, round.scatters);
  return Finish(round, source);
}

RoundResult SpinRound::Play(RandomSource& source,
                            const std::array<std::vector<int32_t>, 5>& shown) {
  RoundResult round;
  round.lineWin = Spin(source, false, round.scatters, false, &shown);
  return Finish(round, source);
}

RoundResult SpinRound::Finish(RoundResult round, RandomSource& source) {
  // Without scatters the rule is not asked, so nothing more is drawn.
  if (round.scatters == 0) return round;
  round.prize = _rule(round.scatters, source);
  round.freeGameWin =
      PlayFreeSpins(source, round.prize.freeSpins, round.prize.multiplier, round.prize.expandWild);
  round.freeSpinsPlayed = round.prize.freeSpins;
  return round;
}

float SpinRound::PlayFreeSpin(RandomSource& source, int32_t multiplier, bool expandWild,
                              const std::array<std::vector<int32_t>, 5>& shown) {
  int32_t none = 0;
  return CSMultipliedWin(Spin(source, true, none, expandWild, &shown), multiplier);
}

float SpinRound::PlayFreeSpins(RandomSource& source, int32_t spins, int32_t multiplier,
                               bool expandWild) {
  float win = 0;
  int32_t none = 0;
  // The multiplier applies to each spin's win before summing. Zero or fewer spins win 0 and draw
  // nothing.
  for (int32_t left = spins; left > 0; --left)
    win += CSMultipliedWin(Spin(source, true, none, expandWild), multiplier);
  return win;
}

}  // namespace slots
