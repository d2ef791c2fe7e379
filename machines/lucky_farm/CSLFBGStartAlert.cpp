#include "machines/lucky_farm/CSLFBGStartAlert.h"

#include "machines/lucky_farm/CSLFBonusGame.h"

namespace slots {

void CSLFBGStartAlert::OnStart() {
  // One bonus game per opening: the button still takes taps while it fades out.
  if (!_active || _started) return;
  _started = true;
  Ref<CSLFBGStartAlert> self(this);
  Disappear([self] {
    if (self) self->_started = false;
  });
  BonusGame();
}

void CSLFBGStartAlert::BonusGame() {
  if (bonusGame) bonusGame->Appear(settings);
}

}  // namespace slots
