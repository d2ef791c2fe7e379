#pragma once
// The game's sound effects, synthesized at start-up: nothing is shipped or
// downloaded. Each clip is mono 16-bit PCM; the audio backend plays them by name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace slots {

class SoundClips {
 public:
  static constexpr int kSampleRate = 44100;

  // Every effect the game plays, in a fixed order.
  static const std::vector<std::string>& Names();
  // The clip of `name`; an unknown name gives a clip without samples.
  static SoundClip Make(std::string_view name);
  static std::vector<SoundClip> MakeAll();
  // Hands every clip to the audio backend now installed.
  static void LoadAll();
};

}  // namespace slots
