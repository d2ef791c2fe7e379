#pragma once
// A screen's music loop, played through the sound service: it plays while the
// music and sound switches are on, stops the moment either is switched off,
// comes back when both are on again, and stops when the screen goes away. The
// master volume governs it like every other sound.
//
// The scene sets: track (a clip name such as "music_lobby").
#include <string>

#include "platform/Component.h"

namespace slots {

class CSSceneMusic : public Component {
 public:
  std::string track;

 protected:
  void Update() override;
  void OnDisable() override;
};

}  // namespace slots
