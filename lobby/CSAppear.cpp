#include "lobby/CSAppear.h"

#include "lobby/ModalTransition.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace slots {

void CSAppear::FindParts() {
  if (_found) return;
  _found = true;
  _board = gameObject()->Find("Board");
  _background = gameObject()->GetComponent<Image>();
  _canvas = gameObject()->GetComponent<CanvasGroup>();
}

void CSAppear::Start() {
  FindParts();
  // Closed at start: nothing shows and nothing beneath is blocked. A panel
  // opened before its first frame keeps its opening.
  if (!_active) ModalTransition::ShowClosed(_canvas.get(), _background, _board.get());
}

void CSAppear::active(bool value) {
  if (_active == value) return;
  _active = value;
  CanvasStatus(value);
}

void CSAppear::CanvasStatus(bool value) {
  FindParts();
  ModalTransition::InputState(_canvas.get(), value);
}

void CSAppear::Appear() {
  FindParts();
  if (!_active) active(true);
  ModalTransition::Open(gameObject(), _background, _board.get(), 0.75f, duration, _tweens);
}

void CSAppear::Disappear(std::function<void()> callback) {
  FindParts();
  ModalTransition::Close(gameObject(), _background, _board.get(), duration, std::move(callback),
                         _tweens);
}

void CSAppear::OnClose() {
  Ref<CSAppear> self(this);
  Disappear([self] {
    if (!self) return;
    self->active(false);
    auto callback = std::move(self->_onCloseCallback);
    self->_onCloseCallback = nullptr;
    if (callback) callback();
  });
}

}  // namespace slots
