#pragma once
// The full settings overlay: the sound and music switches, the master volume
// and restoring purchases. Like the paytable it freezes the game while open;
// its own animations run in real time. Every change is saved at once.
//
// The scene sets: duration, board (with its own CanvasGroup) holding
// "Content/Effects/Sound/Toggle", "Content/Effects/Music/Toggle" and
// "Content/Volume/Slider"; an Image (the backdrop) and a CanvasGroup on the
// panel's own object; and binds the controls to the On... handlers.
#include <functional>

#include "lobby/ModalTransition.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace slots {

class CanvasGroup;
class Image;
class Slider;
class Toggle;

class CSSettingsPanel : public Component {
 public:
  static constexpr const char* kSoundPath = "Content/Effects/Sound/Toggle";
  static constexpr const char* kMusicPath = "Content/Effects/Music/Toggle";
  static constexpr const char* kVolumePath = "Content/Volume/Slider";

  float duration = 0.3f;
  Ref<GameObject> board;

  void Appear();
  void Disappear(std::function<void()> callback);
  void OnClose();
  bool active() const { return _active; }
  void active(bool value);

  void OnSound(bool value);
  void OnMusic(bool value);
  void OnVolume(float value);
  void OnRestore();
  // The controls from the saved settings.
  void UpdateValues();

  Toggle* soundToggle() const;
  Toggle* musicToggle() const;
  Slider* volumeSlider() const;

 protected:
  void Awake() override;

 private:
  Ref<Image> _background;
  Ref<CanvasGroup> _canvas;
  ModalTransition::Tweens _tweens;
  bool _active = false;
};

}  // namespace slots
