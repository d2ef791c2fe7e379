/*
 * Deals a row of cards, takes one pick and reports its outcome in two steps. Awake builds the deck
 * and starts the slide-in, and input opens once the last card has arrived. A pick raises
 * CardSelectedEvent at once and ResultEvent after the winner has risen, both with the same
 * outcome. Clean can end the deal earlier, which also cancels a result still waiting.
 */
#include "machines/cards/CSZLGambleContent.h"

#include <string>

#include "core/CSSoundManager.h"
#include "machines/cards/CSCard.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace slots {
namespace {

constexpr float kSlideSeconds = 1.0f;
constexpr float kSlideStagger = 0.14f;
constexpr float kShowPick = 1.0f;  // after a pick, before the winner rises
constexpr float kRiseSeconds = 0.3f;
constexpr float kShowResult = 1.2f;  // from the rise to the result

}  // namespace

CSCardValue CSZLGambleContent::FirstCard(RandomSource& source) {
  const auto suit = static_cast<CSSuit>(source.Range(0, kSuitCount));
  // The upper bound is exclusive, so King itself is not drawn. Leaving out both ends keeps every
  // deal open: a Three can still lose to a Two or a Three, and a Queen can still be beaten by a
  // King or an Ace.
  const auto rank = static_cast<CSRank>(
      source.Range(static_cast<int>(CSRank::Three), static_cast<int>(CSRank::King)));
  return {suit, rank};
}

std::vector<CSCardValue> CSZLGambleContent::FullDeck() {
  std::vector<CSCardValue> deck;
  deck.reserve(kSuitCount * kRankCount);
  for (int s = 0; s < kSuitCount; ++s)
    for (int r = 0; r < kRankCount; ++r)
      deck.emplace_back(static_cast<CSSuit>(s), static_cast<CSRank>(r));
  return deck;
}

void CSZLGambleContent::Awake() {
  _canvas = gameObject()->GetComponent<CanvasGroup>();
  ApplyEnable();  // no input until the cards have arrived
  cardDeck = FullDeck();
  CreateCards(kCards);
}

// An even count has no middle card, so the row shifts by half a step. With the default step of
// 220, five cards stand at -440, -220, 0, 220 and 440, and four at -330, -110, 110 and 330.
Vec3 CSZLGambleContent::PositionForIdx(int i, int n, float offset) const {
  const float half = n % 2 == 1 ? 0.0f : 0.5f;
  const float step = cardWidth + space;
  return {offset + (half + static_cast<float>(i) - static_cast<float>(n / 2)) * step, 0, 0};
}

CSCard* CSZLGambleContent::card(size_t i) const {
  return i < _cards.size() ? _cards[i].get() : nullptr;
}

void CSZLGambleContent::CreateCards(int count) {
  if (!cardTemplate) return;
  RandomSource& random = Random::source();
  const float offscreen = transform().size().x;
  Ref<CSZLGambleContent> self(this);
  // The cards hold this callback, so it checks that the deal still exists before using it.
  const auto onSelect = [self](CSCard* c) {
    if (self) self->OnCardSelected(c);
  };
  for (int i = 0; i < count; ++i) {
    CSCardValue value;
    bool faceUp = false;
    if (i == 0) {
      // Drawn apart from the deck, so a face-down card may repeat it.
      value = FirstCard(random);
      faceUp = true;
    } else if (!cardDeck.empty()) {
      const int at = random.Range(0, static_cast<int>(cardDeck.size()));
      value = cardDeck[static_cast<size_t>(at)];
      // Taking the drawn card out of the deck keeps the face-down cards different from each other.
      cardDeck.erase(cardDeck.begin() + at);
    }
    CSCard* c = cardTemplate(gameObject());
    if (!c) continue;
    c->gameObject()->name("Card " + std::to_string(i));
    c->transform().localPosition(PositionForIdx(i, count, offscreen));
    c->LoadWitValue(value, faceUp, onSelect);
    _cards.emplace_back(c);

    const bool last = i == count - 1;
    GameObject* go = c->gameObject();
    // Each card starts 0.14 seconds after the one before it: the fifth waits 0.56 seconds and
    // arrives at 1.56.
    auto slide = Tween::MoveLocal(go, PositionForIdx(i, count, 0), kSlideSeconds)
                     .Ease(Ease::InOutCubic)
                     .Delay(kSlideStagger * static_cast<float>(i))
                     .OnStart([] {
                       if (CSSoundManager::instance) CSSoundManager::instance->Play("card_place");
                     });
    if (last)
      slide.OnComplete([self] {
        if (self) self->enable(true);
      });
  }
}

void CSZLGambleContent::enable(bool value) {
  if (value == _enable) return;
  _enable = value;
  ApplyEnable();
}

void CSZLGambleContent::ApplyEnable() {
  if (!_canvas) return;
  _canvas->interactable = _enable;
  _canvas->blocksRaycasts = _enable;
}

void CSZLGambleContent::OnCardSelected(CSCard* picked) {
  // Before the cards have arrived, after the pick, or a card already face up: nothing.
  if (!picked || !_enable || _decided || picked->flip()) return;
  CSCard* first = card(0);
  if (!first) return;
  // Never reset, so even a later enable(true) cannot open this deal to a second pick.
  _decided = true;
  picked->SetFlip(true, true);
  enable(false);
  // Equal ranks lose, since Wins asks for a strictly higher pick.
  const bool won = Wins(first->cardValue(), picked->cardValue());
  if (!CardSelectedEvent.empty()) CardSelectedEvent.Invoke(won, first, picked);

  Ref<CSZLGambleContent> self(this);
  Ref<CSCard> winner(won ? picked : first);
  // The result comes 2.2 seconds after the pick: 1.0 to show the card, then 1.2 that include the
  // 0.3 second rise. Both waits belong to the deal's object, which lets Clean cancel them.
  Tween::DelayedCall(gameObject(), kShowPick, [self, winner, won] {
    if (!self) return;
    if (winner) Tween::MoveLocalY(winner->gameObject(), kRise, kRiseSeconds).Ease(Ease::InOutSine);
    Tween::DelayedCall(self->gameObject(), kShowResult, [self, won] {
      if (self && !self->ResultEvent.empty()) self->ResultEvent.Invoke(won, self.get());
    });
  });
}

void CSZLGambleContent::Clean() {
  enable(false);
  GameObject* go = gameObject();
  Tween::KillAll(go);  // a result still to come is dropped with the deal
  if (!_canvas) {
    GameObject::Destroy(go);
    return;
  }
  Tween::Fade(_canvas.get(), 0, 0.2f).OnComplete([go = Ref<GameObject>(go)] {
    if (go) GameObject::Destroy(go.get());
  });
}

}  // namespace slots
