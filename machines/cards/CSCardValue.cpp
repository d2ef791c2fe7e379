/*
 * Draws a card by choosing suit and rank independently, and spells a card out as text, suit first.
 */
#include "machines/cards/CSCardValue.h"

namespace slots {

CSCardValue CSCardValue::random(RandomSource& source) {
  const auto suit = static_cast<CSSuit>(source.Range(0, kSuitCount));
  const auto rank = static_cast<CSRank>(source.Range(0, kRankCount));
  return {suit, rank};
}

std::string CSCardValue::ToString() const {
  std::string text(SuitName(suit));
  text += ", ";
  text += RankName(rank);
  return text;
}

}  // namespace slots
