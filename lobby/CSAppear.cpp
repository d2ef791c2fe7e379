#include "lobby/CSAppear.h"

#include "lobby/ModalTransition.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalQueue.h"

namespace slots {

// Looks the parts up once, on the first call from any path; a "Board" child added after that is
// not picked up.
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
  ModalTransition::InputState(gameObject(), _canvas.get(), value);
}

void CSAppear::Appear() {
  FindParts();
  // Message boxes, sign-in panels and the loading screen belong to what is on
  // screen: they open over it at once.
  ModalQueue::Current().Overlay(gameObject());
  if (!_active) active(true);
  ModalTransition::Open(gameObject(), _background, _board.get(), 0.75f, duration, _tweens);
}

void CSAppear::Disappear(std::function<void()> callback) {
  FindParts();
  // A drop-down list left open would stay over the screen, catching every tap.
  for (Dropdown* list : gameObject()->GetComponentsInChildren<Dropdown>()) list->Hide();
  ModalTransition::Close(gameObject(), _background, _board.get(), duration, std::move(callback),
                         _tweens);
}

void CSAppear::OnClose() {
  ModalQueue::Current().Leave(gameObject());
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
