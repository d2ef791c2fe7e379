#pragma once
// The alert that announces the mill bonus; its button opens the bonus game with
// the starting resources the reels controller copied in.
//
// The scene sets, beside CSAlert's parts: bonusGame; binds the start button to
// OnStart.
#include "lobby/CSAlert.h"
#include "machines/lucky_farm/CSLFRules.h"

namespace slots {

class CSLFBonusGame;

class CSLFBGStartAlert : public CSAlert {
 public:
  Ref<CSLFBonusGame> bonusGame;
  CSLFBonusGameSettings settings;

  void OnStart();
  void BonusGame();

 private:
  bool _started = false;
};

}  // namespace slots
