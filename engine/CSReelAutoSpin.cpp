/*
 * Press and release handlers on the spin button only start and stop a timer; Update polls it and
 * switches autospin on through CSReels. CSReels in turn calls SwapSpinSprite whenever autospin is
 * switched through SetAutoSpin.
 */
#include "engine/CSReelAutoSpin.h"

#include <utility>

#include "engine/CSReels.h"
#include "panels/CSBottomPanel.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace slots {
namespace {
// Real time, as the button times its hold; a hold due within this counts as done.
double Now() {
  return World::Current().time().unscaledTime;
}
constexpr double kTolerance = 1e-6;

Button* SpinButton(CSReels* reels) {
  if (!reels || !reels->basePanel) return nullptr;
  return reels->basePanel->spinButton.get();
}
}  // namespace

void CSReelAutoSpin::Awake() {
  _reels = gameObject()->GetComponent<CSReels>();
}

void CSReelAutoSpin::OnEnable() {
  Button* button = SpinButton(_reels.get());
  if (!button) return;
  _down = button->onPointerDown.Add(this, &CSReelAutoSpin::OnSpinDown);
  _up = button->onPointerUp.Add(this, &CSReelAutoSpin::OnSpinUp);
  _button = button;
}

void CSReelAutoSpin::OnDisable() {
  // Unsubscribes from the button remembered in OnEnable, not from whatever the reels' panel holds
  // now.
  if (auto* button = dynamic_cast<Button*>(_button.get())) {
    button->onPointerDown.Remove(_down);
    button->onPointerUp.Remove(_up);
  }
  _button = nullptr;
  _timing = false;
}

void CSReelAutoSpin::OnSpinDown() {
  if (!_reels) return;
  // The press that stops autospin starts no timing, so holding on cannot switch it back on.
  if (_reels->autoSpin()) {
    _reels->SetAutoSpin(false);
    _timing = false;
    return;
  }
  _pressStart = Now();
  _timing = true;
}

void CSReelAutoSpin::OnSpinUp() {
  _timing = false;
}

void CSReelAutoSpin::Update() {
  if (!_timing || !_reels || _reels->autoSpin()) return;
  // 1.1f widens to about 1.10000002, so an elapsed 1.1 passes only thanks to the tolerance.
  if (Now() - _pressStart + kTolerance >= holdDuration) {
    _timing = false;
    _reels->SetAutoSpin(true);
  }
}

void CSReelAutoSpin::SwapSpinSprite(CSBottomPanel* basePanel) {
  Button* button = basePanel ? basePanel->spinButton.get() : nullptr;
  if (!button) return;
  if (auto* image = dynamic_cast<Image*>(button->targetGraphic())) {
    Sprite current = image->sprite();
    // An exchange is its own inverse: a second call restores the button's first look.
    image->sprite(std::exchange(spinSprite, std::move(current)));
  }
  std::swap(button->spriteState, spinSpriteState);
}

}  // namespace slots
