#pragma once
// One playing card: a suit and a rank, copied by value.
#include <cstddef>
#include <string>

#include "machines/cards/CSRank.h"
#include "machines/cards/CSSuit.h"
#include "platform/Random.h"

namespace slots {

struct CSCardValue {
  CSSuit suit = CSSuit::Club;
  CSRank rank = CSRank::Two;

  constexpr CSCardValue() = default;
  constexpr CSCardValue(CSSuit s, CSRank r) : suit(s), rank(r) {}

  constexpr int32_t rankIndex() const { return static_cast<int32_t>(rank); }
  constexpr int32_t suitIndex() const { return static_cast<int32_t>(suit); }

  // Any of the 52 cards, uniformly.
  static CSCardValue random(RandomSource& source = Random::source());

  constexpr bool operator==(const CSCardValue& o) const { return suit == o.suit && rank == o.rank; }
  // "Heart, Queen".
  std::string ToString() const;
};

}  // namespace slots

// Every card hashes alike, as the cards' own equality is all that matters here.
template <>
struct std::hash<slots::CSCardValue> {
  size_t operator()(const slots::CSCardValue&) const noexcept { return 0; }
};
