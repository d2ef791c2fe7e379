#pragma once
// A push button. onClick fires for a press and release on the button while it
// is interactable; the press and release events and heldDuration() let game
// code tell a long press (the spin button's autospin) from a tap.
#include "platform/Event.h"
#include "platform/ui/Selectable.h"

namespace slots {

class Button : public Selectable {
 public:
  Event<> onClick;
  Event<> onPointerDown;
  Event<> onPointerUp;

  // Held down right now, and for how long in real time (0 when not held).
  bool isHeld() const { return isPointerDown(); }
  float heldDuration() const;

  // As a click would, when interactable (keyboard or code).
  void Press();

 protected:
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  double _downAt = 0;
  bool _held = false;
};

}  // namespace slots
