#pragma once
// Audio sources and the master volume over a swappable backend: the window
// backend mixes real clips; the headless one records what played, so tests can
// count sounds.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/World.h"

namespace slots {

// A clip the game made, mono 16-bit PCM, played by its name.
struct SoundClip {
  std::string name;
  int sampleRate = 0;
  bool loop = false;  // made to repeat without a seam
  std::vector<int16_t> samples;

  double seconds() const {
    return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Makes `clip` playable by its name (a later clip of that name replaces it).
  virtual void Load(const SoundClip& clip) = 0;
  // A voice id (> 0), or 0 when the clip cannot play.
  virtual int Play(const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;  // false while paused
  virtual void SetMasterVolume(float volume) = 0;
  // Called once per frame with real time, for backends that keep their own clock.
  virtual void Advance(double) {}
};

// Counts every play and keeps the latest kKeptPlays of them, so a long headless run
// stays the same size; a one-shot voice lasts its clip's length in stepped time.
class RecordingAudio final : public AudioBackend {
 public:
  struct Played {
    std::string clip;
    double at;  // recorder time, seconds
  };

  // Only the clip's length is kept: a voice lasts that long.
  void Load(const SoundClip& clip) override { SetClipLength(clip.name, clip.seconds()); }
  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void SetMasterVolume(float volume) override { _master = volume; }
  void Advance(double seconds) override;

  void SetClipLength(const std::string& clip, double seconds);
  static constexpr size_t kKeptPlays = 256;
  // The latest plays, oldest first.
  const std::deque<Played>& played() const { return _played; }
  // Every play of the clip since the last Clear.
  int count(const std::string& clip) const;
  // Voices of the clip playing now (not paused, not ended).
  int playingCount(const std::string& clip) const;
  float masterVolume() const { return _master; }
  void Clear() {
    _played.clear();
    _counts.clear();
  }

 private:
  struct Voice {
    int id;
    std::string clip;
    float volume;
    bool loop;
    bool paused;
    double remaining;
  };
  const Voice* find(int id) const;
  std::vector<Voice> _voices;
  std::deque<Played> _played;
  std::map<std::string, int, std::less<>> _counts;
  std::vector<std::pair<std::string, double>> _lengths;
  double _now = 0;
  int _nextId = 0;
  float _master = 1;
};

class Audio {
 public:
  static AudioBackend& backend();
  // The recorder when no other backend was installed; null otherwise.
  static RecordingAudio* recorder();
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  // Takes the installed backend out (null when none was), to put another in front of it.
  static std::unique_ptr<AudioBackend> ReleaseBackend();
};

class AudioListener {
 public:
  static float volume();
  static void volume(float v);  // clamped to 0..1
};

class AudioSource : public Component {
 public:
  const std::string& clip() const { return _clip; }
  void clip(std::string name) { _clip = std::move(name); }
  bool loop = false;
  bool playOnAwake = false;
  float volume() const { return _volume; }
  void volume(float v);

  // From the beginning; a playing source restarts.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string _clip;
  float _volume = 1;
  int _voice = 0;
  bool _paused = false;
};

// Advances the audio backend's clock once per frame.
class AudioSystem final : public System {
 public:
  void Update(World& world) override;
  int order() const override { return 100; }
};

}  // namespace slots
