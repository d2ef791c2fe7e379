#pragma once
// The game's sound effects, synthesized by the game itself: nothing is shipped or
// downloaded. Each clip is mono 16-bit PCM; the audio backend plays them by name.
#include <memory>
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
  // The length Make gives the clip, without making it (0 for an unknown name).
  static double Seconds(std::string_view name);
  // Hands every clip to the audio backend now installed, made now.
  static void LoadAll();
  // Start-up's way: the first frame waits for no clip. The recorder (headless, or a
  // window without an audio device) is told only their lengths; a real device gets
  // a SoundClipLoader in front of it.
  static void LoadInBackground();
};

// An audio backend in front of a device's that makes the clips after start-up: on
// a worker thread when there are threads (idle priority, so it never slows a frame),
// else one a frame. A clip played before it is loaded is made then, on the spot.
class SoundClipLoader final : public AudioBackend {
 public:
  SoundClipLoader(std::unique_ptr<AudioBackend> device, bool worker);
  ~SoundClipLoader() override;

  void Load(const SoundClip& clip) override;
  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override { _device->Stop(voice); }
  void Pause(int voice) override { _device->Pause(voice); }
  void Resume(int voice) override { _device->Resume(voice); }
  void SetVolume(int voice, float volume) override { _device->SetVolume(voice, volume); }
  bool IsPlaying(int voice) const override { return _device->IsPlaying(voice); }
  void SetMasterVolume(float volume) override { _device->SetMasterVolume(volume); }
  // Hands the device whatever the worker finished (or, without one, makes the next clip).
  void Advance(double seconds) override;

  // Clips handed to the device so far.
  size_t loaded() const;
  AudioBackend& device() { return *_device; }

 private:
  struct Shared;
  void TakeFinished();
  void LoadNow(size_t index);

  std::unique_ptr<AudioBackend> _device;
  std::shared_ptr<Shared> _shared;  // the worker keeps it alive until it stops
  std::vector<bool> _loaded;        // by index into SoundClips::Names()
  bool _worker;
};

}  // namespace slots
