/*
 * Runs the sound manager against an audio recorder that logs what is started and what is still
 * playing. The fixture builds the settings service and then the manager, whose list of records
 * becomes one audio source each. Calls by name go through the manager to those sources, while the
 * switches and the volume are kept in the settings' save data. The tests refer to records by their
 * position in the list, so its order matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessGame.h"
#include "core/CSGameSettings.h"
#include "core/CSSoundManager.h"
#include "platform/Application.h"
#include "platform/Audio.h"

namespace slots {
namespace {

// The start-up scene's services, with the effects the game registers.
class SoundService : public testing::Test {
 protected:
  // The save file is deleted before the settings service is built, so a switch or volume stored by
  // an earlier test cannot change the result.
  void SetUp() override {
    CSSaveFile(
        (std::filesystem::path(Application::persistentDataPath()) / CSGameSettings::kFileName)
            .string())
        .Delete();
    rec = Audio::recorder();
    ASSERT_NE(rec, nullptr);
    rec->Clear();
    // Win_1 does not loop, so it needs a length that keeps it playing while a test looks at it.
    rec->SetClipLength("Win_1", 3.0);
    // One build each: a service moving to the kept objects while a build
    // wakes its objects makes the build miss the next root.
    game.world().Build(
        [&] { settings = GameObject::Create("Settings")->AddComponent<CSGameSettings>(); });
    // The list is filled inside the build callback, so it is in place when the build wakes the
    // manager. Tests use positions 0 (reel_spin), 2 (Win_1), 3 (bicycle_wheel) and 6 (the second
    // Win_1); new records belong at the end.
    game.world().Build([&] {
      manager = GameObject::Create("Sound")->AddComponent<CSSoundManager>();
      manager->sounds = {{"reel_spin", true, 0.5f, {}}, {"reel_stop", false, 1.0f, {}},
                         {"Win_1", false, 1.0f, {}},    {"bicycle_wheel", true, 1.0f, {}},
                         {"move", false, 0.8f, {}},     {"theme", true, 1.0f, {}},
                         {"Win_1", false, 0.2f, {}}};
    });
    // Drops the log lines of the start-up, so that a test can demand an empty log for its own
    // calls.
    Debug::ClearCaptured();
  }

  HeadlessGame game;
  RecordingAudio* rec = nullptr;
  CSGameSettings* settings = nullptr;
  CSSoundManager* manager = nullptr;
};

TEST_F(SoundService, EveryRecordGetsItsOwnQuietSource) {
  ASSERT_EQ(CSSoundManager::instance, manager);
  const auto sources = manager->gameObject()->GetComponentsInChildren<AudioSource>();
  ASSERT_EQ(sources.size(), manager->sounds.size());
  // Sources come in the order of the records, and the repeated Win_1 has a source of its own as
  // well.
  for (size_t i = 0; i < sources.size(); ++i) {
    const Sound& s = manager->sounds[i];
    EXPECT_EQ(s.source.get(), sources[i]);
    EXPECT_EQ(sources[i]->clip(), s.clip);
    EXPECT_EQ(sources[i]->loop, s.loop);
    EXPECT_EQ(sources[i]->volume(), s.volume);
  }
  game.RunFor(1);
  EXPECT_TRUE(rec->played().empty()) << "nothing plays on start-up";
}

TEST_F(SoundService, ReplayingAnEffectRestartsItsOneSource) {
  for (int reel = 0; reel < 5; ++reel) {
    manager->Play("reel_stop");
    game.RunFor(0.1);
  }
  // count adds up starts and playingCount counts what sounds now: five starts on one source leave
  // one playing.
  EXPECT_EQ(rec->count("reel_stop"), 5);
  EXPECT_EQ(rec->playingCount("reel_stop"), 1);
  // Different effects overlap.
  manager->Play("reel_spin");
  manager->Play("Win_1");
  EXPECT_EQ(
      rec->playingCount("reel_stop") + rec->playingCount("reel_spin") + rec->playingCount("Win_1"),
      3);
}

TEST_F(SoundService, AnUnknownNameDoesNothingAndSaysNothing) {
  manager->Play("no_such_clip");
  manager->Stop("no_such_clip");
  manager->Pause("no_such_clip");
  manager->PlayMusic("no_such_track");
  // No track is playing here, so this also covers stopping music that was never started.
  manager->StopMusic();
  EXPECT_TRUE(rec->played().empty());
  EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(SoundService, TheSoundSwitchGatesPlayOnly) {
  manager->Play("reel_spin");
  manager->sound(false);
  EXPECT_FALSE(settings->data.sound) << "the switch lives in the save data";
  EXPECT_TRUE(manager->sounds[0].isPlaying()) << "switching off stops nothing";
  manager->Play("reel_stop");
  manager->Tap();
  EXPECT_EQ(rec->count("reel_stop"), 0);
  EXPECT_EQ(rec->count("move"), 0);
  manager->Stop("reel_spin");
  EXPECT_FALSE(manager->sounds[0].isPlaying()) << "Stop works whatever the switch";
  manager->sound(true);
  manager->Tap();
  EXPECT_EQ(rec->count("move"), 1);
}

TEST_F(SoundService, PauseAllHoldsOnlyTheReelLoop) {
  manager->Play("reel_spin");
  manager->Play("Win_1");
  manager->Play("bicycle_wheel");
  // bicycle_wheel loops too and must go on, so the pause cannot simply pick every looping record.
  manager->PauseAll(true);
  EXPECT_FALSE(manager->sounds[0].isPlaying());
  EXPECT_TRUE(manager->sounds[2].isPlaying());
  EXPECT_TRUE(manager->sounds[3].isPlaying());
  game.RunFor(1);
  manager->PauseAll(false);
  EXPECT_TRUE(manager->sounds[0].isPlaying());
  EXPECT_EQ(rec->count("reel_spin"), 1) << "resumed, not restarted";
}

TEST_F(SoundService, MusicPlaysOnceAndOnlyWithItsSwitch) {
  manager->PlayMusic("theme");
  // The second request names the track already playing and must not start it again.
  manager->PlayMusic("theme");
  EXPECT_EQ(rec->count("theme"), 1);
  manager->StopMusic();
  EXPECT_EQ(rec->playingCount("theme"), 0);
  manager->PlayMusic("theme");
  EXPECT_EQ(rec->count("theme"), 2) << "stopping forgets the track";
  manager->StopMusic();

  // The track was stopped just before, so the refusal below comes from the switch and not from the
  // rule against restarting the current track.
  manager->music(false);
  EXPECT_FALSE(settings->data.music);
  manager->PlayMusic("theme");
  EXPECT_EQ(rec->count("theme"), 2);
}

TEST_F(SoundService, TheFirstRecordOfANameWins) {
  manager->Play("Win_1");
  EXPECT_TRUE(manager->sounds[2].isPlaying());
  EXPECT_FALSE(manager->sounds[6].isPlaying());
}

TEST_F(SoundService, VolumeIsStoredAndSaved) {
  manager->volume(0.3f);
  EXPECT_EQ(settings->data.volume, 0.3f);
  EXPECT_EQ(manager->volume(), 0.3f);
  // The file is read through a separate object and the test never calls Save, so the volume setter
  // itself must have written it.
  CSSaveFile file(settings->FilePath());
  const auto loaded = file.Load();
  ASSERT_TRUE(loaded.data);
  EXPECT_EQ(loaded.data->volume, 0.3f);
}

TEST(SoundServiceAlone, WithoutTheSettingsServiceSoundIsOn) {
  HeadlessGame game;
  RecordingAudio* rec = Audio::recorder();
  rec->Clear();
  CSSoundManager* manager = nullptr;
  game.world().Build([&] {
    manager = GameObject::Create("Sound")->AddComponent<CSSoundManager>();
    manager->sounds = {{"move", false, 1.0f, {}}};
  });
  // The instance is static, so this also proves that no settings service of an earlier test's game
  // is left behind.
  ASSERT_EQ(CSGameSettings::instance, nullptr);
  // With no save data to ask, the switch reads as on, and turning it off has no effect: Tap still
  // plays its effect.
  EXPECT_TRUE(manager->sound());
  manager->sound(false);  // nowhere to store it
  manager->Tap();
  EXPECT_EQ(rec->count("move"), 1);
}

}  // namespace
}  // namespace slots
