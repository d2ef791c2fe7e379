/*
 * Wraps the graves rules as a BonusRule of two functions, one playing a bonus from a random source
 * and one listing its odds. Both turn scatters into picks and results into prizes the same way, so
 * played rounds and exact odds describe the same bonus.
 */
#include "machines/zombieland/CSZLBonusRule.h"

#include <map>
#include <memory>

namespace slots {

BonusPrize ZombielandPrize(CSZLBonusResult result, bool doubled) {
  if (doubled) {
    CSZLRules::DoubleEffect(result);
    result.coins *= 2;  // the alert doubles its own reward
  }
  return {result.freeSpins, static_cast<float>(result.coins),
          CSZLRules::FreeGameMultiplier(result)};
}

BonusRule ZombielandBonusRule(CSZLBonusDesign design, bool doubled) {
  // Both functions hold the one constant design, which lives as long as either does.
  const auto shared = std::make_shared<const CSZLBonusDesign>(std::move(design));
  auto play = [shared, doubled](int32_t scatters, RandomSource& source) {
    return ZombielandPrize(
        CSZLRules::Play(*shared, CSZLRules::SettingsForScatter(scatters), source), doubled);
  };
  auto odds = [shared, doubled](int32_t scatters) {
    BonusOdds out;
    for (const auto& [p, result] :
         CSZLRules::Odds(*shared, CSZLRules::SettingsForScatter(scatters)))
      out.emplace_back(p, ZombielandPrize(result, doubled));
    return out;
  };
  return BonusRule(std::move(play), std::move(odds));
}

}  // namespace slots
