/*
 * Compares, at each update, the music that should be playing with what the sound service reports,
 * and starts or stops the track to match.
 */
#include "core/CSSceneMusic.h"

#include "core/CSSoundManager.h"

namespace slots {

void CSSceneMusic::Update() {
  CSSoundManager* sound = CSSoundManager::instance;
  if (!sound || track.empty()) return;
  const bool wanted = sound->music() && sound->sound();
  const bool ours = sound->playingMusic() == track;
  if (wanted && !(ours && sound->IsPlaying(track))) {
    // StopMusic clears the remembered name; without it PlayMusic would ignore a request for a
    // track it already counts as playing.
    sound->StopMusic();
    sound->PlayMusic(track);
  } else if (!wanted && ours) {
    sound->StopMusic();
  }
}

void CSSceneMusic::OnDisable() {
  CSSoundManager* sound = CSSoundManager::instance;
  if (sound && sound->playingMusic() == track) sound->StopMusic();
}

}  // namespace slots
