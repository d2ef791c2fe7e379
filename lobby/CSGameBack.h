#pragma once
// A machine tile of the lobby and the record that describes it.
//
// The scene sets: data, image, playButton, imageOffset.
#include <cstdint>
#include <string>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class Button;
class Image;

// One machine tile: the scene it opens (the machine's loading scene) and its picture.
struct CSGameBackData {
  std::string sceneName;
  Sprite sprite;
  int32_t experience = 0;  // carried, not used
};

class CSGameBack : public Component {
 public:
  CSGameBackData data;
  Ref<Image> image;
  Ref<Button> playButton;
  float imageOffset = 0;

 protected:
  // Shows the tile's picture at its own pixel size, raised by imageOffset.
  void Start() override;
};

}  // namespace slots
