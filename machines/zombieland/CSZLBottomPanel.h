#pragma once
// Zombieland's bottom bar: starts from the bet step saved for this machine and
// saves every change of it; after a win the gamble button may become usable (it
// never moves) and takes the pending win into the card gamble.
//
// The scene sets, beside CSBottomPanel's parts: gamble, gambleButton (tagged
// "GambleButton", not interactable to start with), reels.
#include <cstdint>

#include "panels/CSBottomPanel.h"

namespace slots {

class CSReels;
class CSZLGamble;

class CSZLBottomPanel : public CSBottomPanel {
 public:
  static constexpr const char* kDoubleEffect = "config_double_effect";

  Ref<CSZLGamble> gamble;
  Ref<Button> gambleButton;
  Ref<CSReels> reels;

  // The win stays pending; this only decides whether the gamble can be pressed.
  void WinAmount(float value) override;

  bool gamebleInteractable() const { return _gamebleInteractable; }
  void gamebleInteractable(bool value);
  void OnGameble();

 private:
  bool _gamebleInteractable = false;
};

}  // namespace slots
