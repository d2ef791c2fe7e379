#pragma once
// Zombieland's graves bonus as rules: how many graves the scatters open, what a
// pick draws and adds, what the double effect does. The bonus game's components,
// the par sheet and the simulator all ask here, so they cannot drift apart.
//
// The design data, under "machine" in assets/machines/zombieland.json:
//   "graves":      graves on the board (at least 5: five picks need them)
//   "hands":       [{"animationData": {"frames": [...], "duration": 0.6},
//                    "rewards": ["Coins_500", "FreeSpins_3", ...]}, ...]
//                  a pick raises one hand, each equally likely, holding one of its
//                  reward labels, each equally likely
//   "rewardLabels": {"Coins_500": "500", ...}  the text of every reward a hand holds
//   "lineFrames":  one sprite per pay line, in line-number order
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CSAnimationData.h"
#include "core/Result.h"
#include "machines/zombieland/CSZLBGRewardTypes.h"
#include "platform/Random.h"

namespace slots {

// The result of a graves bonus so far. `multiplier` counts the extra multiplier
// from 0: the free game plays at multiplier + 1.
struct CSZLBonusResult {
  int32_t multiplier = 0;
  int32_t freeSpins = 0;
  int32_t coins = 0;
  bool operator==(const CSZLBonusResult&) const = default;
  auto operator<=>(const CSZLBonusResult&) const = default;
};

struct CSZLHandDesign {
  CSAnimationData animationData;
  std::vector<CSZLBGRewardTypes> rewards;  // the reward-label templates it can hold
};

struct CSZLBonusDesign {
  int32_t graves = 0;
  std::vector<CSZLHandDesign> hands;
  std::array<std::string, kZLRewardTypeCount> labels;
  std::vector<std::string> lineFrames;
};

// "zombieland.json: machine.hands[1].rewards[0]: unknown reward \"Coin\"" when broken.
using CSZLBonusDesignLoad = Result<CSZLBonusDesign>;

// Each result a whole bonus can end with, with its chance; the chances add up to 1.
using CSZLBonusOdds = std::vector<std::pair<double, CSZLBonusResult>>;

struct CSZLRules {
  static constexpr int32_t kFreeSpins = 5;  // every graves bonus grants these before any pick
  static constexpr int32_t kMostPicks = 5;

  // Graves to open: 3, 4 or 5; six or more scatters count as five.
  static int32_t SettingsForScatter(int32_t count);
  // Where every bonus starts: no multiplier, 5 free spins, no coins.
  static CSZLBonusResult Start() { return {0, kFreeSpins, 0}; }
  static void AddReward(CSZLBonusResult& result, CSZLBGRewardTypes type);
  // The win alert's double: twice the free spins and twice the extra multiplier
  // (0 stays 0). The alert doubles its own coin reward.
  static void DoubleEffect(CSZLBonusResult& result);
  static int32_t FreeGameMultiplier(const CSZLBonusResult& result) { return result.multiplier + 1; }

  // One uniform pick among `count` templates, as a grave makes it.
  static int32_t PickIndex(int32_t count, RandomSource& source);
  // A grave's pick: the hand, then the label it holds.
  static CSZLBGRewardTypes Pick(const CSZLBonusDesign& design, RandomSource& source);
  // A whole bonus of `picks` graves.
  static CSZLBonusResult Play(const CSZLBonusDesign& design, int32_t picks, RandomSource& source);
  // The exact odds of every result of `picks` graves, from the draws' own shares of
  // the raw values.
  static CSZLBonusOdds Odds(const CSZLBonusDesign& design, int32_t picks);
  // The chance of each kind of reward on one pick.
  static std::array<double, kZLRewardTypeCount> PickOdds(const CSZLBonusDesign& design);

  // The machine's own values of the design data; `lines` is the machine's line count.
  static CSZLBonusDesignLoad ParseDesign(const nlohmann::json& machine, size_t lines,
                                         std::string_view file);
  // assets/machines/zombieland.json.
  static CSZLBonusDesignLoad LoadDesign();
};

}  // namespace slots
