#pragma once
// The 52 cards' design data: l0 by suit (CSSuit order), each l1 by rank
// (CSRank order). Element (suit, rank) is l0[suit].l1[rank].
#include <array>
#include <memory>
#include <string>

#include "machines/cards/CSCardData.h"

namespace slots {

struct CSCardList2D {
  struct List2D {
    std::array<CSCardData, kRankCount> l1;
    CSCardData& operator[](int i) { return l1[static_cast<size_t>(i)]; }
    const CSCardData& operator[](int i) const { return l1[static_cast<size_t>(i)]; }
  };
  std::array<List2D, kSuitCount> l0;

  CSCardData& operator()(int suit, int rank) { return l0[static_cast<size_t>(suit)][rank]; }
  const CSCardData& operator()(int suit, int rank) const {
    return l0[static_cast<size_t>(suit)][rank];
  }

  // Null for a value outside the four suits and thirteen ranks.
  const CSCardData* Find(CSCardValue v) const {
    if (v.suitIndex() < 0 || v.suitIndex() >= kSuitCount || v.rankIndex() < 0 ||
        v.rankIndex() >= kRankCount)
      return nullptr;
    return &(*this)(v.suitIndex(), v.rankIndex());
  }

  // The art's name of a card's face: "cards/q_hearts", "cards/10_spades".
  static std::string SpriteName(CSCardValue v);
  static constexpr const char* kBackSprite = "cards/back";
  // Every card with its face from the art.
  static std::shared_ptr<const CSCardList2D> FromArt();
};

}  // namespace slots
