/*
 * Opens and closes the rules panel through ModalTransition and keeps one flag for whether the
 * panel takes input. Awake fetches the backdrop and canvas group that the later calls use. Appear
 * turns input on before it starts the opening, while closing turns it off only in the callback
 * that OnClose hands to Disappear.
 */
#include "machines/lucky_farm/CSLFInfo.h"

#include "lobby/ModalTransition.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace slots {

void CSLFInfo::Awake() {
  _background = gameObject()->GetComponent<Image>();
  _canvas = gameObject()->GetComponent<CanvasGroup>();
  // Closed: letting input through to the machine.
  if (_canvas) {
    _canvas->blocksRaycasts = false;
    _canvas->interactable = false;
  }
}

void CSLFInfo::active(bool value) {
  // A repeated value returns here, so InputState sees changes only.
  if (_active == value) return;
  _active = value;
  ModalTransition::InputState(_canvas.get(), value);
}

void CSLFInfo::Appear() {
  if (!_active) active(true);
  ModalTransition::Open(gameObject(), _background, board.get(), kBackdrop, duration,
                        {_scaleId, _alphaId, _alphaBoardId});
}

void CSLFInfo::Disappear(std::function<void()> callback) {
  ModalTransition::Close(gameObject(), _background, board.get(), duration, std::move(callback),
                         {_scaleId, _alphaId, _alphaBoardId});
}

void CSLFInfo::OnClose() {
  Ref<CSLFInfo> self(this);
  // Disappear itself leaves _active set, so the flag is cleared here.
  Disappear([self] {
    if (self && self->_active) self->active(false);
  });
}

}  // namespace slots
