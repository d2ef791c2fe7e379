#include "machines/lucky_farm/CSLFBonusRule.h"

#include <map>
#include <memory>
#include <mutex>

namespace slots {

BonusPrize LuckyFarmPrize(CSLFBonusCounters counters, bool doubled) {
  if (doubled) {
    CSLFRules::DoubleEffect(counters);
    counters.coins *= 2;  // the alert doubles its own reward
  }
  return {counters.freeSpins, static_cast<float>(counters.coins), counters.multiplier,
          counters.expandWild};
}

BonusMoments LuckyFarmMoments(const CSLFMillMoments& mill, bool doubled) {
  // The multiplier starts at 1 and only grows, so a free spin's win counts m times
  // (CSMultipliedWin(1, m) = m from 1 on); the double effect doubles c, f and m.
  const double k = doubled ? 2.0 : 1.0;
  BonusMoments out;
  for (bool wild : {false, true}) {
    BonusMoments::FreeGame& part = wild ? out.wild : out.plain;
    part.chance = mill.Get(wild, 0, 0, 0);
    part.gf = k * k * mill.Get(wild, 0, 1, 1);
    part.g2f = k * k * k * mill.Get(wild, 0, 1, 2);
    part.g2f2 = k * k * k * k * mill.Get(wild, 0, 2, 2);
    part.cgf = k * k * k * mill.Get(wild, 1, 1, 1);
    out.coins += k * mill.Get(wild, 1, 0, 0);
    out.coins2 += k * k * mill.Get(wild, 2, 0, 0);
  }
  return out;
}

BonusRule LuckyFarmBonusRule(CSLFMillDesign mill, bool doubled) {
  struct Shared {
    CSLFMillDesign mill;
    std::mutex lock;
    std::map<int32_t, BonusMoments> moments;  // by what the scatters grant: asked often
  };
  auto shared = std::make_shared<Shared>();
  shared->mill = std::move(mill);
  auto play = [shared, doubled](int32_t scatters, RandomSource& source) {
    return LuckyFarmPrize(
        CSLFRules::Play(shared->mill, CSLFRules::SettingsForScatter(scatters), source), doubled);
  };
  auto moments = [shared, doubled](int32_t scatters) {
    const CSLFBonusGameSettings settings = CSLFRules::SettingsForScatter(scatters);
    std::lock_guard<std::mutex> hold(shared->lock);
    auto [it, fresh] = shared->moments.try_emplace(settings.spins * 1000 + settings.arrows * 100 +
                                                   settings.freeSpins);
    if (fresh) it->second = LuckyFarmMoments(CSLFRules::Moments(shared->mill, settings), doubled);
    return it->second;
  };
  // The mill's turns already taken stop where they stopped; the rest are drawn.
  auto resumed = [shared, doubled](int32_t scatters, const std::vector<int32_t>& steps,
                                   RandomSource& source) {
    const CSLFMillDesign& mill = shared->mill;
    const auto n = static_cast<int32_t>(mill.slots.size());
    CSLFBonusCounters counters;
    CSLFRules::Open(counters, CSLFRules::SettingsForScatter(scatters));
    for (const int32_t stop : steps)
      if (counters.millSpins > 0 && stop >= 0 && stop < n) CSLFRules::Turn(counters, mill, stop);
    while (counters.millSpins > 0 && n > 0) CSLFRules::Turn(counters, mill, source.Range(0, n));
    return LuckyFarmPrize(counters, doubled);
  };
  BonusRule rule = BonusRule::WithMoments(std::move(play), std::move(moments));
  rule.ResumedBy(std::move(resumed));
  return rule;
}

}  // namespace slots
