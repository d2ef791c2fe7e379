#pragma once
// The base of the controls: interactable (also off under a non-interactable
// CanvasGroup), a visual state, and a transition of the target graphic's
// tint or sprite for that state.
#include "platform/Assets.h"
#include "platform/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace slots {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor = Color::Rgb(245, 245, 245);
  Color pressedColor = Color::Rgb(200, 200, 200);
  Color selectedColor = Color::Rgb(245, 245, 245);
  Color disabledColor = Color::Rgb(200, 200, 200, 0.5f);
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // real time
};

struct SpriteState {
  Sprite highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

class Selectable : public PointerHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable() const { return _interactable; }
  void interactable(bool v);
  // Own flag, enabled, and every CanvasGroup above allows interaction.
  bool IsInteractable() const;

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  // The graphic the transition acts on; the object's own graphic when unset.
  Graphic* targetGraphic() const;
  void targetGraphic(Graphic* g) { _target = g; }

  State currentState() const;
  bool isPointerDown() const { return _pointerDown; }
  bool isPointerInside() const { return _pointerInside; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  // Applies the state's look; `instant` skips the fade.
  void Refresh(bool instant);

 private:
  bool _interactable = true;
  bool _pointerDown = false;
  bool _pointerInside = false;
  Ref<Graphic> _target;
  Color _tintFrom = Color::White(), _tintTo = Color::White();
  float _fade = 1;  // 0..1 through the current fade
  State _shown = State::Normal;
  bool _shownValid = false;
};

}  // namespace slots
