#pragma once
// Small components the screens attach to their elements: the tap sound of
// buttons and switches, the UI scaling axis by device, and lifting an opened
// drop-down list above everything.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace slots {

class Button;
class Toggle;

// On an object with a Button: every click asks the sound service for the tap.
class CSButtonTap : public Component {
 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Ref<Button> _button;
  EventHandle _click;
};

// On an object with a Toggle: every change, on or off, taps.
class CSToggleTap : public Component {
 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Ref<Toggle> _toggle;
  EventHandle _change;
};

// Gives every button and switch under `root` its tap sound (once).
void AddTapSounds(GameObject* root);

// On the canvas: iPads match the reference width, iPhones the height; other
// devices keep the screen's own setting.
class CSGameScaler : public Component {
 protected:
  void Awake() override;
};

// On a drop-down's list: drawn on the "Top" sorting layer whenever enabled.
class DropDownLayerSorting : public Component {
 public:
  static constexpr const char* kLayer = "Top";

 protected:
  void OnEnable() override;
};

}  // namespace slots
