/*
 * Opens and closes the paytable overlay through the shared modal queue and ModalTransition. Appear
 * asks the queue for admission, switches the input state on and starts the opening; OnClose gives
 * up the place in the queue, plays the closing and switches the input state off once that ends.
 */
#include "panels/CSInfo.h"

#include "lobby/ModalTransition.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalQueue.h"

namespace slots {

void CSInfo::Awake() {
  _background = gameObject()->GetComponent<Image>();
  _canvas = gameObject()->GetComponent<CanvasGroup>();
  // Closed: letting input through to the machine.
  if (_canvas) {
    _canvas->blocksRaycasts = false;
    _canvas->interactable = false;
  }
}

void CSInfo::active(bool value) {
  if (_active == value) return;
  _active = value;
  InputState(value);
}

void CSInfo::InputState(bool value) {
  ModalTransition::InputState(gameObject(), _canvas.get(), value);
}

void CSInfo::Appear(float alpha) {
  Ref<CSInfo> self(this);
  if (!ModalQueue::Current().Admit(gameObject(), [self, alpha] {
        if (self) self->Appear(alpha);
      }))
    return;
  if (!_active) active(true);
  ModalTransition::Open(gameObject(), _background, board.get(), alpha, duration, _tweens);
}

// Only plays the closing: _active stays true and the input state is untouched until a caller's
// callback changes them, as OnClose does.
void CSInfo::Disappear(std::function<void()> callback) {
  ModalTransition::Close(gameObject(), _background, board.get(), duration, std::move(callback),
                         _tweens);
}

void CSInfo::OnClose() {
  ModalQueue::Current().Leave(gameObject());
  Ref<CSInfo> self(this);
  Disappear([self] {
    if (self && self->_active) self->active(false);
  });
}

}  // namespace slots
