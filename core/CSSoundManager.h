#pragma once
// The one way the game plays its sound effects: by clip name. Each registered
// clip has its own source, so effects overlap each other, and asking for an
// effect that is already playing restarts it.
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/Singleton.h"

namespace slots {

// One registered effect, set up in the scene.
struct Sound {
  std::string clip;  // the clip's asset name, which is the effect's name
  bool loop = false;
  float volume = 1.0f;
  Ref<AudioSource> source;  // given when the service starts

  const std::string& name() const { return clip; }
  bool isPlaying() const { return source && source->isPlaying(); }

  // Each does nothing while no source is given.
  void AddSource(AudioSource* s);
  void Play();
  void Stop();
  void Pause();
  void UnPause();
};

class CSSoundManager : public Singleton<CSSoundManager> {
 public:
  std::vector<Sound> sounds;  // the first of two records with one name wins

  // The switches of the save data.
  bool sound() const;
  void sound(bool value);
  bool music() const;
  void music(bool value);
  float volume() const;
  void volume(float value);

  void Play(const std::string& effect);  // only while the sound switch is on
  void Stop(const std::string& effect);
  void Pause(const std::string& effect);
  // Overlays hold and release the reel loop, the one effect they pause.
  void PauseAll(bool value);
  void Tap() { Play("move"); }
  void PlayMusic(const std::string& name);
  void StopMusic();
  const std::string& playingMusic() const { return _playingMusic; }
  bool IsPlaying(const std::string& effect);

 protected:
  void Awake() override;

 private:
  Sound* Find(const std::string& effect);
  std::string _playingMusic;
};

}  // namespace slots
