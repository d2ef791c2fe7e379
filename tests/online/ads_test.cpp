/*
 * Runs the advertising service in a headless game and checks when an ad runs its completion, when
 * it freezes the game and when it is loaded again. A test chooses which kinds fail to load through
 * an environment variable or a settings file, starts the service, lets game time pass the load
 * delay, then shows an ad and moves time on or taps Close. Results are read from counters raised
 * by the callbacks, the captured log, the panel's objects and the time scale. The settings parser
 * is also tested directly, without a game.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "HeadlessGame.h"
#include "online/CSAdMobManager.h"
#include "platform/Application.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace slots {
namespace {

constexpr const char* kVideoUnit = "local-rewarded-video-android";

class Advertising : public testing::Test {
 protected:
  // The variable belongs to the process and the file to the disk, so both would otherwise carry
  // over into the next test's settings.
  void TearDown() override {
    unsetenv(LocalAdSettings::kNoFillVariable);
    std::filesystem::remove(SettingsFile());
  }
  static std::filesystem::path SettingsFile() {
    return std::filesystem::path(Application::persistentDataPath()) / LocalAdSettings::kFileName;
  }

  // The service as the start-up scene makes it, with `noFill` kinds never loading;
  // a button beneath stands for the game.
  void Start(const char* noFill = "none") {
    // This must come before the service is built, so that the value is in place when the settings
    // are read. The last argument, 1, overwrites a value already in the environment.
    setenv(LocalAdSettings::kNoFillVariable, noFill, 1);
    game.world().Build([&] {
      ads = GameObject::Create("Ads")->AddComponent<CSAdMobManager>();
      GameObject* below = GameObject::Create("Spin");
      below->transform().size({300, 300});
      below->AddComponent<Image>()->raycastTarget = true;
      below->AddComponent<Button>()->onClick.Add([this] { ++spins; });
    });
    // Runs slightly past the default load delay, so a test starts with each kind already loaded or
    // failed. The extra 0.05 s keeps the check off the exact boundary.
    game.RunFor(settings.loadSeconds + 0.05);
  }
  int Count(std::string_view line) const {
    int n = 0;
    // Counts lines equal to the whole text, not lines that contain it; each comparison adds 0 or
    // 1.
    for (const LogLine& l : Debug::Captured()) n += l.text == line;
    return n;
  }
  GameObject* Panel() { return game.Find("Advertisement"); }
  std::string Countdown() {
    return game.Find("Advertisement/Board/Countdown")->GetComponent<Label>()->text();
  }

  HeadlessGame game;
  LocalAdSettings settings;  // the defaults
  CSAdMobManager* ads = nullptr;
  int spins = 0;
  int paid = 0;
};

// Follows a video through its whole length with both kinds loaded, which also shows that ShowAds
// prefers the video to the interstitial.
TEST_F(Advertising, BothLoadedTheVideoPaysAtItsEndNotAtClose) {
  Start();
  EXPECT_TRUE(game.Logged(std::string("!@#$ RequestRewardBasedVideo: ") + kVideoUnit));
  EXPECT_TRUE(game.Logged(std::string("!@#$ HandleRewardBasedVideoLoaded: AdEventArgs(") +
                          kVideoUnit + ")"));
  ASSERT_TRUE(ads->rewardBasedVideo()->IsLoaded());
  ASSERT_TRUE(ads->interstitial()->IsLoaded());
  ASSERT_TRUE(game.Tap("Spin"));
  EXPECT_EQ(spins, 1);

  ads->ShowAds([&] { ++paid; });
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(ads->rewardBasedVideo()->IsShowing());
  EXPECT_FALSE(ads->interstitial()->IsShowing());
  EXPECT_TRUE(game.Logged(std::string("!@#$ HandleRewardBasedVideoOpened event received: ") +
                          "AdEventArgs(" + kVideoUnit + ")"));
  EXPECT_EQ(Countdown(), "15");
  EXPECT_EQ(Time::timeScale(), 0) << "the game waits under the advertisement";
  ASSERT_TRUE(game.Tap("Spin"));
  EXPECT_EQ(spins, 1) << "the panel takes every tap";

  // After 14.5 of the 15 seconds half a second is left, and the label shows 1, so the countdown
  // rounds up. A further 0.55 s makes 15.05 and passes the end. The time scale is 0 all this
  // while, so the countdown cannot depend on scaled game time.
  game.RunFor(settings.rewardedVideoSeconds - 0.5);
  EXPECT_EQ(Countdown(), "1");
  EXPECT_EQ(paid, 0);
  game.RunFor(0.55);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(game.Logged("!@#$ HandleRewardBasedVideoRewarded: Reward(coins, 1)"));
  EXPECT_TRUE(game.Logged(std::string("!@#$ HandleRewardBasedVideoClosed: AdEventArgs(") +
                          kVideoUnit + ")"));
  // The payment and the closing are checked at once, but the panel is looked for only after one
  // more frame.
  game.Step();
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(Time::timeScale(), 1);
  ASSERT_TRUE(game.Tap("Spin"));
  EXPECT_EQ(spins, 2);

  // A new video is asked for at the close; the interstitial was never touched.
  EXPECT_EQ(Count(std::string("!@#$ RequestRewardBasedVideo: ") + kVideoUnit), 2);
  EXPECT_TRUE(ads->interstitial()->IsLoaded());
  game.RunFor(settings.loadSeconds + 0.05);
  EXPECT_TRUE(ads->rewardBasedVideo()->IsLoaded());
  // The completion has already run once. Calling the handler by hand, with a video loaded but not
  // showing, must not run it again, so the counter stays at 1.
  ads->HandleRewardBasedVideoRewarded(AdReward{});  // a stray reward pays nothing
  EXPECT_EQ(paid, 1);
}

// With no video to show, ShowAds falls back to the interstitial. Unlike the video, that pays
// however it closes: here first by a tap after 1 of its 5 seconds, then by running out.
TEST_F(Advertising, OnlyTheInterstitialPaysWhenClosedAndIsReplaced) {
  Start("rewardedVideo");
  EXPECT_TRUE(
      game.Logged("!@#$ HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
  ASSERT_FALSE(ads->rewardBasedVideo()->IsLoaded());
  InterstitialAd* first = ads->interstitial();
  ASSERT_TRUE(first->IsLoaded());

  // Asking for the video alone returns false and drops the completion. If it were kept and run
  // later, the count after the close below would be 2, not 1.
  EXPECT_FALSE(ads->ShowVideoRewardAd([&] { ++paid; }));
  ads->ShowAds([&] { ++paid; });
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Countdown(), "5");
  game.RunFor(1);
  EXPECT_EQ(paid, 0);
  ASSERT_TRUE(game.Tap("Advertisement/Board/Close"));
  EXPECT_EQ(paid, 1) << "closing an interstitial early still pays";
  InterstitialAd* second = ads->interstitial();
  EXPECT_NE(second, first) << "a new interstitial right after the close";
  EXPECT_TRUE(second->IsLoading());
  game.RunFor(settings.loadSeconds + 0.05);
  EXPECT_TRUE(second->IsLoaded());

  // Run to its end, it closes by itself and pays the same.
  ads->ShowAds([&] { ++paid; });
  game.RunFor(settings.interstitialSeconds + 0.05);
  EXPECT_EQ(paid, 2);
  game.Step();
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(Time::timeScale(), 1);
  // The failed video was never asked for again.
  EXPECT_EQ(Count(std::string("!@#$ RequestRewardBasedVideo: ") + kVideoUnit), 1);
}

TEST_F(Advertising, NothingLoadedShowsNothingAndNeverRetries) {
  Start("all");
  EXPECT_TRUE(
      game.Logged("!@#$ HandleInterstitialAdFailedToLoad event received with message: No fill"));
  EXPECT_TRUE(
      game.Logged("!@#$ HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
  ads->ShowAds([&] { ++paid; });
  EXPECT_FALSE(ads->ShowInterstitialAd([&] { ++paid; }));
  // Thirty seconds leave ample room for a delayed retry, yet the request count at the end is still
  // the one from start-up.
  game.RunFor(30);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(ads->interstitial()->IsLoading());
  EXPECT_FALSE(ads->rewardBasedVideo()->IsLoading());
  EXPECT_EQ(Count(std::string("!@#$ RequestRewardBasedVideo: ") + kVideoUnit), 1);
}

// The interstitial is held back so that nothing can replace the video while the next one loads.
// Closing at 7.5 of 15 seconds must release the time scale without paying.
TEST_F(Advertising, AVideoClosedEarlyPaysNothingAndTheNextOneWorks) {
  Start("interstitial");
  int early = 0;
  ads->ShowAds([&] { ++early; });
  game.RunFor(settings.rewardedVideoSeconds / 2);
  ASSERT_TRUE(game.Tap("Advertisement/Board/Close"));
  EXPECT_TRUE(game.Logged(std::string("!@#$ HandleRewardBasedVideoClosed: AdEventArgs(") +
                          kVideoUnit + ")"));
  EXPECT_FALSE(game.Logged("!@#$ HandleRewardBasedVideoRewarded: Reward(coins, 1)"));
  EXPECT_EQ(Time::timeScale(), 1);
  // This call finds nothing ready and shows nothing. The call after the reload passes an equal
  // completion, and the final count of 1 rather than 2 shows that the two do not add up.
  ads->ShowAds([&] { ++paid; });
  game.Step();
  EXPECT_EQ(Panel(), nullptr) << "no video yet, and no interstitial to stand in";

  game.RunFor(settings.loadSeconds);
  ASSERT_TRUE(ads->rewardBasedVideo()->IsLoaded());
  ads->ShowAds([&] { ++paid; });
  game.RunFor(settings.rewardedVideoSeconds + 0.05);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(early, 0) << "the completion of the unwatched video was replaced, never run";
}

TEST_F(Advertising, RequestsMarkTheTestDevices) {
  Start();
  const std::string id = CSAdMobManager::TestDeviceId();
  EXPECT_EQ(id.size(), 32u);
  // The cast matters because isxdigit is undefined for negative values, which a plain char may
  // hold.
  for (char c : id) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << id;
  // The two pointers have different types, so both are cast to their common base to let one list
  // hold them.
  for (const LocalAdUnit* unit : {static_cast<const LocalAdUnit*>(ads->interstitial()),
                                  static_cast<const LocalAdUnit*>(ads->rewardBasedVideo())})
    EXPECT_EQ(unit->lastRequest().testDevices, (std::vector<std::string>{"SIMULATOR", id}));
  EXPECT_EQ(ads->network()->appId(), ads->adMobAppIdAndroid);
  EXPECT_EQ(ads->interstitial()->adUnitId(), ads->adMobAppInterstitialAndroid);
}

TEST_F(Advertising, ASecondServiceRemovesItselfAndTheFirstKeepsItsAds) {
  Start();
  CSAdMobManager* second = nullptr;
  game.world().Build([&] { second = GameObject::Create("Ads 2")->AddComponent<CSAdMobManager>(); });
  (void)second;
  // The duplicate is looked for only after a frame has run. The instance pointer must still name
  // the first service, whose loaded ads then play and pay as usual.
  game.Step();
  EXPECT_EQ(game.Find("Ads 2"), nullptr);
  EXPECT_EQ(CSAdMobManager::instance, ads);
  EXPECT_TRUE(ads->interstitial()->IsLoaded());
  ads->ShowAds([&] { ++paid; });
  game.RunFor(settings.rewardedVideoSeconds + 0.05);
  EXPECT_EQ(paid, 1);
}

TEST_F(Advertising, LeavingWhileAnAdPlaysPaysNothingAndUnfreezes) {
  Start();
  ads->ShowAds([&] { ++paid; });
  game.RunFor(1);
  // The service goes one second into the video. The 20 seconds that follow outlast the 15-second
  // video, so a completion left pending would show up in the counter, and a time scale left at 0
  // would keep the game frozen.
  GameObject::DestroyImmediate(ads->gameObject());
  game.RunFor(20);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(Advertising, TheSettingsFileSetsLengthsAndFills) {
  {
    // The inner block closes the stream, which flushes the text to disk before the service reads
    // it.
    std::ofstream out(SettingsFile());
    out << R"({"interstitial": false, "rewardedVideoSeconds": 2, "loadSeconds": 0.25})";
  }
  Start("");  // the variable set but empty: the file decides
  EXPECT_FALSE(ads->interstitial()->IsLoaded());
  ASSERT_TRUE(ads->rewardBasedVideo()->IsLoaded());
  ads->ShowAds([&] { ++paid; });
  EXPECT_EQ(Countdown(), "2");
  // The file's length of 2 seconds replaces the default of 15, so 2.05 s is enough to reach the
  // payment.
  game.RunFor(2.05);
  EXPECT_EQ(paid, 1);
}

TEST(AdSettings, FileAndVariable) {
  struct Case {
    const char* file;
    const char* variable;
    bool interstitial, video;
    float videoSeconds;
    bool warned;
  };
  // A null variable means unset. A set variable decides both kinds: "none" makes the interstitial
  // load again although the file turned it off. Lengths still come from the file, so 3.5 seconds
  // combines with "interstitial". Names are matched without regard to case or surrounding spaces.
  // Bad input keeps the defaults and warns: an unknown name, broken JSON, an array at the top, a
  // negative length, a string for a boolean, or 1e300, which is beyond the range of a float.
  const Case cases[] = {
      {"", nullptr, true, true, 15, false},
      {R"({"rewardedVideo": false})", nullptr, true, false, 15, false},
      {R"({"rewardedVideoSeconds": 3.5})", "interstitial", false, true, 3.5f, false},
      {"", "video", true, false, 15, false},
      {"", " Interstitial , rewardedVideo ", false, false, 15, false},
      {"", "both", false, false, 15, false},
      {R"({"interstitial": false})", "none", true, true, 15, false},
      {"", "banner", true, true, 15, true},
      {"{not json", nullptr, true, true, 15, true},
      {"[1, 2]", nullptr, true, true, 15, true},
      {R"({"rewardedVideoSeconds": -4, "interstitial": "no"})", nullptr, true, true, 15, true},
      {R"({"rewardedVideoSeconds": 1e300})", nullptr, true, true, 15, true},
  };
  for (const Case& c : cases) {
    // Warnings are judged row by row, so those of the row before must be dropped first.
    Debug::ClearCaptured();
    const LocalAdSettings s = LocalAdSettings::Parse(c.file, c.variable);
    const std::string what = std::string(c.file) + " / " + (c.variable ? c.variable : "(unset)");
    EXPECT_EQ(s.interstitialFills, c.interstitial) << what;
    EXPECT_EQ(s.rewardedVideoFills, c.video) << what;
    EXPECT_FLOAT_EQ(s.rewardedVideoSeconds, c.videoSeconds) << what;
    bool warned = false;
    for (const LogLine& l : Debug::Captured()) warned |= l.level == LogLevel::Warning;
    EXPECT_EQ(warned, c.warned) << what;
  }
}

}  // namespace
}  // namespace slots
