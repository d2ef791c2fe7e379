#include "machines/zombieland/CSZLBottomPanel.h"

#include <algorithm>

#include "core/CSGameSettings.h"
#include "engine/CSReels.h"
#include "machines/cards/CSZLGamble.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "platform/ui/Button.h"

namespace slots {

void CSZLBottomPanel::WinAmount(float value) {
  const int64_t effect = CSFirebaseRemoteConfig::Read(kDoubleEffect).longValue();
  if (effect != 0 || !(value > 0)) {
    gamebleInteractable(effect != 0 && value > 0);
    return;
  }
  // Without the double effect the gamble comes only every few wins; the count is
  // saved, so it carries on after a restart.
  auto* settings = CSGameSettings::instance;
  if (!settings) return;
  settings->winCount(settings->winCount() + 1);
  gamebleInteractable(settings->EnableGamble());
}

void CSZLBottomPanel::gamebleInteractable(bool value) {
  if (value == _gamebleInteractable) return;
  _gamebleInteractable = value;
  if (gambleButton) gambleButton->interactable(value);
}

void CSZLBottomPanel::OnGameble() {
  if (!gamble || !(win() > 0)) return;  // nothing to stake
  // An autospin going on would pay the stake at its next spin while the gamble
  // still plays for it: it stops, as on Classic Seven.
  if (reels) reels->SetAutoSpin(false);
  Ref<CSZLBottomPanel> self(this);
  gamble->Appear(win(), [self] {
    if (self) self->gamebleInteractable(false);
  });
}

}  // namespace slots
