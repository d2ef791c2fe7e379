#pragma once
// One deal of the card gamble: five cards in a row, the first face up. The
// player turns one of the others; it wins when its rank is above the first
// card's. A new content is made for every deal.
//
// The template sets: cardTemplate (makes a card under a parent), cardWidth
// (the card's width), space (the gap between cards); an optional CanvasGroup
// on the content's object.
#include <functional>
#include <vector>

#include "machines/cards/CSCardValue.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace slots {

class CanvasGroup;
class CSCard;

class CSZLGambleContent : public Component {
 public:
  static constexpr int kCards = 5;
  static constexpr float kRise = 25;  // the winner's card rises this far

  // (won, this deal), once the decision has been shown.
  Event<bool, CSZLGambleContent*> ResultEvent;
  // (won, first card, picked card), the moment a card is picked.
  Event<bool, CSCard*, CSCard*> CardSelectedEvent;

  std::vector<CSCardValue> cardDeck;
  std::function<CSCard*(GameObject* parent)> cardTemplate;
  float cardWidth = 200;
  float space = 20;

  // A pick wins when the first card's rank is lower; suits do not count.
  static bool Wins(CSCardValue first, CSCardValue picked) {
    return first.rankIndex() < picked.rankIndex();
  }
  // The first card: any suit, Three up to Queen.
  static CSCardValue FirstCard(RandomSource& source);
  // All 52 cards, suits in order and ranks in order within a suit.
  static std::vector<CSCardValue> FullDeck();

  void CreateCards(int count);
  // Stops input, fades out and destroys the deal.
  void Clean();
  bool enable() const { return _enable; }
  void enable(bool value);

  // Card i of n in the row, centred on the middle card, moved by `offset`.
  Vec3 PositionForIdx(int i, int n, float offset) const;
  CSCard* card(size_t i) const;
  size_t cardCount() const { return _cards.size(); }
  bool decided() const { return _decided; }

 protected:
  // Deals at once: the deck is fresh and the cards slide in.
  void Awake() override;

 private:
  void OnCardSelected(CSCard* picked);
  void ApplyEnable();

  std::vector<Ref<CSCard>> _cards;
  Ref<CanvasGroup> _canvas;
  bool _enable = false;
  bool _decided = false;
};

}  // namespace slots
