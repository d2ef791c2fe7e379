/*
 * Works out the mill bonus without a screen: opening counters, what a stop pays, and the odds of
 * the results. Turn is the common step: it spends a mill spin, asks PaidSlots which slots the
 * arrows pay and applies their rewards. Play repeats it with drawn stops, while Odds and Moments
 * try every stop with equal chance, so a change to Turn reaches all three. ReadMill builds the
 * mill design from a machine's JSON and refuses one that breaks the limits on arrows and slots.
 */
#include "machines/lucky_farm/CSLFRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/CSMachineData.h"
#include "platform/Random.h"

namespace slots {
namespace {

// The position in this list is the enum's value: ToString indexes by it and ReadMill casts it
// back. The order must therefore match CSLFBGRewardTypes, or mills would load with the wrong
// rewards.
constexpr std::array<std::string_view, kLFRewardTypeCount> kNames = {
    "Coins_500",    "Coins_1000",   "Coins_2000",   "Coins_3000",  "FreeSpins_2", "FreeSpins_5",
    "FreeSpins_10", "Multiplier_1", "Multiplier_2", "MillSpins_1", "MillArrow_1", "ExpandWild"};

}  // namespace

std::string_view ToString(CSLFBGRewardTypes type) {
  const auto i = static_cast<int32_t>(type);
  return i >= 0 && i < kLFRewardTypeCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

// Counts above 5 get the settings of 5; counts below 3 get Zero().
CSLFBonusGameSettings CSLFRules::SettingsForScatter(int32_t count) {
  switch (std::min(count, 5)) {
    case 3:
      return {3, 0, 5};
    case 4:
      return {4, 0, 7};
    case 5:
      return {5, 0, 10};
    default:
      return CSLFBonusGameSettings::Zero();
  }
}

// Each type sets one field and leaves the others at their defaults. A value outside the enum
// matches no case and returns the defaults.
CSLFRewardEffect CSLFRules::EffectOf(CSLFBGRewardTypes type) {
  CSLFRewardEffect e;
  switch (type) {
    case CSLFBGRewardTypes::Coins_500:
      e.coins = 500;
      break;
    case CSLFBGRewardTypes::Coins_1000:
      e.coins = 1000;
      break;
    case CSLFBGRewardTypes::Coins_2000:
      e.coins = 2000;
      break;
    case CSLFBGRewardTypes::Coins_3000:
      e.coins = 3000;
      break;
    case CSLFBGRewardTypes::FreeSpins_2:
      e.freeSpins = 2;
      break;
    case CSLFBGRewardTypes::FreeSpins_5:
      e.freeSpins = 5;
      break;
    case CSLFBGRewardTypes::FreeSpins_10:
      e.freeSpins = 10;
      break;
    case CSLFBGRewardTypes::Multiplier_1:
      e.multiplier = 1;
      break;
    case CSLFBGRewardTypes::Multiplier_2:
      e.multiplier = 2;
      break;
    case CSLFBGRewardTypes::MillSpins_1:
      e.millSpins = 1;
      break;
    case CSLFBGRewardTypes::MillArrow_1:
      e.arrows = 1;
      break;
    case CSLFBGRewardTypes::ExpandWild:
      e.expandWild = true;
      break;
  }
  return e;
}

// Arrow i points kArrowSpacing * i slots past the stop, wrapping round the mill. With 12 slots, a
// spacing of 3 and stop 10, the second arrow pays slot 1.
std::vector<int32_t> CSLFRules::PaidSlots(const std::vector<CSLFBGRewardTypes>& slots, int32_t stop,
                                          int32_t shown, int32_t total) {
  std::vector<int32_t> paid;
  const auto n = static_cast<int32_t>(slots.size());
  if (n == 0) return paid;
  int32_t c = std::min(shown, total);
  for (int32_t i = 0; i < c; ++i) {
    // The extra + n keeps a negative stop in range: -1 on 12 slots gives slot 11.
    const int32_t slot = ((stop + kArrowSpacing * i) % n + n) % n;
    // An arrow won here pays in the same turn, because raising c lengthens the running loop. With
    // one arrow shown of three, landing on MillArrow_1 also pays the second arrow's slot.
    if (slots[static_cast<size_t>(slot)] == CSLFBGRewardTypes::MillArrow_1)
      c = std::min(c + 1, total);
    paid.push_back(slot);
  }
  return paid;
}

// Coins and the expanding wild are left alone, so callers pass fresh counters. The multiplier's
// base is 1 and rewards add to it: one Multiplier_2 makes 3, not 2.
void CSLFRules::Open(CSLFBonusCounters& counters, const CSLFBonusGameSettings& settings) {
  counters.multiplier = 1;
  counters.millSpins = settings.spins;
  counters.millArrows = ExtraArrows(settings.arrows);
  counters.freeSpins = settings.freeSpins;
}

void CSLFRules::Apply(CSLFBonusCounters& counters, CSLFBGRewardTypes type) {
  const CSLFRewardEffect e = EffectOf(type);
  counters.coins += e.coins;
  counters.freeSpins += e.freeSpins;
  counters.multiplier += e.multiplier;
  counters.millSpins += e.millSpins;
  counters.millArrows = ExtraArrows(counters.millArrows + e.arrows);
  if (e.expandWild) counters.expandWild = true;
}

// Limits only the top; MillCount is what raises a negative value to 0.
int32_t CSLFRules::ExtraArrows(int32_t value) {
  return std::min(value, kMaxExtraArrows);
}

// Extra arrows that fit beside the first: 5 extras on a mill of 3 arrows give 2. The inner max
// keeps the upper bound from falling below 0, which std::clamp does not allow.
int32_t CSLFRules::MillCount(int32_t extra, int32_t total) {
  return std::clamp(extra, 0, std::max(0, total - 1));
}

// The arrows shown are fixed before any reward applies. A won arrow pays this turn through
// PaidSlots and later turns through the counter that Apply raises.
void CSLFRules::Turn(CSLFBonusCounters& counters, const CSLFMillDesign& mill, int32_t stop) {
  counters.millSpins -= 1;
  const int32_t shown = MillCount(counters.millArrows, mill.arrows) + 1;
  for (int32_t slot : PaidSlots(mill.slots, stop, shown, mill.arrows))
    Apply(counters, mill.slots[static_cast<size_t>(slot)]);
}

// An empty mill takes no turns and returns the opening counters, mill spins unspent.
CSLFBonusCounters CSLFRules::Play(const CSLFMillDesign& mill, const CSLFBonusGameSettings& settings,
                                  RandomSource& source) {
  CSLFBonusCounters counters;
  Open(counters, settings);
  const auto n = static_cast<int>(mill.slots.size());
  while (counters.millSpins > 0 && n > 0) Turn(counters, mill, source.Range(0, n));
  return counters;
}

// Follows the chance of every distinct set of counters turn by turn. The walk ends when no game is
// still turning, after maxTurns, or once the chance still turning drops below tail; that remainder
// is reported as unfinished. Apart from rounding, the chances in ends and unfinished add up to 1.
CSLFMillOdds CSLFRules::Odds(const CSLFMillDesign& mill, const CSLFBonusGameSettings& settings,
                             double tail, int32_t maxTurns) {
  CSLFMillOdds out;
  CSLFBonusCounters start;
  Open(start, settings);
  // Keyed by the counters, so different stops that lead to the same result merge: two such stops
  // on 12 slots become one entry of 2/12.
  std::map<CSLFBonusCounters, double> turning, ended;
  (start.millSpins > 0 && !mill.slots.empty() ? turning : ended)[start] = 1.0;
  const double each = mill.slots.empty() ? 0.0 : 1.0 / static_cast<double>(mill.slots.size());
  for (int32_t turn = 0; !turning.empty() && turn < maxTurns; ++turn) {
    std::map<CSLFBonusCounters, double> next;
    double left = 0;
    for (const auto& [counters, chance] : turning)
      for (int32_t stop = 0; stop < static_cast<int32_t>(mill.slots.size()); ++stop) {
        CSLFBonusCounters c = counters;
        Turn(c, mill, stop);
        if (c.millSpins > 0) {
          next[c] += chance * each;
          left += chance * each;
        } else {
          ended[c] += chance * each;
        }
      }
    // Must come before the break: the sum after the loop needs the games still turning, not the
    // previous turn's, whose chance has already been passed on.
    turning.swap(next);
    if (left < tail) break;
  }
  for (const auto& [counters, chance] : turning) out.unfinished += chance;
  for (const auto& [counters, chance] : ended) out.ends.emplace_back(chance, counters);
  return out;
}

// The same walk as Odds, but coins, free spins and multiplier are carried as chance-weighted sums
// of their powers 0 to 2 instead of separate values. The key holds only what affects later turns
// or the final split by wild, which keeps the map small.
CSLFMillMoments CSLFRules::Moments(const CSLFMillDesign& mill,
                                   const CSLFBonusGameSettings& settings, double tail,
                                   int32_t maxTurns) {
  using Powers = std::array<double, 27>;
  struct Key {
    int32_t millSpins, millArrows;
    bool expandWild;
    auto operator<=>(const Key&) const = default;
  };
  constexpr double kBinomial[3][3] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 1}};
  // Place of coins^a * freeSpins^b * multiplier^d: (1, 0, 2) is 11. Place 0 has all powers 0 and
  // is therefore the plain chance.
  const auto at = [](int a, int b, int d) { return static_cast<size_t>(a * 9 + b * 3 + d); };
  CSLFMillMoments out;
  CSLFBonusCounters start;
  Open(start, settings);
  Powers first{};
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      for (int d = 0; d < 3; ++d)
        first[at(a, b, d)] =
            std::pow(start.coins, a) * std::pow(start.freeSpins, b) * std::pow(start.multiplier, d);
  const auto end = [&](bool wild, const Powers& p) {
    Powers& into = out.byWild[wild ? 1 : 0];
    for (size_t i = 0; i < p.size(); ++i) into[i] += p[i];
  };
  std::map<Key, Powers> turning;
  if (start.millSpins > 0 && !mill.slots.empty())
    turning[{start.millSpins, start.millArrows, start.expandWild}] = first;
  else
    end(start.expandWild, first);
  const double each = mill.slots.empty() ? 0.0 : 1.0 / static_cast<double>(mill.slots.size());
  for (int32_t turn = 0; !turning.empty() && turn < maxTurns; ++turn) {
    std::map<Key, Powers> next;
    double left = 0;
    for (const auto& [key, m] : turning)
      for (int32_t stop = 0; stop < static_cast<int32_t>(mill.slots.size()); ++stop) {
        // What this turn adds, from counters that hold nothing to add to.
        CSLFBonusCounters c;
        // Open's base of 1 is already in the carried powers; starting from 1 here would add it
        // again each turn. This split works only while rewards add fixed amounts, whatever the
        // totals so far.
        c.multiplier = 0;
        c.millSpins = key.millSpins;
        c.millArrows = key.millArrows;
        c.expandWild = key.expandWild;
        Turn(c, mill, stop);
        const double add[3] = {static_cast<double>(c.coins), static_cast<double>(c.freeSpins),
                               static_cast<double>(c.multiplier)};
        double power[3][3];
        for (int v = 0; v < 3; ++v) {
          power[v][0] = 1;
          power[v][1] = add[v];
          power[v][2] = add[v] * add[v];
        }
        Powers moved{};
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b)
            for (int d = 0; d < 3; ++d) {
              // Binomial expansion of (old + added) to each power. For a certain 500 coins and a
              // turn adding 1000, the second power is 1000² + 2 * 1000 * 500 + 500² = 2,250,000,
              // which is 1500².
              double sum = 0;
              for (int i = 0; i <= a; ++i)
                for (int j = 0; j <= b; ++j)
                  for (int k = 0; k <= d; ++k)
                    sum += kBinomial[a][i] * kBinomial[b][j] * kBinomial[d][k] * power[0][a - i] *
                           power[1][b - j] * power[2][d - k] * m[at(i, j, k)];
              moved[at(a, b, d)] = sum * each;
            }
        if (c.millSpins > 0) {
          Powers& into = next[{c.millSpins, c.millArrows, c.expandWild}];
          for (size_t i = 0; i < moved.size(); ++i) into[i] += moved[i];
          left += moved[0];
        } else {
          end(c.expandWild, moved);
        }
      }
    turning.swap(next);
    if (left < tail) break;
  }
  // Only the chance of unfinished games is reported; their powers are not in byWild, so the
  // moments cover finished games alone.
  for (const auto& [key, m] : turning) out.unfinished += m[0];
  return out;
}

