#pragma once
// Plays many rounds of a machine (FastRound) on several threads and sums what
// they paid. Rounds are dealt out in fixed chunks, each with its own seeded source,
// so a run gives the same figures whatever the number of threads.
#include <cstdint>
#include <string>

#include "core/Result.h"
#include "engine/CSMachineData.h"
#include "machines/SpinRound.h"

namespace slots::math {

struct SimulationSums {
  uint64_t rounds = 0;
  uint64_t freeSpins = 0;  // free spins played
  uint64_t hits = 0;       // rounds whose lines paid or whose bonus started
  uint64_t lineHits = 0;
  uint64_t bonuses = 0;
  uint64_t checked = 0;  // rounds also played through the machine screen's evaluation
  // Returns in total bets: the whole round, and its three parts.
  double total = 0, total2 = 0, total3 = 0, total4 = 0;
  double base = 0, base2 = 0;
  double scatter = 0, scatter2 = 0;
  double freeGame = 0, freeGame2 = 0;
  double largestLineWin = 0;  // coins
  double largestRound = 0;    // coins

  void Add(const SimulationSums& o);
};

struct SimulationOptions {
  uint64_t spins = 1000000;  // paid spins (rounds)
  int threads = 1;
  uint64_t seed = 1;
  int32_t totalBet = 0;
  // One round in this many is played both ways and must agree; 0: none.
  uint64_t checkEvery = 1000;
};

struct Simulation {
  SimulationSums sums;
  double seconds = 0;
};
// Fails on a round on which the two evaluations disagreed.
using SimulationResult = Result<Simulation>;

SimulationResult Simulate(const CSMachineData& machine, const BonusRule& rule,
                          const SimulationOptions& options);

// A mean and its 99% interval.
struct Estimate {
  double value = 0, low = 0, high = 0;
  bool Contains(double x) const { return low <= x && x <= high; }
};
inline constexpr double kZ99 = 2.5758293035489004;
Estimate MeanOf(double sum, double sumSquares, uint64_t n);
Estimate ShareOf(uint64_t count, uint64_t n);
// The standard deviation, from the first four raw moments' sums.
Estimate DeviationOf(const SimulationSums& s);

}  // namespace slots::math
