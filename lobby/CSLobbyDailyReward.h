#pragma once
// The daily reward: a row of day cards, one lit per install day (cycling
// through the cards by the age of the installation), and a collect button
// that flies the lit card's coins to the balance once that day. The card
// collected last carries a tick while its cycle lasts; when the install day
// changes with the lobby open, the new day's card lights at once.
//
// The scene sets: CSLobbyDayReward.rewardLabel, reward and claimed (the tick,
// may be unset) on each card, and a Toggle on the card's object that lights it;
// CSLobbyDailyReward.collect (not interactable at first), days (in day order)
// and coinPanel.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace slots {

class Button;
class CSBankCoinPanel;
class RichLabel;

class CSLobbyDayReward : public Component {
 public:
  Ref<RichLabel> rewardLabel;
  float reward = 0;
  Ref<GameObject> claimed;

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
  // The card that carries the tick, or -1.
  int32_t claimedCard() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  CSLobbyDayReward* Today() const;
  // Lights today's card when it can be collected, and ticks the last collected one.
  void Refresh();
  void ShowClaimed();
  int32_t _day = 0;
  int32_t _installDay = 0;  // the install day Refresh last saw
};

}  // namespace slots
