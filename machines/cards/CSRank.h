#pragma once
// Ranks in ascending value: the ace is the highest, comparisons compare the numbers.
#include <cstdint>
#include <string_view>

namespace slots {

enum class CSRank : int32_t {
  Two = 0,
  Three = 1,
  Four = 2,
  Five = 3,
  Six = 4,
  Seven = 5,
  Eight = 6,
  Nine = 7,
  Ten = 8,
  Jack = 9,
  Queen = 10,
  King = 11,
  Ace = 12,
};

inline constexpr int kRankCount = 13;

constexpr std::string_view RankName(CSRank r) {
  constexpr std::string_view names[kRankCount] = {"Two",   "Three", "Four", "Five", "Six",
                                                  "Seven", "Eight", "Nine", "Ten",  "Jack",
                                                  "Queen", "King",  "Ace"};
  const auto i = static_cast<int32_t>(r);
  return i >= 0 && i < kRankCount ? names[i] : "?";
}

}  // namespace slots
