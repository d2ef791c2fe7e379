/*
 * Packs the graves bonus into three functions of a BonusRule: a fresh play, the exact odds and a
 * resumed play. All three turn scatters into picks through CSZLRules and end in ZombielandPrize,
 * so doubling applies to each alike.
 */
#include "machines/zombieland/CSZLBonusRule.h"

#include <map>
#include <memory>

namespace slots {

// Doubling comes before the multiplier's +1: multiplier 2, 8 spins and 500 coins become 4, 16 and
// 1000, and the free game plays at 5, not 6.
BonusPrize ZombielandPrize(CSZLBonusResult result, bool doubled) {
  if (doubled) {
    CSZLRules::DoubleEffect(result);
    result.coins *= 2;  // the alert doubles its own reward
  }
  return {result.freeSpins, static_cast<float>(result.coins),
          CSZLRules::FreeGameMultiplier(result)};
}

BonusRule ZombielandBonusRule(CSZLBonusDesign design, bool doubled) {
  // The lambdas outlive this call, so they share ownership of one read-only design.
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
  // The graves already picked keep what they showed; the rest are picked as usual.
  auto resumed = [shared, doubled](int32_t scatters, const std::vector<int32_t>& steps,
                                   RandomSource& source) {
    CSZLBonusResult result = CSZLRules::Start();
    const int32_t picks = CSZLRules::SettingsForScatter(scatters);
    int32_t taken = 0;
    // A step outside the reward range is skipped without using up a pick, so a fresh draw below
    // replaces it; steps beyond the pick count are ignored.
    for (const int32_t step : steps)
      if (taken < picks && step >= 0 && step < kZLRewardTypeCount) {
        CSZLRules::AddReward(result, static_cast<CSZLBGRewardTypes>(step));
        ++taken;
      }
    for (; taken < picks; ++taken) CSZLRules::AddReward(result, CSZLRules::Pick(*shared, source));
    return ZombielandPrize(result, doubled);
  };
  BonusRule rule(std::move(play), std::move(odds));
  rule.ResumedBy(std::move(resumed));
  return rule;
}

}  // namespace slots
