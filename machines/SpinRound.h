#pragma once
// One paid spin of a machine with everything it brings, played headless with the
// game's own draws, evaluation and bonus rules: the line win at the line bet, and,
// when the scatters start the machine's bonus, its coins and the free spins with
// their multiplier, each free spin evaluated without scatters. What the par sheet
// computes exactly and the simulator plays.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Result.h"
#include "engine/CSGrid.h"
#include "engine/CSMachineData.h"
#include "engine/CSReelRandom.h"
#include "platform/Random.h"

namespace slots {

// What a scatter bonus wins.
struct BonusPrize {
  int32_t freeSpins = 0;
  float coins = 0.0f;
  int32_t multiplier = 0;
  bool expandWild = false;  // the free spins' wilds grow over their reels
};

// Each prize a bonus can end with and its chance; the chances add up to 1.
using BonusOdds = std::vector<std::pair<double, BonusPrize>>;

// What the par sheet needs of a bonus's prize, over its odds: the coins' first two
// moments and, apart for free games without and with the expanding wild, the
// moments of the free spins f, the coins c and g, the factor a free spin's win
// counts (CSMultipliedWin(1, multiplier)). A bonus game with too many ends to list
// gives these directly.
struct BonusMoments {
  struct FreeGame {
    double chance = 0, gf = 0, g2f = 0, g2f2 = 0, cgf = 0;
  };
  double coins = 0, coins2 = 0;
  FreeGame plain, wild;

  void Add(double chance, const BonusPrize& prize);
};

// The machine's bonus for a scatter count (3 or more: fewer never start a bonus):
// a fixed prize, or a bonus game whose picks draw from the round's own source
// (after the paid spin, before the free spins), given with the exact odds of its
// prizes for the par sheet.
class BonusRule {
 public:
  using Fixed = std::function<BonusPrize(int32_t scatterCount)>;
  using Played = std::function<BonusPrize(int32_t scatterCount, RandomSource& source)>;
  using Odds = std::function<BonusOdds(int32_t scatterCount)>;
  using Moments = std::function<BonusMoments(int32_t scatterCount)>;
  // The same bonus game resumed after the steps the player has seen (a mill's
  // stops, the graves' picks); the rest drawn from `source`.
  using Resumed = std::function<BonusPrize(int32_t scatterCount, const std::vector<int32_t>& steps,
                                           RandomSource& source)>;

  BonusRule() = default;  // no bonus: the scatters win nothing
  template <class F>
  requires std::is_invocable_r_v<BonusPrize, const F&, int32_t> BonusRule(F fixed)
      : _fixed(std::move(fixed)) {}
  BonusRule(Played play, Odds odds) : _played(std::move(play)), _odds(std::move(odds)) {}
  static BonusRule WithMoments(Played play, Moments moments) {
    BonusRule r;
    r._played = std::move(play);
    r._moments = std::move(moments);
    return r;
  }

  BonusPrize operator()(int32_t scatterCount, RandomSource& source) const {
    if (_fixed) return _fixed(scatterCount);
    return _played ? _played(scatterCount, source) : BonusPrize{};
  }
  BonusPrize Resume(int32_t scatterCount, const std::vector<int32_t>& steps,
                    RandomSource& source) const {
    if (_resumed && !steps.empty()) return _resumed(scatterCount, steps, source);
    return (*this)(scatterCount, source);
  }
  BonusRule& ResumedBy(Resumed resumed) {
    _resumed = std::move(resumed);
    return *this;
  }
  BonusOdds OddsFor(int32_t scatterCount) const {
    if (_fixed) return {{1.0, _fixed(scatterCount)}};
    return _odds ? _odds(scatterCount) : BonusOdds{{1.0, BonusPrize{}}};
  }
  BonusMoments MomentsFor(int32_t scatterCount) const {
    if (_moments) return _moments(scatterCount);
    BonusMoments m;
    for (const auto& [chance, prize] : OddsFor(scatterCount)) m.Add(chance, prize);
    return m;
  }

