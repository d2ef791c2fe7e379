#pragma once
// The mill bonus as the par sheet and the simulator see it: the mill's turns drawn
// from the round's source, the prize they make (coins, free spins, the free game's
// multiplier, the expanding wild) and the exact odds of every prize.
#include "machines/SpinRound.h"
#include "machines/lucky_farm/CSLFRules.h"

namespace slots {

// What a finished mill game hands the machine. With `doubled`, after the win
// alert's double effect.
BonusPrize LuckyFarmPrize(CSLFBonusCounters counters, bool doubled);

// The par sheet's moments of the prize, from the mill game's own.
BonusMoments LuckyFarmMoments(const CSLFMillMoments& mill, bool doubled);

BonusRule LuckyFarmBonusRule(CSLFMillDesign mill, bool doubled);

}  // namespace slots
