#pragma once
// The lobby's main component. For now it pays the welcome bonus on the first
// launch; the machine tiles, the last chosen machine and the bonus wheel come
// with the full lobby.
//
// The scene sets: wellcomeAlert, wellcomeBonus.
#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class CSAlertWellcome;

class CSGameLobby : public Component {
 public:
  Ref<CSAlertWellcome> wellcomeAlert;
  float wellcomeBonus = 0;

  void WellcomeReward();

 protected:
  void Start() override { WellcomeReward(); }
};

}  // namespace slots
