/*
 * Tracks a hold on top of Selectable's pointer handling, pairing each accepted press with one
 * release event, whether it ends by letting go or by disabling.
 */
#include "platform/ui/Button.h"

#include "platform/World.h"

namespace slots {

float Button::heldDuration() const {
  if (!_held) return 0;
  return static_cast<float>(World::Current().time().unscaledTime - _downAt);
}

void Button::Press() {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent& e) {
  if (!IsInteractable()) return;
  Selectable::OnPointerDown(e);
  _held = true;
  _downAt = World::Current().time().unscaledTime;
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEvent& e) {
  // Read before it is cleared, so a release whose press was refused, or already ended by
  // OnDisable, raises no event.
  const bool was = _held;
  Selectable::OnPointerUp(e);
  _held = false;
  if (was) onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
  Press();
}

void Button::OnDisable() {
  // The release will never reach a disabled button: end the hold now.
  const bool was = _held;
  _held = false;
  Selectable::OnDisable();
  if (was) onPointerUp.Invoke();
}

}  // namespace slots
