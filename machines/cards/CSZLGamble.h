#pragma once
// The card gamble: the stake (a win not yet credited) doubles with every won
// deal and is lost with a lost one; after a won deal collect pays it through
// the alert. Closing always takes the stake off the machine's bet panel.
//
// The scene sets: cardParent (where deals go), contentTemplate (makes a deal
// under a parent), background (the dimming backdrop), canvas (the panel's
// group), bankText and betText (may be unset), collectButton (bound to
// OnCollect by the scene), alert (pays a
// collected stake; a CSZLGambleAlert), bottomPanel. The panel rests at scale 0.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace slots {

class Button;
class CanvasGroup;
class CSAlertRewardAnim;
class CSBottomPanel;
class CSCard;
class CSZLGambleContent;
class Image;
class Label;

class CSZLGamble : public Component {
 public:
  static constexpr float kOpenScale = 0.9f;

  Ref<GameObject> cardParent;
  std::function<CSZLGambleContent*(GameObject* parent)> contentTemplate;
  Ref<Image> background;
  Ref<CanvasGroup> canvas;
  Ref<Label> bankText;
  Ref<Label> betText;
  Ref<Button> collectButton;
  Ref<CSAlertRewardAnim> alert;
  Ref<CSBottomPanel> bottomPanel;

  // Opens with the stake `bet`; `callback` runs when the opening has finished.
  virtual void Appear(float bet, std::function<void()> callback);
  virtual void Disappear(std::function<void()> callback);
  virtual void OnCollect();

  float bet() const { return _bet; }
  void bet(float value);
  float bank() const { return _bank; }
  void bank(float value);
  bool interactable() const { return _interactable; }
  void interactable(bool value);
  bool enable() const { return _enable; }
  void enable(bool value);

  // The deal on show; null between deals.
  CSZLGambleContent* content() const { return _content.get(); }

  // The stake's text: whole amounts without decimals, others as short as exact.
  static std::string AmountText(float value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Journal(float stake);  // the stake as it stands is owed
  void CreateContent();
  void RemoveContent();
  void OnCardSelected(bool won, CSCard* first, CSCard* picked);
  void OnResult(bool won, CSZLGambleContent* content);
  void ApplyEnable();

  Ref<CSZLGambleContent> _content;
  EventHandle _resultHandle;
  EventHandle _selectedHandle;
  float _bet = 0;
  float _bank = 0;
  bool _interactable = false;
  bool _enable = false;
  TweenHandle _scale;
};

}  // namespace slots
