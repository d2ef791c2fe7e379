#pragma once
// Lucky Farm's bonus rules: what three or more scatters start, the mill's reward
// slots (design data), which slots a turn of the mill pays and what each reward
// adds to the bonus game. The bonus game's components, the par sheet and the
// simulator all ask here.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Result.h"

namespace slots {

struct CSMachineData;
class RandomSource;

// The kinds of reward on the mill's slots, by the number a slot stores.
enum class CSLFBGRewardTypes : int32_t {
  Coins_500 = 0,
  Coins_1000 = 1,
  Coins_2000 = 2,
  Coins_3000 = 3,
  FreeSpins_2 = 4,
  FreeSpins_5 = 5,
  FreeSpins_10 = 6,
  Multiplier_1 = 7,
  Multiplier_2 = 8,
  MillSpins_1 = 9,
  MillArrow_1 = 10,
  ExpandWild = 11,
};
inline constexpr int32_t kLFRewardTypeCount = 12;

// "Coins_500"; empty for a number outside the enumeration.
std::string_view ToString(CSLFBGRewardTypes type);

// The starting resources of a mill bonus game: a value, copied.
struct CSLFBonusGameSettings {
  int32_t spins = 0;      // mill spins
  int32_t arrows = 0;     // extra arrows beyond the first
  int32_t freeSpins = 0;  // before any mill reward

  CSLFBonusGameSettings() = default;
  CSLFBonusGameSettings(int32_t spins, int32_t arrows, int32_t freeSpins)
      : spins(spins), arrows(arrows), freeSpins(freeSpins) {}
  static CSLFBonusGameSettings Zero() { return {}; }
  bool operator==(const CSLFBonusGameSettings&) const = default;
};

// What one reward adds to the bonus game's counters.
struct CSLFRewardEffect {
  int32_t coins = 0;
  int32_t freeSpins = 0;
  int32_t multiplier = 0;
  int32_t millSpins = 0;
  int32_t arrows = 0;
  bool expandWild = false;
};

// The mill as designed: its arrows (three slots apart, the first over the drawn
// slot) and its reward slots in order around it. From the machine's design data:
//   "machine": {"mill": {"arrows": 4, "slots": ["Coins_500", "FreeSpins_2", ...]}}
struct CSLFMillDesign {
  int32_t arrows = 1;
  std::vector<CSLFBGRewardTypes> slots;
};

// "lucky_farm.json: machine.mill.slots: ..." when the design data is broken.
using CSLFMillLoad = Result<CSLFMillDesign>;

// The bonus game's counters, as the bonus game screen holds them.
struct CSLFBonusCounters {
  int32_t coins = 0;
  int32_t multiplier = 1;  // starts at 1: one Multiplier_2 makes it 3
  int32_t freeSpins = 0;
  int32_t millSpins = 0;
  int32_t millArrows = 0;  // extra arrows, at most kMaxExtraArrows
  bool expandWild = false;
  auto operator<=>(const CSLFBonusCounters&) const = default;
};

// Every way a mill game can end, with its chance.
struct CSLFMillOdds {
  std::vector<std::pair<double, CSLFBonusCounters>> ends;
  double unfinished = 0;  // the chance of games still turning when the count stopped
};

// The moments of a mill game's end, E[c^a f^b m^d] for the coins c, the free
// spins f and the multiplier m, each power 0 to 2, apart by the expanding wild.
struct CSLFMillMoments {
  std::array<std::array<double, 27>, 2> byWild{};  // [expandWild][a * 9 + b * 3 + d]
  double unfinished = 0;

  double Get(bool wild, int a, int b, int d) const {
    return byWild[wild ? 1 : 0][static_cast<size_t>(a * 9 + b * 3 + d)];
  }
};

struct CSLFRules {
  static constexpr int32_t kMaxExtraArrows = 3;
  static constexpr int32_t kArrowSpacing = 3;  // slots between two arrows

  // Six or more scatters count as five; fewer than three start nothing (Zero).
  static CSLFBonusGameSettings SettingsForScatter(int32_t count);

  static CSLFRewardEffect EffectOf(CSLFBGRewardTypes type);

  // The slots a turn pays, in order, when the mill stops with `stop` under the
  // first arrow and `shown` of the mill's `total` arrows are shown: arrow i pays
  // slot stop + 3i (round the mill); a MillArrow_1 brings the next arrow into
  // this very turn, up to `total`.
  static std::vector<int32_t> PaidSlots(const std::vector<CSLFBGRewardTypes>& slots, int32_t stop,
                                        int32_t shown, int32_t total);

  // The bonus game opened with `settings`: mill spins, extra arrows, free spins
  // and the multiplier at 1. Coins and the expanding wild carry over (a collect
  // resets them, so a fresh game starts them at 0 and off).
  static void Open(CSLFBonusCounters& counters, const CSLFBonusGameSettings& settings);
  // One reward, as the bonus game applies it at the end of a turn.
  static void Apply(CSLFBonusCounters& counters, CSLFBGRewardTypes type);
  static int32_t ExtraArrows(int32_t value);  // capped at kMaxExtraArrows
  // The mill's visible arrow index for `extra` arrows on a mill of `total`.
  static int32_t MillCount(int32_t extra, int32_t total);

  // One turn from the drawn slot: a mill spin used, the slots under the shown
  // arrows paid in order.
  static void Turn(CSLFBonusCounters& counters, const CSLFMillDesign& mill, int32_t stop);
  // A whole mill game from its opening, each turn's slot drawn from `source` as
  // the mill draws it.
  static CSLFBonusCounters Play(const CSLFMillDesign& mill, const CSLFBonusGameSettings& settings,
                                RandomSource& source);
  // The exact chance of every end of a mill game opened with `settings`, turn by
  // turn over every slot. Mill spins won can make a game go on and on: the count
  // stops once the games still turning weigh under `tail` (or after `maxTurns`).
  static CSLFMillOdds Odds(const CSLFMillDesign& mill, const CSLFBonusGameSettings& settings,
                           double tail = 1e-16, int32_t maxTurns = 100000);
  // The same game's moments, without listing its ends: coins, free spins and
  // multiplier only ever add what a turn pays, so a turn from (mill spins, extra
  // arrows, expanding wild) moves every moment by the binomial expansion of what
  // it adds, and the chain runs over those few states alone.
  static CSLFMillMoments Moments(const CSLFMillDesign& mill, const CSLFBonusGameSettings& settings,
                                 double tail = 1e-16, int32_t maxTurns = 100000);

  // The win alert's double effect on the counters: twice the free spins and
  // twice the multiplier; the expanding wild stays. The alert doubles its coins.
  static void DoubleEffect(CSLFBonusCounters& counters);

  // The mill of the design data, checked: at least one arrow, three slots per
  // arrow, every slot a known reward.
  static CSLFMillLoad ReadMill(const CSMachineData& machine);
  static CSLFMillLoad ReadMill(const nlohmann::json& machine, std::string_view fileName);
};

}  // namespace slots
