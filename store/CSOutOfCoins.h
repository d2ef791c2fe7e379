#pragma once
// What the store says when a spin could not be paid: "Not enough coins", the
// highest bet the balance still covers as one tap (when any), and every source
// of free coins with its state: the present and the wheel with their countdowns,
// the video pack (or why not and when), the daily card.
//
// The scene sets: title, bet (the button) with betLabel, strip (the sources),
// layout.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class Button;
class CSBottomPanel;
class Label;
class RichLabel;

class CSOutOfCoins : public Component {
 public:
  static constexpr const char* kTitle = "Not enough coins";

  Ref<Label> title;
  Ref<Button> bet;
  Ref<RichLabel> betLabel;
  Ref<Label> strip;
  // Runs when the lower bet has been chosen (the store closes).
  std::function<void()> chosen;
  // Makes room on the board for the section (shown) or gives it back; `withBet`
  // when a lower bet is offered.
  std::function<void(bool shown, bool withBet)> layout;

  // Shown for the machine whose spin could not be paid.
  void Show(CSBottomPanel* bottom, float balance);
  void Hide();
  bool shown() const { return _shown; }

  // The highest bet step under the panel's that `balance` covers, or 0.
  static int32_t AffordableStep(const CSBottomPanel& bottom, float balance);
  // "Present in 12:04 · Wheel ready in the lobby · ..." as things stand now.
  static std::string FreeCoinsText();

  void OnBet();

 protected:
  void Awake() override;
  void Update() override;

 private:
  Ref<CSBottomPanel> _bottom;
  int32_t _step = 0;
  bool _shown = false;
  float _refresh = 0;
};

}  // namespace slots
