/*
 * Plays sounds by finding a clip name in the registered list and passing the call on to that
 * entry's audio source. Awake creates the sources, and until then playback calls do nothing. The
 * switches and the volume are kept by the settings service. Music takes the same Play path as
 * effects, with _playingMusic remembering the requested track.
 */
#include "core/CSSoundManager.h"

#include "core/CSGameSettings.h"
#include "platform/GameObject.h"

namespace slots {
namespace {
constexpr const char* kReelSpin = "reel_spin";
}

void Sound::AddSource(AudioSource* s) {
  if (!s) return;
  source = Ref<AudioSource>(s);
  // Playback is to begin only through Play, not by itself when the source wakes.
  s->playOnAwake = false;
  s->clip(clip);
  s->volume(volume);
  s->loop = loop;
}

void Sound::Play() {
  if (source) source->Play();
}
void Sound::Stop() {
  if (source) source->Stop();
}
void Sound::Pause() {
  if (source) source->Pause();
}
void Sound::UnPause() {
  if (source) source->UnPause();
}

void CSSoundManager::Awake() {
  // If the claim fails no sources are made, so a duplicate of the service stays silent.
  if (!ClaimInstance()) return;
  for (Sound& s : sounds) s.AddSource(gameObject()->AddComponent<AudioSource>());
}

// Without the settings service (a scene that lacks it) the switches read as a
// new player's: sound and music on, full volume; writes go nowhere.
bool CSSoundManager::sound() const {
  return CSGameSettings::instance ? CSGameSettings::instance->sound() : true;
}
void CSSoundManager::sound(bool value) {
  if (CSGameSettings::instance) CSGameSettings::instance->sound(value);
}
bool CSSoundManager::music() const {
  return CSGameSettings::instance ? CSGameSettings::instance->music() : true;
}
void CSSoundManager::music(bool value) {
  if (CSGameSettings::instance) CSGameSettings::instance->music(value);
}
float CSSoundManager::volume() const {
  return CSGameSettings::instance ? CSGameSettings::instance->volume() : 1.0f;
}
void CSSoundManager::volume(float value) {
  if (CSGameSettings::instance) CSGameSettings::instance->volume(value);
}

// The pointer leads into the sounds vector, so it must not be kept across a change to that list.
Sound* CSSoundManager::Find(const std::string& effect) {
  for (Sound& s : sounds)
    if (s.name() == effect) return &s;
  return nullptr;
}

bool CSSoundManager::IsPlaying(const std::string& effect) {
  Sound* s = Find(effect);
  return s && s->isPlaying();
}

void CSSoundManager::Play(const std::string& effect) {
  if (!sound()) return;
  if (Sound* s = Find(effect)) s->Play();
}

void CSSoundManager::Stop(const std::string& effect) {
  if (Sound* s = Find(effect)) s->Stop();
}

void CSSoundManager::Pause(const std::string& effect) {
  if (Sound* s = Find(effect)) s->Pause();
}

void CSSoundManager::PauseAll(bool value) {
  Sound* s = Find(kReelSpin);
  if (!s) return;
  if (value) {
    s->Pause();
  } else {
    s->UnPause();
  }
}

// Asking again for the current track does nothing, so a loop is not restarted. Call StopMusic
// before changing tracks: this only records the new name and does not stop the old clip.
void CSSoundManager::PlayMusic(const std::string& name) {
  if (!music() || name == _playingMusic) return;
  _playingMusic = name;
  // Play also needs the sound switch, so the name may be recorded while nothing is heard;
  // CSSceneMusic therefore checks IsPlaying as well.
  Play(name);
}

void CSSoundManager::StopMusic() {
  if (_playingMusic.empty()) return;
  Stop(_playingMusic);
  _playingMusic.clear();
}

}  // namespace slots
