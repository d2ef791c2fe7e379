#pragma once
// The machine's paytable overlay: a darkened backdrop and a board of pages.
// While it is open the machine is frozen (time scale 0, reel loop paused); its
// own animations run in real time.
//
// The scene sets: duration, board (with its own CanvasGroup); and puts an Image
// (the backdrop) and a CanvasGroup on the panel's own object.
#include <functional>

#include "lobby/ModalTransition.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace slots {

class CanvasGroup;
class Image;

class CSInfo : public Component {
 public:
  float duration = 0.3f;
  Ref<GameObject> board;

  void Appear(float alpha);
  void Disappear(std::function<void()> callback);
  void OnClose();

  bool active() const { return _active; }
  void active(bool value);

 protected:
  void Awake() override;

 private:
  void InputState(bool value);

  Ref<Image> _background;
  Ref<CanvasGroup> _canvas;
  ModalTransition::Tweens _tweens;
  bool _active = false;
};

}  // namespace slots
