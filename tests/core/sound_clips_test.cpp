#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/SoundClips.h"

namespace slots {
namespace {

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

bool IsMusicLoop(const std::string& name) {
  return name.starts_with("music_");
}

TEST(SoundClips, EveryEffectIsAudibleShortAndUnclipped) {
  const auto clips = SoundClips::MakeAll();
  ASSERT_EQ(clips.size(), SoundClips::Names().size());
  for (const auto& c : clips) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.sampleRate, SoundClips::kSampleRate);
    EXPECT_GE(c.seconds(), 0.05);
    EXPECT_LE(c.seconds(), IsMusicLoop(c.name) ? 12.0 : 6.5);
    EXPECT_GT(Rms(c.samples, 0, c.samples.size()), 800) << "too quiet to hear";
    int peak = 0, railed = 0;
    for (int16_t v : c.samples) {
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      if (v >= 32767 || v <= -32767) ++railed;
    }
    EXPECT_LE(peak, 24000) << "headroom for several effects at once";
    EXPECT_EQ(railed, 0);
    if (!c.loop) {
      // No click at either end.
      EXPECT_LT(std::abs(c.samples.front()), 200);
      EXPECT_LT(std::abs(c.samples.back()), 200);
    }
  }
}

TEST(SoundClips, OnlyTheReelSpinAndTheMusicLoopAndTheirSeamsAreSmooth) {
  for (const auto& name : SoundClips::Names()) {
    const bool loops = name == "reel_spin" || IsMusicLoop(name);
    const SoundClip clip = SoundClips::Make(name);
    EXPECT_EQ(clip.loop, loops) << name;
    if (!loops) continue;
    SCOPED_TRACE(name);
    const auto& s = clip.samples;
    // More than 1000 samples also makes each tenth below at least 100 samples long, so no loudness
    // is taken over an empty range.
    ASSERT_GT(s.size(), 1000u);
    // The jump across the seam is no bigger than the largest step inside the clip.
    int maxStep = 0;
    for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
    // Heard the whole way round: no gap where the seam is.
    const size_t tenth = s.size() / 10;
    // The division rounds down, so up to nine samples at the very end belong to no tenth.
    for (size_t k = 0; k < 10; ++k)
      EXPECT_GT(Rms(s, k * tenth, (k + 1) * tenth), IsMusicLoop(name) ? 400 : 1000)
          << "tenth " << k;
  }
}

TEST(SoundClips, UnknownNameGivesNoSamplesAndClipsAreRepeatable) {
  EXPECT_TRUE(SoundClips::Make("Reel_Spin").samples.empty()) << "names are case-sensitive";
  EXPECT_TRUE(SoundClips::Make("").samples.empty());
  // Two separate calls are compared sample by sample, so nothing random may enter the making of a
  // clip.
  EXPECT_EQ(SoundClips::Make("slot_coins").samples, SoundClips::Make("slot_coins").samples);
}

TEST(SoundClips, LengthsAreKnownWithoutMakingTheClips) {
  for (const SoundClip& clip : SoundClips::MakeAll())
    EXPECT_EQ(SoundClips::Seconds(clip.name), clip.seconds()) << clip.name;
  EXPECT_EQ(SoundClips::Seconds("Reel_Spin"), 0.0);
}

TEST(SoundClips, HeadlessStartUpTellsTheRecorderTheLengthsOnly) {
  Audio::SetBackend(nullptr);
  SoundClips::LoadInBackground();
  RecordingAudio* recorder = Audio::recorder();
  ASSERT_NE(recorder, nullptr) << "no loader in front of the recorder";
  // The wheel's ratchet lasts its clip's 6 s, not the recorder's half-second default.
  const int voice = recorder->Play("bicycle_wheel", 1, false);
  recorder->Advance(5.9);
  EXPECT_TRUE(recorder->IsPlaying(voice));
  recorder->Advance(0.2);
  EXPECT_FALSE(recorder->IsPlaying(voice));
}

// A device that notes what it was handed, in order.
class NotingDevice final : public AudioBackend {
 public:
  std::vector<std::string>* events;
  explicit NotingDevice(std::vector<std::string>* e) : events(e) {}
  void Load(const SoundClip& clip) override {
    events->push_back("load " + clip.name + (clip.samples.empty() ? " empty" : ""));
  }
  int Play(const std::string& clip, float, bool) override {
    events->push_back("play " + clip);
    playing.push_back(true);
    return static_cast<int>(playing.size());
  }
  void Stop(int voice) override { Note("stop", voice, false); }
  void Pause(int voice) override { Note("pause", voice, false); }
  void Resume(int voice) override { Note("resume", voice, true); }
  void SetVolume(int, float) override {}
  bool IsPlaying(int voice) const override {
    return voice > 0 && static_cast<size_t>(voice) <= playing.size() && playing[voice - 1];
  }

 private:
  std::vector<bool> playing;
  void Note(const char* what, int voice, bool now) {
    events->push_back(std::string(what) + " " + std::to_string(voice));
    if (voice > 0 && static_cast<size_t>(voice) <= playing.size()) playing[voice - 1] = now;
  }
  void SetMasterVolume(float) override {}
};

