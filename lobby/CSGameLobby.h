#pragma once
// The lobby's main component: marks the machine chosen last time, pays the
// welcome bonus on the first launch, opens the bonus wheel and starts a
// machine when its tile is chosen.
//
// The scene sets: wheel, themesContent (whose children are the tiles, each
// with a CSGameBack and a Toggle), wellcomeAlert, wellcomeBonus.
#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class CSAlertWellcome;
class CSBonusWheel;
class GameObject;

class CSGameLobby : public Component {
 public:
  Ref<CSBonusWheel> wheel;
  Ref<GameObject> themesContent;
  Ref<CSAlertWellcome> wellcomeAlert;
  float wellcomeBonus = 0;

  void FindLastSelectedTheme();
  void WellcomeReward();
  // A tile's toggle changed; `sender` is the tile. Switched on, it opens the
  // tile's scene (unless the lobby is still restoring its state).
  void OnPlay(GameObject* sender);
  // A tap on a tile: marks it, which opens it; a tile already marked opens at once.
  void OnTile(GameObject* sender);
  void OnWheel();
  // Tells the player that more machines are on their way.
  void OnComingSoon();

 protected:
  void Start() override;

 private:
  bool _onload = true;
};

}  // namespace slots