// Coins are left to the caller: LuckyFarmPrize doubles them itself, and doing it here too would
// make them fourfold. 5 free spins at 3 become 10 at 6.
void CSLFRules::DoubleEffect(CSLFBonusCounters& counters) {
  counters.multiplier *= 2;
  counters.freeSpins *= 2;
}

CSLFMillLoad CSLFRules::ReadMill(const CSMachineData& machine) {
  return ReadMill(machine.machine, machine.name + ".json");
}

// Stops at the first problem and names the file and field; the file name serves only these
// messages.
CSLFMillLoad CSLFRules::ReadMill(const nlohmann::json& machine, std::string_view fileName) {
  CSLFMillDesign design;
  const std::string file(fileName);
  const auto fail = [&](const std::string& field, const std::string& what) {
    return CSLFMillLoad::Failure(file + ": " + field + ": " + what);
  };
  if (!machine.is_object() || !machine.contains("mill")) return fail("machine.mill", "missing");
  const nlohmann::json& mill = machine["mill"];
  if (!mill.is_object()) return fail("machine.mill", "not an object");
  if (!mill.contains("arrows") || !mill["arrows"].is_number_integer())
    return fail("machine.mill.arrows", "a whole number of arrows is needed");
  // Read as 64 bits and checked before narrowing: 4294967297 cut to 32 bits would pass as 1 arrow.
  const int64_t arrows = mill["arrows"].get<int64_t>();
  if (arrows < 1) return fail("machine.mill.arrows", "the mill needs at least one arrow");
  if (arrows > 1 + kMaxExtraArrows)
    return fail("machine.mill.arrows",
                "at most " + std::to_string(1 + kMaxExtraArrows) + " arrows can be shown");
  design.arrows = static_cast<int32_t>(arrows);
  if (!mill.contains("slots") || !mill["slots"].is_array())
    return fail("machine.mill.slots", "a list of reward names is needed");
  const nlohmann::json& slots = mill["slots"];
  for (size_t i = 0; i < slots.size(); ++i) {
    const std::string field = "machine.mill.slots[" + std::to_string(i) + "]";
    if (!slots[i].is_string()) return fail(field, "not a reward name");
    const std::string name = slots[i].get<std::string>();
    const auto it = std::find(kNames.begin(), kNames.end(), name);
    if (it == kNames.end()) return fail(field, "unknown reward " + name);
    design.slots.push_back(static_cast<CSLFBGRewardTypes>(it - kNames.begin()));
  }
  // Enough slots keep the arrows on different ones. At a spacing of 3, three arrows need 9; on 6
  // slots the third would point at the first one's slot and pay it twice.
  const size_t needed = static_cast<size_t>(kArrowSpacing) * static_cast<size_t>(arrows);
  if (design.slots.size() < needed)
    return fail("machine.mill.slots", std::to_string(design.slots.size()) + " slots for " +
                                          std::to_string(arrows) +
                                          " arrows; the mill needs at least 3 per arrow");
  return design;
}

}  // namespace slots
