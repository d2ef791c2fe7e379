/*
 * Plays a machine's rounds on a pool of workers and turns the summed returns into estimates with
 * 99% intervals. Workers draw chunk numbers from one shared atomic counter, play each chunk with a
 * FastRound of their own, and store its sums in that chunk's slot. After the workers are joined,
 * the slots are added into one total. MeanOf, ShareOf and DeviationOf then need just those sums,
 * not the single rounds.
 */
#include "machines/math/Simulation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "machines/math/FastRound.h"

namespace slots::math {
namespace {

// Rounds per chunk: at least this many, and never more than kMaxChunks chunks.
constexpr uint64_t kChunk = 1 << 16;
constexpr uint64_t kMaxChunks = 1 << 16;

// One splitmix64 step: it spreads neighbouring inputs such as chunks 0, 1, 2 into unlike seeds.
// The unsigned arithmetic wraps on purpose.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

void SimulationSums::Add(const SimulationSums& o) {
  rounds += o.rounds;
  freeSpins += o.freeSpins;
  hits += o.hits;
  lineHits += o.lineHits;
  bonuses += o.bonuses;
  checked += o.checked;
  total += o.total;
  total2 += o.total2;
  total3 += o.total3;
  total4 += o.total4;
  base += o.base;
  base2 += o.base2;
  scatter += o.scatter;
  scatter2 += o.scatter2;
  freeGame += o.freeGame;
  freeGame2 += o.freeGame2;
  largestLineWin = std::max(largestLineWin, o.largestLineWin);
  largestRound = std::max(largestRound, o.largestRound);
}

SimulationResult Simulate(const CSMachineData& machine, const BonusRule& rule,
                          const SimulationOptions& options) {
  Simulation result;
  std::string error;
  // 1,000,000 spins give 16 chunks: 15 of 65,536 rounds and a last one of 16,960. Beyond 2^32
  // spins the chunks grow instead, which bounds the size of perChunk.
  const uint64_t chunkSize = std::max(kChunk, (options.spins + kMaxChunks - 1) / kMaxChunks);
  const uint64_t chunks = (options.spins + chunkSize - 1) / chunkSize;
  std::vector<SimulationSums> perChunk(chunks);
  std::atomic<uint64_t> nextChunk{0};
  std::mutex failure;
  const double perBet = options.totalBet > 0 ? 1.0 / options.totalBet : 0.0;

  // A setup error is reported here, before a thread starts; the workers don't look at error() of
  // their own rounds.
  if (const FastRound probe(machine, options.totalBet, rule); !probe.error().empty()) {
    return SimulationResult::Failure(machine.name + ": " + probe.error());
  }
  const auto work = [&] {
    FastRound round(machine, options.totalBet, rule);
    while (true) {
      const uint64_t chunk = nextChunk.fetch_add(1);
      if (chunk >= chunks) return;
      // Seeded by the chunk number, not the thread, so it doesn't matter which worker takes the
      // chunk.
      SeededRandom source(Mix(options.seed ^ Mix(chunk)));
      const uint64_t count = std::min(chunkSize, options.spins - chunk * chunkSize);
      SimulationSums s;
      // The first round of this chunk whose number is a multiple of checkEvery.
      const uint64_t first = chunk * chunkSize;
      // An offset within the chunk: with checkEvery 1000, chunk 1 starts at round 65,536, so its
      // first check is round 66,000, offset 464. With checks off it is count, which i never
      // reaches.
      uint64_t nextCheck =
          options.checkEvery == 0
              ? count
              : (first + options.checkEvery - 1) / options.checkEvery * options.checkEvery - first;
      for (uint64_t i = 0; i < count; ++i) {
        RoundResult r;
        if (i == nextCheck) {
          nextCheck += options.checkEvery;
          if (std::string why = round.Check(source, &r); !why.empty()) {
            std::lock_guard lock(failure);
            if (error.empty()) error = why;
            // Pushes the counter to the end, so the other workers stop once their current chunk is
            // done.
            nextChunk = chunks;
            return;
          }
          ++s.checked;
        } else {
          r = round.Play(source);
        }
        const bool bonus = r.bonus();
        // Summed whether the spin won or not: a spin that won nothing adds zeros, which
        // leaves every sum as it was, and a branch on winning would be guessed wrong
        // a third of the time.
        const double base = r.lineWin * perBet;
        double total = base;
        s.lineHits += r.lineWin > 0;
        s.hits += r.lineWin > 0 || bonus;
        s.base += base;
        s.base2 += base * base;
        s.largestLineWin = std::max(s.largestLineWin, static_cast<double>(r.lineWin));
        if (bonus) [[unlikely]] {
          const double scatter = r.prize.coins * perBet, freeGame = r.freeGameWin * perBet;
          total += scatter + freeGame;
          ++s.bonuses;
          s.scatter += scatter;
          s.scatter2 += scatter * scatter;
          s.freeGame += freeGame;
          s.freeGame2 += freeGame * freeGame;
          s.freeSpins += static_cast<uint64_t>(r.freeSpinsPlayed);
        }
        // The powers up to the fourth are kept because DeviationOf needs them for its interval.
        const double total2 = total * total;
        s.total += total;
        s.total2 += total2;
        s.total3 += total2 * total;
        s.total4 += total2 * total2;
        s.largestRound = std::max(s.largestRound, static_cast<double>(r.total()));
      }
      s.rounds = count;
      // Needs no lock: fetch_add gave this chunk to one worker, and the slots are read after the
      // joins.
      perChunk[chunk] = s;
    }
  };

  const auto start = std::chrono::steady_clock::now();
  const int threads = std::max(1, options.threads);
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread is a worker too.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Summed in chunk order, so the figures do not depend on the threads.
  if (!error.empty()) return SimulationResult::Failure(error);
  for (const SimulationSums& s : perChunk) result.sums.Add(s);
  return result;
}

// The interval is the mean plus or minus kZ99 standard errors. Sum 90 and squares 1000 over 100
// rounds give mean 0.9, variance 9.19 and a half width of about 0.78. Rounding can push a tiny
// variance below zero, hence the clamp before the root.
Estimate MeanOf(double sum, double sumSquares, uint64_t n) {
  if (n == 0) return {};
  const double m = sum / static_cast<double>(n);
  const double variance = std::max(0.0, sumSquares / static_cast<double>(n) - m * m);
  const double half = kZ99 * std::sqrt(variance / static_cast<double>(n));
  return {m, m - half, m + half};
}

// A yes-or-no count has variance p(1 - p), so no sum of squares is needed.
Estimate ShareOf(uint64_t count, uint64_t n) {
  if (n == 0) return {};
  const double p = static_cast<double>(count) / static_cast<double>(n);
  const double half = kZ99 * std::sqrt(p * (1 - p) / static_cast<double>(n));
  return {p, p - half, p + half};
}

Estimate DeviationOf(const SimulationSums& s) {
  if (s.rounds < 2) return {};
  const double n = static_cast<double>(s.rounds);
  const double m1 = s.total / n, m2 = s.total2 / n, m3 = s.total3 / n, m4 = s.total4 / n;
  const double variance = std::max(0.0, m2 - m1 * m1);
  // The fourth central moment, expanded from the raw moments.
  const double central4 = m4 - 4 * m1 * m3 + 6 * m1 * m1 * m2 - 3 * m1 * m1 * m1 * m1;
  const double sd = std::sqrt(variance);
  // The sample variance's spread is (mu4 - sigma^4) / n; the deviation's is that over 2 sd.
  const double half =
      sd > 0 ? kZ99 * std::sqrt(std::max(0.0, central4 - variance * variance) / n) / (2 * sd) : 0;
  return {sd, sd - half, sd + half};
}

}  // namespace slots::math
