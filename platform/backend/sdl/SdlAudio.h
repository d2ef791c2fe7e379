#pragma once
// Sound through SDL2_mixer: the clips the game hands over, one mixer channel
// per playing voice, all under the master volume.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace slots {

class SdlAudio final : public AudioBackend {
 public:
  // Opens the audio device, with no clips yet; null (and a log line) when
  // there is no audio device, so the game runs silent.
  static std::unique_ptr<SdlAudio> Open();
  ~SdlAudio() override;

  void Load(const SoundClip& clip) override;
  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void SetMasterVolume(float volume) override;

  bool HasClip(const std::string& clip) const { return _chunks.count(clip) != 0; }

 private:
  SdlAudio() = default;
  // The channel still playing `voice`, or -1 once the channel moved on.
  int ChannelOf(int voice) const;

  std::map<std::string, Mix_Chunk*> _chunks;
  std::vector<int> _owner;  // per channel: the voice it plays (0 = none)
  std::map<int, int> _channelOf;
  int _nextVoice = 0;
};

}  // namespace slots