 private:
  Fixed _fixed;
  Played _played;
  Odds _odds;
  Moments _moments;
  Resumed _resumed;
};

// The bonus of a machine of the catalog (machines/MachineCatalog.h), from its design
// data. With `doubled`, the prize after the win alert's double effect. An unknown
// machine or broken data is an error, logged as well.
Result<BonusRule> BonusRuleFor(const CSMachineData& machine, bool doubled = false);
// Classic Seven's scatter prize, and the same after the double effect.
BonusPrize ClassicSevenBonus(int32_t scatterCount);
BonusPrize ClassicSevenDoubledBonus(int32_t scatterCount);

inline bool operator==(const BonusPrize& a, const BonusPrize& b) {
  return a.freeSpins == b.freeSpins && a.coins == b.coins && a.multiplier == b.multiplier &&
         a.expandWild == b.expandWild;
}

struct RoundResult {
  float lineWin = 0.0f;  // coins the paid spin's lines won
  int32_t scatters = 0;  // scatters of the scatter record (0 when there is none)
  BonusPrize prize;      // zero without a bonus
  float freeGameWin = 0.0f;
  int32_t freeSpinsPlayed = 0;

  bool bonus() const { return scatters > 0; }
  float total() const { return lineWin + prize.coins + freeGameWin; }
  bool operator==(const RoundResult&) const = default;
};

// The round as the machine screen plays it: the reels' draws into a grid, the match
// finder's winning records and their pay at the line bet, the bonus hook, and the
// free game's win as the multiplier free-game panel adds it up.
class SpinRound {
 public:
  SpinRound(const CSMachineData& machine, int32_t totalBet, BonusRule rule);

  RoundResult Play(RandomSource& source);
  // The same with the paid spin's columns that were already shown kept as they were
  // (an empty column is drawn): a spin interrupted while its reels turned.
  RoundResult Play(RandomSource& source, const std::array<std::vector<int32_t>, 5>& shown);
  // What the rest of a round brings from its bonus on: the prize for the scatters,
  // then the free spins.
  BonusPrize PlayBonus(int32_t scatters, RandomSource& source) const {
    return _rule(scatters, source);
  }
  // The same after the bonus game's steps already taken.
  BonusPrize ResumeBonus(int32_t scatters, const std::vector<int32_t>& steps,
                         RandomSource& source) const {
    return _rule.Resume(scatters, steps, source);
  }
  // The win of `spins` free spins at `multiplier` (their wilds grown with
  // `expandWild`), as the free-game panel adds it up.
  float PlayFreeSpins(RandomSource& source, int32_t spins, int32_t multiplier,
                      bool expandWild = false);
  // The win of the free spin under way, the columns already shown kept.
  float PlayFreeSpin(RandomSource& source, int32_t multiplier, bool expandWild,
                     const std::array<std::vector<int32_t>, 5>& shown);

  int32_t totalBet() const { return _totalBet; }
  // Total bet / number of lines, remainder dropped, as the reels controller pays.
  float lineBet() const { return _lineBet; }
  const std::vector<CSReelRandom>& reels() const { return _reels; }
  const CSMachineData& machine() const { return _machine; }
  const BonusRule& rule() const { return _rule; }

 private:
  // One spin's line win; the scatter count when the record is there (never in free spins).
  // With `expand`, the expanding wild grows before the evaluation; `shown` keeps the
  // columns already shown.
  float Spin(RandomSource& source, bool freeGame, int32_t& scatters, bool expand = false,
             const std::array<std::vector<int32_t>, 5>* shown = nullptr);
  RoundResult Finish(RoundResult round, RandomSource& source);

  const CSMachineData& _machine;
  int32_t _totalBet;
  float _lineBet;
  BonusRule _rule;
  std::vector<CSReelRandom> _reels;
  CSGrid _grid;
};

}  // namespace slots
