/*
 * Shows a card's face or back and passes button taps on to listeners. The value selects the design
 * data, the flip state selects the side, and ShowSide turns both into a picture. An animated turn
 * swaps that picture halfway, while the card has no width.
 */
#include "machines/cards/CSCard.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace slots {

// The back is read here, before ShowSide can replace the image's sprite.
void CSCard::Awake() {
  _image = gameObject()->GetComponent<Image>();
  _botton = gameObject()->GetComponent<Button>();
  if (_image) _backSprite = _image->sprite();
  if (_botton) _click = _botton->onClick.Add(this, &CSCard::OnClick);
}

void CSCard::OnDestroy() {
  if (_botton) _botton->onClick.Remove(_click);
  selectedEvent.Clear();
}

// The result points into cardDatas, so the list must be set before a value is given.
const CSCardData* CSCard::DataForValue(CSCardValue value) const {
  return cardDatas ? cardDatas->Find(value) : nullptr;
}

void CSCard::cardValue(CSCardValue value) {
  _cardValue = value;
  _data = DataForValue(value);
}

void CSCard::LoadWitValue(CSCardValue value, bool flipped,
                          std::function<void(CSCard*)> selectCallback) {
  cardValue(value);
  // The value comes first because ShowSide reads the data it looks up.
  SetFlip(flipped, false);
  if (selectCallback) selectedEvent.Add(std::move(selectCallback));
}

void CSCard::ShowSide() {
  if (!_image) return;
  // A face-up card without design data still shows its back.
  _image->sprite(_flip && _data ? _data->sprite : _backSprite);
}

void CSCard::SetFlip(bool value, bool animate) {
  if (value == _flip) return;
  // The state changes before the animation, so flip() already reports the new side while the old
  // one is visible.
  _flip = value;
  GameObject* go = gameObject();
  Tween::KillAll(go);
  if (!animate) {
    ShowSide();
    return;
  }
  // Two halves of 0.2 seconds make a 0.4 second turn.
  Tween::Sequence(go)
      .Append([go] { return Tween::ScaleX(go, 0, kHalfTurnSeconds); })
      .AppendCallback(Guarded(this, &CSCard::ShowSide))
      .Append([go] { return Tween::ScaleX(go, 1, kHalfTurnSeconds); });
}

bool CSCard::interactible() const {
  return _botton && _botton->interactable();
}

void CSCard::interactible(bool value) {
  if (_botton) _botton->interactable(value);
}

void CSCard::OnClick() {
  if (!selectedEvent.empty()) selectedEvent.Invoke(this);
}

}  // namespace slots
