#pragma once
// A playing card on screen: face up or face down, turned over with a short
// squeeze, and reporting taps. The object also carries an Image (its picture
// when created is the card back) and a Button.
#include <functional>
#include <memory>

#include "machines/cards/CSCardList2D.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace slots {

class Button;
class Image;

class CSCard : public Component {
 public:
  static constexpr float kHalfTurnSeconds = 0.2f;

  // Where the card finds its faces; set on the card template.
  std::shared_ptr<const CSCardList2D> cardDatas;
  // Raised with the card at every tap, face up or not.
  Event<CSCard*> selectedEvent;

  // Takes the value, shows the side at once and reports taps to `selectCallback`.
  void LoadWitValue(CSCardValue value, bool flipped, std::function<void(CSCard*)> selectCallback);
  void SetFlip(bool value, bool animate);
  bool flip() const { return _flip; }
  void flip(bool value) { SetFlip(value, true); }

  bool interactible() const;
  void interactible(bool value);

  CSCardValue cardValue() const { return _cardValue; }
  // The picture on show changes only with the next turn.
  void cardValue(CSCardValue value);
  // Null while the value has no design data.
  const CSCardData* data() const { return _data; }

  void OnClick();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  const CSCardData* DataForValue(CSCardValue value) const;
  void ShowSide();

  Sprite _backSprite;
  Ref<Image> _image;
  Ref<Button> _botton;
  const CSCardData* _data = nullptr;
  bool _flip = false;
  CSCardValue _cardValue;
  EventHandle _click;
};

}  // namespace slots
