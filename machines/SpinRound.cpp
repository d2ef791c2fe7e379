#include "machines/SpinRound.h"

#include "engine/CSFindMatchManager.h"
#include "machines/CSFreeGameMultiplier.h"
#include "machines/classic_seven/CSCSRules.h"
#include "machines/zombieland/CSZLBonusRule.h"
#include "platform/Log.h"

namespace slots {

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

BonusRule BonusRuleFor(std::string_view machine, bool doubled) {
  if (machine == "classic_seven") return doubled ? ClassicSevenDoubledBonus : ClassicSevenBonus;
  return [](int32_t) { return BonusPrize{}; };
}

BonusRule BonusRuleFor(const CSMachineData& machine, bool doubled, std::string* error) {
  if (machine.name == "zombieland") {
    const CSZLBonusDesignLoad load =
        CSZLRules::ParseDesign(machine.machine, machine.lines.size(), machine.name + ".json");
    if (!load) {
      Debug::LogError(load.error);
      if (error) *error = load.error;
      return {};
    }
    return ZombielandBonusRule(*load.design, doubled);
  }
  return BonusRuleFor(machine.name, doubled);
}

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

float SpinRound::Spin(RandomSource& source, bool freeGame, int32_t& scatters) {
  _grid.Spin(_reels, source);
  const auto paylines = CSFindMatchManager::GetPayLines(_machine.lines, _grid.Lookup(), freeGame);
  scatters = 0;
  if (!paylines.empty() && paylines.front()->type == CSSymbolType::SymbolScatter)
    scatters = paylines.front()->count();
  return paylines.empty() ? 0.0f : CSFindMatchManager::WinAmountForPaylines(paylines, _lineBet);
}

RoundResult SpinRound::Play(RandomSource& source) {
  RoundResult round;
  round.lineWin = Spin(source, false, round.scatters);
  if (round.scatters == 0) return round;
  round.prize = _rule(round.scatters, source);
  int32_t none = 0;
  for (int32_t left = round.prize.freeSpins; left > 0; --left) {
    round.freeGameWin += CSMultipliedWin(Spin(source, true, none), round.prize.multiplier);
    ++round.freeSpinsPlayed;
  }
  return round;
}

}  // namespace slots
