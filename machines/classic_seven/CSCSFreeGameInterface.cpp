/*
 * Swaps an Image's sprite when the reels' free-game event fires: the sprite found in Awake is kept
 * as the normal one, and the subscription lasts from enable to disable.
 */
#include "machines/classic_seven/CSCSFreeGameInterface.h"

#include "engine/CSReels.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"

namespace slots {

void CSCSFreeGameInterface::Awake() {
  _image = Ref<Image>(gameObject()->GetComponent<Image>());
  if (_image) _gamePlaySprite = _image->sprite();
}

void CSCSFreeGameInterface::OnEnable() {
  if (!reels) return;
  // Remembers which reels were subscribed to, so OnDisable removes the handle from that object
  // even if reels is reassigned meanwhile.
  _joined = reels;
  _handle = reels->FreeGameValueChangedEvent.Add([this](bool v) { FreeGameValueChanged(v); });
}

void CSCSFreeGameInterface::OnDisable() {
  if (_joined) _joined->FreeGameValueChangedEvent.Remove(_handle);
  _joined = {};
}

void CSCSFreeGameInterface::FreeGameValueChanged(bool value) {
  if (_image) _image->sprite(value ? freeGameSprite : _gamePlaySprite);
}

}  // namespace slots
