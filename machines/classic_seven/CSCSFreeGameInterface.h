#pragma once
// A picture that changes during free spins: freeGameSprite while they run,
// the picture it was made with otherwise.
//
// The scene sets: freeGameSprite, reels; and puts an Image on the same object.
#include "engine/IFreeGame.h"
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace slots {

class CSReels;
class Image;

class CSCSFreeGameInterface final : public Component, public IFreeGame {
 public:
  Sprite freeGameSprite;
  Ref<CSReels> reels;

  void FreeGameValueChanged(bool value) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Sprite _gamePlaySprite;
  Ref<Image> _image;
  Ref<CSReels> _joined;
  EventHandle _handle;
};

}  // namespace slots
