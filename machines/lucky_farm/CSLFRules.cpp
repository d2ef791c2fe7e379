#include "machines/lucky_farm/CSLFRules.h"

#include <algorithm>
#include <array>

#include "engine/CSMachineData.h"

namespace slots {
namespace {

constexpr std::array<std::string_view, kLFRewardTypeCount> kNames = {
    "Coins_500",    "Coins_1000",   "Coins_2000",   "Coins_3000",  "FreeSpins_2", "FreeSpins_5",
    "FreeSpins_10", "Multiplier_1", "Multiplier_2", "MillSpins_1", "MillArrow_1", "ExpandWild"};

}  // namespace

std::string_view ToString(CSLFBGRewardTypes type) {
  const auto i = static_cast<int32_t>(type);
  return i >= 0 && i < kLFRewardTypeCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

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

std::vector<int32_t> CSLFRules::PaidSlots(const std::vector<CSLFBGRewardTypes>& slots, int32_t stop,
                                          int32_t shown, int32_t total) {
  std::vector<int32_t> paid;
  const auto n = static_cast<int32_t>(slots.size());
  if (n == 0) return paid;
  int32_t c = std::min(shown, total);
  for (int32_t i = 0; i < c; ++i) {
    const int32_t slot = ((stop + kArrowSpacing * i) % n + n) % n;
    if (slots[static_cast<size_t>(slot)] == CSLFBGRewardTypes::MillArrow_1)
      c = std::min(c + 1, total);
    paid.push_back(slot);
  }
  return paid;
}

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

int32_t CSLFRules::ExtraArrows(int32_t value) {
  return std::min(value, kMaxExtraArrows);
}

int32_t CSLFRules::MillCount(int32_t extra, int32_t total) {
  return std::clamp(extra, 0, std::max(0, total - 1));
}

void CSLFRules::DoubleEffect(CSLFBonusCounters& counters) {
  counters.multiplier *= 2;
  counters.freeSpins *= 2;
}

CSLFMillLoad CSLFRules::ReadMill(const CSMachineData& machine) {
  return ReadMill(machine.machine, machine.name + ".json");
}

CSLFMillLoad CSLFRules::ReadMill(const nlohmann::json& machine, std::string_view fileName) {
  CSLFMillLoad load;
  const std::string file(fileName);
  const auto fail = [&](const std::string& field, const std::string& what) {
    load.error = file + ": " + field + ": " + what;
    return load;
  };
  if (!machine.is_object() || !machine.contains("mill")) return fail("machine.mill", "missing");
  const nlohmann::json& mill = machine["mill"];
  if (!mill.is_object()) return fail("machine.mill", "not an object");
  if (!mill.contains("arrows") || !mill["arrows"].is_number_integer())
    return fail("machine.mill.arrows", "a whole number of arrows is needed");
  const int64_t arrows = mill["arrows"].get<int64_t>();
  if (arrows < 1) return fail("machine.mill.arrows", "the mill needs at least one arrow");
  if (arrows > 1 + kMaxExtraArrows)
    return fail("machine.mill.arrows",
                "at most " + std::to_string(1 + kMaxExtraArrows) + " arrows can be shown");
  load.mill.arrows = static_cast<int32_t>(arrows);
  if (!mill.contains("slots") || !mill["slots"].is_array())
    return fail("machine.mill.slots", "a list of reward names is needed");
  const nlohmann::json& slots = mill["slots"];
  for (size_t i = 0; i < slots.size(); ++i) {
    const std::string field = "machine.mill.slots[" + std::to_string(i) + "]";
    if (!slots[i].is_string()) return fail(field, "not a reward name");
    const std::string name = slots[i].get<std::string>();
    const auto it = std::find(kNames.begin(), kNames.end(), name);
    if (it == kNames.end()) return fail(field, "unknown reward " + name);
    load.mill.slots.push_back(static_cast<CSLFBGRewardTypes>(it - kNames.begin()));
  }
  const size_t needed = static_cast<size_t>(kArrowSpacing) * static_cast<size_t>(arrows);
  if (load.mill.slots.size() < needed)
    return fail("machine.mill.slots", std::to_string(load.mill.slots.size()) + " slots for " +
                                          std::to_string(arrows) +
                                          " arrows; the mill needs at least 3 per arrow");
  return load;
}

}  // namespace slots
