#pragma once
// Turns a long press on the spin button into autospin: held for holdDuration
// seconds it switches autospin on; a press while autospin runs switches it off.
// A short tap leaves autospin alone and the button's click spins once.
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/ui/Selectable.h"

namespace slots {

class CSBottomPanel;
class CSReels;

class CSReelAutoSpin : public Component {
 public:
  // The autospin look, swapped with the spin button's own each time autospin switches.
  Sprite spinSprite;
  SpriteState spinSpriteState;
  float holdDuration = 1.1f;

  void OnSpinDown();
  void OnSpinUp();
  void SwapSpinSprite(CSBottomPanel* basePanel);

  bool timing() const { return _timing; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  double _pressStart = 0;  // real time, as the button times its hold
  bool _timing = false;
  Ref<CSReels> _reels;
  EventHandle _down, _up;
  Ref<Component> _button;  // the spin button the handlers joined
};

}  // namespace slots