// Every clip reaches the device once, and before its first play.
void ExpectEachLoadedOnceBeforePlayed(const std::vector<std::string>& events) {
  std::map<std::string, int> loads;
  for (const std::string& e : events) {
    SCOPED_TRACE(e);
    ASSERT_EQ(e.find(" empty"), std::string::npos);
    if (e.starts_with("load ")) ++loads[e.substr(5)];
    if (e.starts_with("play ") && e != "play no_such_clip") {
      EXPECT_EQ(loads[e.substr(5)], 1) << "played before it was loaded";
    }
  }
  for (const std::string& name : SoundClips::Names()) EXPECT_EQ(loads[name], 1) << name;
}

TEST(SoundClipLoader, OneAFrameWithoutAWorkerAndAPlayMakesItsClipFirst) {
  std::vector<std::string> events;
  SoundClipLoader loader(std::make_unique<NotingDevice>(&events),
                         SoundClipLoader::Making::kOneAFrame);
  EXPECT_TRUE(events.empty()) << "nothing is made before the first frame";
  loader.Play("bonus_sting", 1, false);
  ASSERT_EQ(events, (std::vector<std::string>{"load bonus_sting", "play bonus_sting"}));
  loader.Advance(1.0 / 60);
  EXPECT_EQ(events.back(), "load Win_0") << "what the lobby plays as it opens comes first";
  // A clip the game hands over itself is kept, not made again.
  loader.Load({"move", SoundClips::kSampleRate, false, std::vector<int16_t>(100, 1)});
  loader.Advance(1.0 / 60);
  EXPECT_EQ(events.back(), "load music_lobby") << "then the lobby's music";
  for (size_t frame = 0; frame < SoundClips::Names().size() + 2; ++frame) loader.Advance(1.0 / 60);
  EXPECT_EQ(loader.loaded(), SoundClips::Names().size());
  loader.Play("bonus_sting", 1, false);
  loader.Play("no_such_clip", 1, false);  // passed on for the device to refuse
  EXPECT_EQ(events.back(), "play no_such_clip");
  ExpectEachLoadedOnceBeforePlayed(events);
}

// The page's way: nothing is made on the spot; a play waits for its clip, a loop however
// long it takes, a one-shot only while it still belongs to its moment.
TEST(SoundClipLoader, DeferredPlaysWaitForTheirClipsAndLateOneShotsAreDropped) {
  using Events = std::vector<std::string>;
  Events events;
  SoundClipLoader loader(std::make_unique<NotingDevice>(&events),
                         SoundClipLoader::Making::kDeferred);
  const double frame = 1.0 / 60;
  const int music = loader.Play("music_zombieland", 0.5f, true);
  ASSERT_LT(music, 0);
  EXPECT_TRUE(events.empty()) << "made on the spot";
  EXPECT_TRUE(loader.IsPlaying(music)) << "a waiting voice counts as playing";
  loader.Pause(music);
  EXPECT_FALSE(loader.IsPlaying(music));
  const int big = loader.Play("win_big", 1, false);
  const int mega = loader.Play("win_mega", 1, false);
  const int epic = loader.Play("win_epic", 1, false);
  loader.Stop(mega);
  EXPECT_FALSE(loader.IsPlaying(mega));

  loader.Advance(frame);  // the waited-for clips come first, in the order they were played
  EXPECT_EQ(events, (Events{"load music_zombieland", "play music_zombieland", "pause 1"}));
  loader.Resume(music);
  EXPECT_EQ(events.back(), "resume 1");
  EXPECT_TRUE(loader.IsPlaying(music));
  loader.Advance(frame);
  EXPECT_EQ(events.back(), "play win_big");
  EXPECT_TRUE(loader.IsPlaying(big));
  loader.Advance(frame);
  EXPECT_EQ(events.back(), "load win_mega") << "a stopped voice is never started";
  loader.Advance(frame);
  EXPECT_EQ(events.back(), "play win_epic");
  loader.Stop(epic);
  EXPECT_EQ(events.back(), "stop 3") << "the device's own voice is stopped";
  EXPECT_FALSE(loader.IsPlaying(epic));

  // A one-shot whose clip comes later than its moment is not heard at all.
  const int level = loader.Play("levelup", 1, false);
  loader.Advance(SoundClipLoader::kLateOneShot + 0.1);
  EXPECT_EQ(events.back(), "load levelup");
  EXPECT_FALSE(loader.IsPlaying(level));
  EXPECT_EQ(loader.late(), 5u);
  EXPECT_EQ(loader.dropped(), 1u);

  for (size_t i = 0; i < SoundClips::Names().size(); ++i) loader.Advance(frame);
  EXPECT_EQ(loader.loaded(), SoundClips::Names().size());
  EXPECT_GT(loader.Play("levelup", 1, false), 0) << "a made clip plays at once";
  EXPECT_EQ(events.back(), "play levelup");
  EXPECT_EQ(loader.late(), 5u);
  ExpectEachLoadedOnceBeforePlayed(events);
}

TEST(SoundClipLoader, PlaysRacingTheWorkerGetTheirClipsOnce) {
  std::vector<std::string> events;
  {
    SoundClipLoader loader(std::make_unique<NotingDevice>(&events),
                           SoundClipLoader::Making::kWorker);
    // The opposite of the worker's order, so some are made here and some there.
    const auto& names = SoundClips::Names();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      loader.Play(*it, 1, false);
      loader.Advance(1.0 / 60);
    }
    EXPECT_EQ(loader.loaded(), names.size());
  }  // gone while the worker may hold a clip it no longer needs
  ExpectEachLoadedOnceBeforePlayed(events);
}

}  // namespace
}  // namespace slots
