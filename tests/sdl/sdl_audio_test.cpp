// The mixer backend on SDL's dummy audio driver: every effect loads and plays
// by name, voices stop, pause and end, and the master volume reaches the mixer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/SoundClips.h"
#include "platform/backend/sdl/SdlAudio.h"

namespace slots {
namespace {

class MixerAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(0), 0);
    _audio = SdlAudio::Open();
    ASSERT_NE(_audio, nullptr) << "the dummy audio driver opens";
    for (const SoundClip& clip : SoundClips::MakeAll()) _audio->Load(clip);
  }
  void TearDown() override {
    _audio.reset();
    SDL_Quit();
  }
  std::unique_ptr<SdlAudio> _audio;
};

TEST_F(MixerAudio, EveryEffectPlaysByNameAndUnknownNamesDoNot) {
  for (const auto& name : SoundClips::Names()) {
    ASSERT_TRUE(_audio->HasClip(name)) << name;
    const int voice = _audio->Play(name, 1, false);
    EXPECT_GT(voice, 0) << name;
    EXPECT_TRUE(_audio->IsPlaying(voice)) << name;
  }
  EXPECT_EQ(_audio->Play("no_such_sound", 1, false), 0);
  EXPECT_EQ(_audio->Play("Reel_Spin", 1, true), 0) << "names are case-sensitive";
}

TEST_F(MixerAudio, VoicesStopPauseResumeAndOutliveNoOtherVoice) {
  const int spin = _audio->Play("reel_spin", 0.5f, true);
  const int tap = _audio->Play("move", 1, false);
  ASSERT_GT(spin, 0);
  ASSERT_GT(tap, 0);
  _audio->Pause(spin);
  EXPECT_FALSE(_audio->IsPlaying(spin));
  EXPECT_TRUE(_audio->IsPlaying(tap)) << "pausing one voice leaves the others";
  _audio->Resume(spin);
  EXPECT_TRUE(_audio->IsPlaying(spin));
  _audio->Stop(spin);
  EXPECT_FALSE(_audio->IsPlaying(spin));
  _audio->Stop(spin);  // twice is harmless
  // A stopped voice's channel is reused; the old id must not read as the new sound.
  const int next = _audio->Play("reel_stop", 1, false);
  EXPECT_NE(next, spin);
  EXPECT_FALSE(_audio->IsPlaying(spin));
  EXPECT_TRUE(_audio->IsPlaying(next));
}

TEST_F(MixerAudio, MasterVolumeScalesTheMixerOutput) {
  _audio->SetMasterVolume(0.25f);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 4);
  _audio->SetMasterVolume(2.0f);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
  _audio->SetMasterVolume(0);
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
}

}  // namespace
}  // namespace slots
