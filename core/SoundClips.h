#pragma once
// The game's sound effects, synthesized by the game itself: nothing is shipped or
// downloaded. Each clip is mono 16-bit PCM; the audio backend plays them by name.
#include <map>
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

// An audio backend in front of a device's that makes the clips after start-up, in the
// order they are first needed:
//   kWorker    on a worker thread at idle priority, so it never slows a frame; a clip
//              played before it is ready is made then, on the spot;
//   kOneAFrame one clip a frame, and a clip played before it is ready made on the spot;
//   kDeferred  for a page with one thread, where a clip made on the spot would freeze it:
//              the clips are made a slice of a few milliseconds a frame (one clip a frame
//              off the page), and a clip played before it is ready goes to the front and
//              starts when made: a loop whenever that is, a one-shot only if that is soon
//              enough to still belong to what it sounds for.
class SoundClipLoader final : public AudioBackend {
 public:
  enum class Making { kWorker, kOneAFrame, kDeferred };
  // How long a one-shot may wait for its clip before it is dropped.
  static constexpr double kLateOneShot = 0.3;

  SoundClipLoader(std::unique_ptr<AudioBackend> device, Making making);
  ~SoundClipLoader() override;

  void Load(const SoundClip& clip) override;
  // A voice still waiting for its clip has an id below 0.
  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void SetMasterVolume(float volume) override { _device->SetMasterVolume(volume); }
  // Hands the device whatever was finished, makes the next (kOneAFrame, kDeferred) and
  // starts the voices that waited for it.
  void Advance(double seconds) override;

  // Clips handed to the device so far.
  size_t loaded() const;
  // Plays that had to wait for their clip, and of those, one-shots dropped as too late.
  size_t late() const { return _late; }
  size_t dropped() const { return _dropped; }
  AudioBackend& device() { return *_device; }

 private:
  struct Shared;
  struct Slicer;
  struct Waiting {
    std::string clip;
    float volume;
    bool loop, paused = false;
    double waited = 0;
    int voice = 0;  // the device's, once started
  };
  void TakeFinished();
  void LoadNow(size_t index);
  void MakeSome();
  void StartWaiting(double seconds);
  // The device's voice behind `voice`, or 0 for one not started (or gone).
  int DeviceVoice(int voice) const;

  std::unique_ptr<AudioBackend> _device;
  std::shared_ptr<Shared> _shared;  // the worker keeps it alive until it stops
  std::unique_ptr<Slicer> _slicer;  // kDeferred in the page
  std::vector<bool> _loaded;        // by index into SoundClips::Names()
  Making _making;
  std::map<int, Waiting> _waiting;  // by voice id, below 0
  int _nextWaiting = -1;
  size_t _late = 0, _dropped = 0;
};

}  // namespace slots
