/*
 * Plays named clips through one shared backend, which is a recorder unless another was installed.
 * A source keeps the id of its latest voice, 0 meaning none, and steers the sound through it. The
 * audio system passes frame time to the backend, and in the recorder that is what ends one-shot
 * voices.
 */
#include "platform/Audio.h"

#include <algorithm>

namespace slots {
namespace {
std::unique_ptr<AudioBackend> g_backend;
float g_master = 1;
}  // namespace

// --- recorder

int RecordingAudio::Play(const std::string& clip, float volume, bool loop) {
  double length = 0.5;
  // The loop runs to the end, so the length set last for a clip wins; a clip with none lasts half
  // a second.
  for (const auto& [name, secs] : _lengths)
    if (name == clip) length = secs;
  // Ids start at 1 and aren't reused, so a stale id can't reach a newer voice.
  _voices.push_back({++_nextId, clip, volume, loop, false, length});
  _played.push_back({clip, _now});
  // Only the list is trimmed: after 300 plays it holds 256, while the counts still add up to 300.
  if (_played.size() > kKeptPlays) _played.pop_front();
  ++_counts[clip];
  return _nextId;
}

void RecordingAudio::Stop(int voice) {
  std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void RecordingAudio::Pause(int voice) {
  for (auto& v : _voices)
    if (v.id == voice) v.paused = true;
}

void RecordingAudio::Resume(int voice) {
  for (auto& v : _voices)
    if (v.id == voice) v.paused = false;
}

void RecordingAudio::SetVolume(int voice, float volume) {
  for (auto& v : _voices)
    if (v.id == voice) v.volume = volume;
}

const RecordingAudio::Voice* RecordingAudio::find(int id) const {
  for (const auto& v : _voices)
    if (v.id == id) return &v;
  return nullptr;
}

bool RecordingAudio::IsPlaying(int voice) const {
  const Voice* v = find(voice);
  return v && !v->paused;
}

void RecordingAudio::Advance(double seconds) {
  _now += seconds;
  // A 0.5 s voice stepped by 0.2 s goes to 0.3, 0.1, then below zero, and is erased on the third
  // step. Paused voices keep their remaining time.
  for (auto& v : _voices)
    if (!v.loop && !v.paused) v.remaining -= seconds;
  std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.remaining <= 0; });
}

void RecordingAudio::SetClipLength(const std::string& clip, double seconds) {
  _lengths.emplace_back(clip, seconds);
}

int RecordingAudio::count(const std::string& clip) const {
  const auto it = _counts.find(clip);
  return it == _counts.end() ? 0 : it->second;
}

int RecordingAudio::playingCount(const std::string& clip) const {
  return static_cast<int>(std::count_if(
      _voices.begin(), _voices.end(), [&](const Voice& v) { return v.clip == clip && !v.paused; }));
}

// --- service

AudioBackend& Audio::backend() {
  if (!g_backend) g_backend = std::make_unique<RecordingAudio>();
  return *g_backend;
}

RecordingAudio* Audio::recorder() {
  return dynamic_cast<RecordingAudio*>(&backend());
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  g_backend = std::move(backend);
  // The master level outlives a backend swap, so the new one gets it here. After a null, the next
  // backend() call makes a recorder.
  if (g_backend) g_backend->SetMasterVolume(g_master);
}

std::unique_ptr<AudioBackend> Audio::ReleaseBackend() {
  return std::move(g_backend);
}

float AudioListener::volume() {
  return g_master;
}

void AudioListener::volume(float v) {
  g_master = std::clamp(v, 0.0f, 1.0f);
  Audio::backend().SetMasterVolume(g_master);
}

// --- source

void AudioSource::volume(float v) {
  _volume = std::clamp(v, 0.0f, 1.0f);
  if (_voice) Audio::backend().SetVolume(_voice, _volume);
}

void AudioSource::Play() {
  // The source's clock runs with the frames: make sure the world advances it.
  if (auto* w = World::TryCurrent()) w->system<AudioSystem>();
  // The old voice must stop before its id is overwritten, or a looping one would play on with
  // nothing here able to stop it.
  if (_voice) Audio::backend().Stop(_voice);
  _paused = false;
  _voice = _clip.empty() ? 0 : Audio::backend().Play(_clip, _volume, loop);
}

void AudioSource::Stop() {
  if (_voice) Audio::backend().Stop(_voice);
  _voice = 0;
  _paused = false;
}

void AudioSource::Pause() {
  if (_voice && !_paused) {
    Audio::backend().Pause(_voice);
    _paused = true;
  }
}

void AudioSource::UnPause() {
  if (_voice && _paused) {
    Audio::backend().Resume(_voice);
    _paused = false;
  }
}

bool AudioSource::isPlaying() const {
  // The id stays set after a clip ends by itself, so the backend has to be asked.
  return _voice && Audio::backend().IsPlaying(_voice);
}

void AudioSource::OnEnable() {
  // Runs at each enable, so such a source starts over every time it is switched back on.
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSystem::Update(World& world) {
  Audio::backend().Advance(world.time().unscaledDeltaTime);
}

}  // namespace slots
