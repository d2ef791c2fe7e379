/*
 * Plays the game's clips through SDL_mixer and hands out voice numbers that are separate from
 * channel numbers, since a channel is reused once its sound ends. Load turns samples into a mixer
 * chunk stored by name, and Play starts that chunk on a free channel. _owner maps channel to voice
 * and _channelOf maps voice to channel; the per-voice calls act only when ChannelOf finds the two
 * in agreement, so an old voice number cannot touch a newer sound.
 */
#include "platform/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/Log.h"

namespace slots {
namespace {

constexpr int kChannels = 32;

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xffff));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit WAV in memory, so the mixer converts it to the device's format.
std::vector<uint8_t> Wav(const SoundClip& clip) {
  std::vector<uint8_t> out;
  const auto bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out the file's first 8 bytes: 100 samples give 200 data bytes and 236
  // here, in a file of 244.
  Put32(out, 36 + bytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(clip.sampleRate));
  Put32(out, static_cast<uint32_t>(clip.sampleRate * 2));
  Put16(out, 2);
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, bytes);
  for (int16_t s : clip.samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

int MixVolume(float v) {
  // Adding 0.5 rounds to nearest: 0.7 of 128 is 89.6 and becomes 90.
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("no audio device, playing silent: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Debug::LogWarning(std::string("cannot open the audio device, playing silent: ") +
                      Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  Mix_AllocateChannels(kChannels);
  audio->_owner.assign(kChannels, 0);
  return audio;
}

void SdlAudio::Load(const SoundClip& clip) {
  const std::vector<uint8_t> wav = Wav(clip);
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  // The 1 makes the mixer close rw whether or not loading works. The chunk has its own memory, so
  // the local wav may go afterwards.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Debug::LogWarning("cannot load sound " + clip.name + ": " + Mix_GetError());
    return;
  }
  // Reached only with a good chunk, so a failed reload leaves the previous clip in place. A new
  // name starts as null here.
  Mix_Chunk*& slot = _chunks[clip.name];
  if (slot) {
    // Its voices go with it.
    for (int ch = 0; ch < kChannels; ++ch)
      if (Mix_GetChunk(ch) == slot) Mix_HaltChannel(ch);
    Mix_FreeChunk(slot);
  }
  slot = chunk;
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : _chunks) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::Play(const std::string& clip, float volume, bool loop) {
  auto it = _chunks.find(clip);
  if (it == _chunks.end()) return 0;
  const int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return 0;  // every channel busy
  Mix_Volume(channel, MixVolume(volume));
  // Voices count from 1, which leaves 0 free to mean no voice.
  const int voice = ++_nextVoice;
  // A sound that ended by itself is still recorded as the channel's owner until the channel is
  // reused, so its entry is dropped now.
  if (int old = _owner[channel]) _channelOf.erase(old);
  _owner[channel] = voice;
  _channelOf[voice] = channel;
  return voice;
}

int SdlAudio::ChannelOf(int voice) const {
  auto it = _channelOf.find(voice);
  if (it == _channelOf.end()) return -1;
  return _owner[it->second] == voice ? it->second : -1;
}

void SdlAudio::Stop(int voice) {
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  _owner[ch] = 0;
  _channelOf.erase(voice);
}

void SdlAudio::Pause(int voice) {
  if (int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudio::Resume(int voice) {
  if (int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudio::SetVolume(int voice, float volume) {
  if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool SdlAudio::IsPlaying(int voice) const {
  const int ch = ChannelOf(voice);
  // A finished voice may still own its channel, so the mixer has to be asked. It counts a paused
  // channel as playing, hence the second test.
  return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

void SdlAudio::SetMasterVolume(float volume) {
  Mix_MasterVolume(MixVolume(volume));
}

}  // namespace slots
