/*
 * Drives audio and particles in stepped time and checks when each one ends. Sounds go to a
 * recording backend that counts plays by clip and tracks the voices still playing, so nothing is
 * heard. The listener and the recorder are reached through static calls, so their state outlives a
 * single test and has to be cleared or put back.
 */
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "platform/Audio.h"
#include "platform/Particles.h"

namespace slots {
namespace {

TEST(AudioSource, PlayRestartsPauseHoldsAndOneShotsEndInSteppedTime) {
  HeadlessGame game;
  RecordingAudio* rec = Audio::recorder();
  ASSERT_NE(rec, nullptr);
  rec->Clear();
  rec->SetClipLength("reel_stop", 0.3);
  auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
  src->clip("reel_stop");
  for (int i = 0; i < 5; ++i) src->Play();
  EXPECT_EQ(rec->count("reel_stop"), 5);
  EXPECT_EQ(rec->playingCount("reel_stop"), 1) << "a replay restarts the one voice";
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  // Far longer than the 0.3 s clip, so a voice that aged while paused would have ended here.
  game.RunFor(1.0);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying()) << "a paused one-shot does not run out";
  game.RunFor(0.35);
  EXPECT_FALSE(src->isPlaying());

  src->loop = true;
  src->Play();
  game.RunFor(5);
  EXPECT_TRUE(src->isPlaying());
  src->gameObject()->SetActive(false);
  EXPECT_FALSE(src->isPlaying()) << "disabling a source stops it";
}

// A long headless run plays hundreds of thousands of sounds: they are counted,
// and only the latest are kept.
TEST(RecordingAudio, KeepsTheLatestPlaysAndCountsThemAll) {
  RecordingAudio rec;
  for (int i = 0; i < 100000; ++i) {
    // Odd turns play one clip and even turns the other, 50000 times each.
    rec.Play(i % 2 ? "reel_stop" : "Win_1", 1, false);
    rec.Advance(0.01);
  }
  rec.Play("levelup", 1, false);
  // The list of plays is capped, but the counts below still include the dropped ones.
  EXPECT_EQ(rec.played().size(), RecordingAudio::kKeptPlays);
  EXPECT_EQ(rec.played().back().clip, "levelup");
  EXPECT_EQ(rec.count("reel_stop"), 50000);
  EXPECT_EQ(rec.count("Win_1"), 50000);
  EXPECT_EQ(rec.count("levelup"), 1);
  rec.Advance(1);
  EXPECT_EQ(rec.playingCount("Win_1"), 0) << "ended voices are let go";
  rec.Clear();
  EXPECT_EQ(rec.count("reel_stop"), 0);
  EXPECT_TRUE(rec.played().empty());
}

TEST(AudioListener, MasterVolumeIsClampedAndReachesTheBackend) {
  AudioListener::volume(1.5f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::volume(0.25f);
  EXPECT_EQ(Audio::recorder()->masterVolume(), 0.25f);
  // The volume is static, so full volume is put back for the tests that follow.
  AudioListener::volume(1);
}

TEST(ParticleSystem, LifetimeModesAndEndingByItself) {
  HeadlessGame game;
  struct Case {
    MinMaxCurve lifetime;
    float lo, hi;
  } cases[] = {
      {MinMaxCurve::Const(0.5f), 0.5f, 0.5f},
      {MinMaxCurve::Between(0.2f, 0.4f), 0.2f, 0.4f},
      {MinMaxCurve::Of({{0, 1.0f}, {1, 2.0f}}), 1.0f, 2.0f},
  };
  for (const auto& c : cases) {
    auto* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
    ps->main.duration = 0.5f;
    ps->main.startLifetime = c.lifetime;
    ps->rateOverTime = 100;
    ps->main.stopAction = ParticleSystem::StopAction::Destroy;
    // The raw pointer dangles once the system destroys its object. The Ref reads empty instead, so
    // it is what the last check uses.
    Ref<ParticleSystem> ref(ps);
    game.RunFor(0.25);
    ASSERT_TRUE(ps->isPlaying());
    ASSERT_GT(ps->particleCount(), 0);
    for (const auto& p : ps->particles()) {
      EXPECT_GE(p.lifetime, c.lo - 1e-4f);
      EXPECT_LE(p.lifetime, c.hi + 1e-4f);
    }
    // Emission lasts 0.5 s and the last particle may live c.hi longer. With the curve, the total
    // is 0.25 + 2.6 = 2.85 s, past the 2.5 s needed.
    game.RunFor(0.5f + c.hi + 0.1f);
    EXPECT_FALSE(ref) << "a finished system with the destroy action removes its object";
  }
}

TEST(ParticleSystem, StopEndsEmissionAndClearEndsPlay) {
  HeadlessGame game;
  auto* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
  ps->main.loop = true;
  ps->bursts = {{0.0f, 5}};
  game.RunFor(2.05);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  // Passing true drops the live particles too, so the count is zero without another frame.
  ps->Stop(true);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace slots
