#pragma once
// Exact figures of a machine from its design data and its rules: every visible cell
// is an independent weighted draw of its reel, so a line's expected pay is a sum over
// the kinds of its cells, pairs of lines give the second moment, and a walk over the
// cells that carries the joint state of every line's run gives the hit frequency and
// the largest win. The player's choices (the double effect after an advertisement,
// the card gamble) are left out of the return; the double effect is shown apart.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Result.h"
#include "engine/CSMachineData.h"
#include "machines/SpinRound.h"

namespace slots::math {

struct ParStep {
  int32_t step = 0;
  int32_t totalBet = 0;
  float lineBet = 0.0f;
  // Shares of the total bet returned, per paid spin.
  double baseReturn = 0;      // the paid spin's lines
  double scatterReturn = 0;   // the scatter prize's fixed coins
  double freeSpinReturn = 0;  // the free spins, multiplier applied
  double totalReturn = 0;
  double doubledReturn = 0;  // total with every bonus doubled by the double effect
  // Standard deviation of one paid spin's whole return (bonus included) and of its
  // line win alone, in total bets.
  double volatility = 0;
  double baseVolatility = 0;
  double largestWin = 0;  // coins of the largest line win of one spin
};

struct ParSheet {
  std::string machine;
  int32_t lines = 0;
  double linePays = 0;        // expected line pay of one spin, in line bets
  double linePaysSquare = 0;  // its second moment
  // The same for a free spin with the expanding wild on; 0 when no bonus switches it on.
  double linePaysExpanded = 0;
  double linePaysExpandedSquare = 0;
  double lineHit = 0;                      // a spin's lines pay something
  double hit = 0;                          // the lines pay or the bonus starts
  double bonus = 0;                        // the scatter bonus starts
  std::vector<double> scatterCounts;       // chance of n scatters on the grid, n = 0..15
  std::vector<int32_t> scatterRecord;      // n scatters -> the count the bonus gets, 0: none
  std::vector<double> linePaysByScatters;  // E[line pay; n scatters], in line bets
  double largestPays = 0;                  // the largest line pay of one spin, in line bets
  double largestChance = 0;                // its chance
  double gambleDeal = 0;                   // expected stake multiple after one gamble deal
  std::vector<ParStep> steps;
};

// Fails saying why the exact figures cannot be made.
using ParResult = Result<ParSheet>;

// Every bet step 1..MaxStep() of MinBet() (the design data's defaults when they are not set).
ParResult ComputeParSheet(const CSMachineData& machine, const BonusRule& rule,
                          const BonusRule& doubledRule);

// The figures of one step, from the machine-wide ones.
ParStep ComputeStep(const ParSheet& sheet, int32_t step, int32_t totalBet, const BonusRule& rule,
                    const BonusRule& doubledRule);

// Expected stake multiple of one deal of the card gamble: the picked card is any of
// the 52 alike, whichever the player turns.
double GambleDealExpectation();

}  // namespace slots::math
