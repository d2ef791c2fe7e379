/*
 * Decides after each reported win whether to offer the gamble, and slides its button between the
 * shown place and a hidden one below. Loaded must run first, since it records the shown place that
 * both positions derive from. A tap on the button passes the pending win to the gamble game, whose
 * callback hides the button again.
 */
#include "machines/classic_seven/CSCSBottomPanel.h"

#include <algorithm>
#include <variant>

#include "core/CSGameSettings.h"
#include "engine/CSReels.h"
#include "machines/cards/CSCSGamble.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"

namespace slots {

void CSCSBottomPanel::Loaded() {
  if (gamble) _startPosition = gamble->gameObject()->transform().localPosition();
  _loaded = true;
  SetShowGamble(false, false);
  CSBottomPanel::Loaded();
}

int64_t CSCSBottomPanel::DoubleEffect() {
  return CSFirebaseRemoteConfig::Read(kDoubleEffect).longValue();
}

void CSCSBottomPanel::WinAmount(float value) {
  if (!_loaded) return;  // the button's place is not known yet
  const int64_t effect = DoubleEffect();
  bool show = false;
  if (effect == 0 && value > 0) {
    // Without the double effect the gamble comes only every few wins; the
    // count is saved, so it carries on after a restart.
    if (auto* settings = CSGameSettings::instance) {
      settings->winCount(settings->winCount() + 1);
      show = settings->EnableGamble();
    }
  } else {
    // With the effect on, any positive win offers the gamble and the saved count stays untouched;
    // a zero win hides the button.
    show = effect != 0 && value > 0;
  }
  SetShowGamble(show, true);
}

void CSCSBottomPanel::SetShowGamble(bool value, bool animate) {
  if (value == _showGamble) return;
  _showGamble = value;
  if (!gamble) return;
  gamble->interactable(value);
  Transform& t = gamble->gameObject()->transform();
  Vec3 target = _startPosition;
  // Hidden means one button height lower: shown at y 40 and 120 high, it rests at -80.
  if (!value) target.y -= t.size().y;
  if (animate) {
    Move(target.y);
  } else {
    // A slide still running would overwrite the position set here.
    _move.Kill();
    t.localPosition(target);
  }
}

void CSCSBottomPanel::Move(float to) {
  if (!gamble) return;
  Tween::KillAll(gamble->gameObject());
  _move = Tween::MoveLocalY(gamble->gameObject(), to, kSlide).Ease(Ease::InOutSine);
}

void CSCSBottomPanel::OnGamble() {
  if (reels) reels->SetAutoSpin(false);
  // Written as a negation so that a NaN win is refused too.
  if (!gambleGame || !(win() > 0)) return;  // nothing to stake
  Ref<CSCSBottomPanel> self(this);
  gambleGame->Appear(win(), [self] {
    if (self) self->SetShowGamble(false, true);
  });
}

}  // namespace slots
