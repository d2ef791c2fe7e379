#pragma once
// The base of modal panels: a dimmed backdrop fades in, the board pops up, and
// while the panel is open the game beneath is frozen (time scale 0) and the
// reel loop paused. Its own animations run in real time.
//
// The scene sets: `duration`; an Image on the panel's object (the backdrop), a
// CanvasGroup on the panel's object, and a child named "Board" that carries its
// own CanvasGroup.
#include <functional>

#include "lobby/ModalTransition.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace slots {

class CanvasGroup;
class Image;

class CSAppear : public Component {
 public:
  float duration = 0.3f;  // seconds of the board's scale animation

  bool active() const { return _active; }
  void active(bool value);

  virtual void Appear();
  // Plays the closing animation; `callback` runs once the backdrop has faded
  // out. The panel stays marked open: only OnClose closes it.
  virtual void Disappear(std::function<void()> callback);
  virtual void OnClose();
  void SetCloseCallback(std::function<void()> callback) { _onCloseCallback = std::move(callback); }

  // One-shot, run after the panel has closed through OnClose. Other screens
  // assign it directly too.
  std::function<void()> _onCloseCallback;

 protected:
  void Start() override;
  // Input, the game's time scale and the reel loop follow the open state.
  virtual void CanvasStatus(bool value);
  // Finds the board, backdrop and group; safe to call before Start.
  void FindParts();

  Ref<GameObject> _board;
  Ref<Image> _background;
  Ref<CanvasGroup> _canvas;
  ModalTransition::Tweens _tweens;
  bool _active = false;

 private:
  bool _found = false;
};

}  // namespace slots
