#pragma once
// The game's sound effects, synthesized at start-up: nothing is shipped or
// downloaded. Each clip is mono 16-bit PCM; the audio backend plays them by name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slots {

struct SoundClip {
  std::string name;
  int sampleRate = 0;
  bool loop = false;  // made to repeat without a seam
  std::vector<int16_t> samples;

  double seconds() const {
    return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

class SoundClips {
 public:
  static constexpr int kSampleRate = 44100;

  // Every effect the game plays, in a fixed order.
  static const std::vector<std::string>& Names();
  // The clip of `name`; an unknown name gives a clip without samples.
  static SoundClip Make(std::string_view name);
  static std::vector<SoundClip> MakeAll();
};

}  // namespace slots
