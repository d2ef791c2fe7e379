#pragma once
// The daily reward: a row of day cards, one lit per install day (cycling
// through the cards by the age of the installation), and a collect button
// that flies the lit card's coins to the balance once that day.
//
// The scene sets: CSLobbyDayReward.rewardLabel and reward on each card, and a
// Toggle on the card's object that lights it; CSLobbyDailyReward.collect
// (not interactable at first), days (in day order) and coinPanel.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class Button;
class CSBankCoinPanel;
class RichLabel;

class CSLobbyDayReward : public Component {
 public:
  Ref<RichLabel> rewardLabel;
  float reward = 0;

 protected:
  void Awake() override;  // the label: the coin icon and the amount
};

class CSLobbyDailyReward : public Component {
 public:
  Ref<Button> collect;
  std::vector<Ref<CSLobbyDayReward>> days;
  Ref<CSBankCoinPanel> coinPanel;

  // Today's card lit and the button pressable, or neither.
  void Enable(bool value);
  // The collect button; also the welcome flow's. Pays only while available.
  void OnCollect();
  int32_t day() const { return _day; }

 protected:
  void Start() override;

 private:
  CSLobbyDayReward* Today() const;
  int32_t _day = 0;
};

}  // namespace slots
