#pragma once
// The graves bonus as the par sheet and the simulator see it: the picks drawn from
// the round's source, the prize they make (coins, free spins, the free game's
// multiplier) and the exact odds of every prize.
#include "machines/SpinRound.h"
#include "machines/zombieland/CSZLRules.h"

namespace slots {

// What a finished bonus hands the machine: its coins, its free spins and the
// multiplier the free game plays at. With `doubled`, after the win alert's double.
BonusPrize ZombielandPrize(CSZLBonusResult result, bool doubled);

BonusRule ZombielandBonusRule(CSZLBonusDesign design, bool doubled);

}  // namespace slots
