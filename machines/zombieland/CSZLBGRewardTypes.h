/*
 * Ties each reward kind to its name, so that design text can be parsed into a kind and a kind
 * printed back. The enum values double as indexes into the name table, so they must run from 0
 * without gaps, in the table's order.
 */
#pragma once
// What a zombie hand can hold up out of a grave.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace slots {

enum class CSZLBGRewardTypes : int32_t {
  Coins_500 = 0,
  Coins_1000 = 1,
  Coins_2000 = 2,
  FreeSpins_3 = 3,
  FreeSpins_5 = 4,
  FreeSpins_8 = 5,
  Multiplier_1 = 6,
  Multiplier_2 = 7,
};

inline constexpr int32_t kZLRewardTypeCount = 8;

inline constexpr std::array<std::string_view, kZLRewardTypeCount> kZLRewardTypeNames{
    "Coins_500",   "Coins_1000",  "Coins_2000",   "FreeSpins_3",
    "FreeSpins_5", "FreeSpins_8", "Multiplier_1", "Multiplier_2"};

constexpr std::string_view ToString(CSZLBGRewardTypes type) {
  const auto i = static_cast<int32_t>(type);
  // Checked before indexing, so a number cast to the type, such as 8, never reads past the table.
  return i >= 0 && i < kZLRewardTypeCount ? kZLRewardTypeNames[static_cast<size_t>(i)] : "";
}

constexpr std::optional<CSZLBGRewardTypes> ParseRewardType(std::string_view name) {
  for (int32_t i = 0; i < kZLRewardTypeCount; ++i)
    if (kZLRewardTypeNames[static_cast<size_t>(i)] == name)
      return static_cast<CSZLBGRewardTypes>(i);
  return std::nullopt;
}

}  // namespace slots
