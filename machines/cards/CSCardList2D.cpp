/*
 * Builds the table of cards from the art, deriving each picture's name from the suit and rank
 * indices.
 */
#include "machines/cards/CSCardList2D.h"

namespace slots {

std::string CSCardList2D::SpriteName(CSCardValue v) {
  static constexpr const char* ranks[kRankCount] = {"2", "3",  "4", "5", "6", "7", "8",
                                                    "9", "10", "j", "q", "k", "a"};
  static constexpr const char* suits[kSuitCount] = {"clubs", "diamonds", "hearts", "spades"};
  // Both indices are checked before they reach the arrays; a value out of range gets an empty
  // name.
  if (v.suitIndex() < 0 || v.suitIndex() >= kSuitCount || v.rankIndex() < 0 ||
      v.rankIndex() >= kRankCount)
    return {};
  // Suit 3 with rank 12 gives "cards/a_spades".
  return std::string("cards/") + ranks[v.rankIndex()] + "_" + suits[v.suitIndex()];
}

std::shared_ptr<const CSCardList2D> CSCardList2D::FromArt() {
  auto list = std::make_shared<CSCardList2D>();
  for (int s = 0; s < kSuitCount; ++s)
    for (int r = 0; r < kRankCount; ++r) {
      const CSCardValue v(static_cast<CSSuit>(s), static_cast<CSRank>(r));
      (*list)(s, r) = {Assets::LoadSprite(SpriteName(v)), v};
    }
  return list;
}

}  // namespace slots
