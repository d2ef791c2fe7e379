/*
 * Works out a control's visual state from its own flag, the canvas groups above it and the
 * pointer, and brings the target graphic to match. Pointer events, enabling and the per-frame
 * update all lead to Refresh, which compares the current state with the one last shown. For tints
 * Refresh only sets the two ends of a fade, and Update then advances it.
 */
#include "platform/ui/Selectable.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace slots {

void Selectable::interactable(bool v) {
  if (_interactable == v) return;
  _interactable = v;
  Refresh(false);
}

bool Selectable::IsInteractable() const {
  return _interactable && enabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = _target.get()) return g;
  return gameObject()->GetComponent<Graphic>();
}

Selectable::State Selectable::currentState() const {
  // The order is the priority. Pressed needs the pointer to be inside still, so sliding off a held
  // control shows Normal and sliding back shows Pressed again.
  if (!IsInteractable()) return State::Disabled;
  if (_pointerDown && _pointerInside) return State::Pressed;
  if (_pointerInside) return State::Highlighted;
  return State::Normal;
}

void Selectable::OnEnable() {
  Refresh(true);
}

void Selectable::OnDisable() {
  // Forgetting the pointer here keeps the control from coming back as Pressed or Highlighted when
  // it is enabled again.
  _pointerDown = _pointerInside = false;
  Refresh(true);
}

void Selectable::Update() {
  // A group above may have changed without telling us.
  Refresh(false);
  if (_fade < 1) {
    const float d = colors.fadeDuration;
    // With a duration of 0.1 and a frame of 0.025 seconds each step adds 0.25, so the fade ends
    // after four frames. A duration of zero or less skips the division.
    _fade = d <= 0 ? 1 : std::min(1.0f, _fade + Time::unscaledDeltaTime() / d);
    if (Graphic* g = targetGraphic()) g->tint(Color::Lerp(_tintFrom, _tintTo, _fade));
  }
}

void Selectable::OnPointerDown(const PointerEvent&) {
  _pointerDown = true;
  // A press counts as inside too, so one with no enter event before it still shows Pressed.
  _pointerInside = true;
  Refresh(false);
}

void Selectable::OnPointerUp(const PointerEvent&) {
  _pointerDown = false;
  Refresh(false);
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  _pointerInside = true;
  Refresh(false);
}

void Selectable::OnPointerExit(const PointerEvent&) {
  _pointerInside = false;
  Refresh(false);
}

void Selectable::Refresh(bool instant) {
  const State s = currentState();
  // This exit lets Update call in every frame without restarting the fade; `instant` passes it to
  // apply the look again.
  if (_shownValid && s == _shown && !instant) return;
  _shown = s;
  _shownValid = true;
  Graphic* g = targetGraphic();
  if (!g) return;
  if (transition == Transition::ColorTint) {
    Color c = colors.normalColor;
    switch (s) {
      case State::Normal:
        c = colors.normalColor;
        break;
      case State::Highlighted:
        c = colors.highlightedColor;
        break;
      case State::Pressed:
        c = colors.pressedColor;
        break;
      case State::Selected:
        c = colors.selectedColor;
        break;
      case State::Disabled:
        c = colors.disabledColor;
        break;
    }
    const float m = colors.colorMultiplier;
    // Capped per channel: 0.8 with a multiplier of 2 gives 1, not 1.6.
    c = {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
         std::min(1.0f, c.a * m)};
    // Starting from the tint now on the graphic lets a change in mid-fade carry on without a jump.
    _tintFrom = g->tint();
    _tintTo = c;
    _fade = instant || colors.fadeDuration <= 0 ? 1 : 0;
    g->tint(_fade >= 1 ? _tintTo : _tintFrom);
  } else if (transition == Transition::SpriteSwap) {
    if (auto* img = dynamic_cast<Image*>(g)) {
      Sprite sp;
      switch (s) {
        case State::Highlighted:
          sp = spriteState.highlightedSprite;
          break;
        case State::Pressed:
          sp = spriteState.pressedSprite;
          break;
        case State::Selected:
          sp = spriteState.selectedSprite;
          break;
        case State::Disabled:
          sp = spriteState.disabledSprite;
          break;
        case State::Normal:
          break;
      }
      img->overrideSprite(sp);
    }
  }
}

}  // namespace slots
