/*
 * Drives the reward alert through opening, collecting, doubling and closing, and then the shine
 * that sweeps over its title. The alert is built by hand together with a bank panel, and the tests
 * step game time to look at it between the phases of its animation. Opening only shows a reward
 * and doubling only raises it; coins reach the bank and the save on collect. A double also depends
 * on the remote switch, the saved count of openings and an advertisement that has really paid.
 */
#include <cstdlib>
#include <string>

#include "Coins.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSGlowAnimation.h"
#include "online/CSAdMobManager.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/PanelTestScene.h"
#include "platform/Particles.h"
#include "platform/Time.h"
#include "platform/ui/RichLabel.h"

namespace slots::testing {
namespace {

class RewardAlert : public PanelTest {
 protected:
  // The starting balance of 1000 underlies the sums in the tests, such as 1000 + 2500 = 3500. The
  // bank is made before the alert because `MakeAlert` hands it over as the coin panel.
  void SetUp() override {
    PanelTest::SetUp();
    settings->doubleFrequency = 1;  // every opening may offer the double
    Balance(1000);
    Build([&] {
      bank = Make<CSBankCoinPanel>("Coins");
      bank->formatText = false;
      bank->text = Make<Label>("Text", bank->gameObject());
      alert = MakeAlert("RewardAlert");
    });
    game.Step();
  }

  // Object names and nesting matter here, since children such as Board/Layout/Double are found by
  // path. The holder sizes set the travel: the title starts 200 below its place and the board 400
  // above.
  CSAlertRewardAnim* MakeAlert(const std::string& name) {
    GameObject* go = Make(name);
    go->AddComponent<Image>();
    auto* a = go->AddComponent<CSAlertRewardAnim>();
    a->coinPanel = bank;
    a->canvas = go->AddComponent<CanvasGroup>();
    GameObject* content = Make("Content", go);
    a->innerCanvas = content->AddComponent<CanvasGroup>();
    a->ribbon = Make("Ribbon", content);
    a->ribbon->transform().size({800, 120});
    a->title = Make("TitleHolder", content);
    a->title->transform().size({600, 200});
    GameObject* t = Make("Title", a->title);
    // An offset other than zero lets a test tell a return to the title's own place from a return
    // to the origin.
    t->transform().localPosition({0, 50});
    t->AddComponent<Image>();
    t->AddComponent<CSGlowAnimation>()->duration = 0.5f;
    a->board = Make("BoardHolder", content);
    a->board->transform().size({700, 400});
    GameObject* b = Make("Board", a->board);
    b->transform().localPosition({0, -30});
    Make<Button>("Double", Make("Layout", b));
    a->rewardLabel = Make<RichLabel>("Reward", b);
    auto* fx = Make<ParticleSystem>("Fireworks", go);
    fx->gameObject()->tag(CSAlert::kParticleTag);
    // Longer than the 2 s a test waits before collecting, so fireworks gone after that were
    // removed and did not burn out.
    fx->main.duration = 5;
    // The tag search passes over inactive objects, so the template itself is not counted by
    // `Fireworks`.
    fx->gameObject()->SetActive(false);
    a->fireworks = fx;
    return a;
  }
  GameObject* Double(CSAlertRewardAnim* a) const { return a->board->Find("Board/Layout/Double"); }
  GameObject* Title(CSAlertRewardAnim* a) const { return a->title->Find("Title"); }
  int Fireworks() const {
    int n = 0;
    for (GameObject* go : GameObject::FindGameObjectsWithTag(CSAlert::kParticleTag))
      if (go->GetComponent<ParticleSystem>()) ++n;
    return n;
  }
  // The advertising service with the kinds named in `noFill` never loading,
  // once its loads have ended.
  void WithAdvertising(const char* noFill = "none") {
    // Set only while the manager is being built, then removed so that a later manager does not
    // inherit the missing ads.
    setenv(LocalAdSettings::kNoFillVariable, noFill, 1);
    Build([&] { ads = Make<CSAdMobManager>("Ads"); });
    unsetenv(LocalAdSettings::kNoFillVariable);
    // The extra 0.05 s carries the run past the frame in which loading ends.
    game.RunFor(LocalAdSettings().loadSeconds + 0.05);
  }
  // Plays the ad on show to its end.
  void WatchToTheEnd() { game.RunFor(LocalAdSettings().rewardedVideoSeconds + 0.05); }

  CSBankCoinPanel* bank = nullptr;
  CSAlertRewardAnim* alert = nullptr;
  CSAdMobManager* ads = nullptr;
};

TEST_F(RewardAlert, ClosedAtStartWithTheDoubleButtonHidden) {
  EXPECT_FALSE(alert->active());
  EXPECT_EQ(alert->canvas->alpha(), 0);
  EXPECT_FALSE(alert->canvas->blocksRaycasts);
  EXPECT_FALSE(Double(alert)->activeSelf());
  // Closed means zero width only; the ribbon keeps its height of 120.
  EXPECT_EQ(alert->ribbon->transform().size(), (Vec2{0, 120}));
  // The title waits below its place, the board above.
  EXPECT_EQ(Title(alert)->transform().localPosition(), Vec3(0, 50 - 200));
  EXPECT_EQ(alert->board->Find("Board")->transform().localPosition(), Vec3(0, -30 + 400));
}

// The ribbon takes the first 0.5 s, and the callback runs when it is fully open. Title, board and
// reward roll then take about another second.
TEST_F(RewardAlert, OpensWithRibbonThenSlidesAndRollsTheReward) {
  int started = 0;
  alert->AppearWithReward(2500, [&] { ++started; });
  EXPECT_TRUE(alert->active());
  EXPECT_EQ(alert->canvas->alpha(), 1);
  EXPECT_TRUE(alert->innerCanvas->interactable);
  EXPECT_EQ(Time::timeScale(), 1) << "alerts leave the game running";
  EXPECT_EQ(rec->count("Win_0"), 1);
  EXPECT_EQ(Saved().rewardAlertCount, 1);
  EXPECT_EQ(alert->rewardLabel->text(), "");
  EXPECT_EQ(Fireworks(), 1);
  EXPECT_TRUE(game.Logged("config_double_effect 1"));
  EXPECT_TRUE(game.Logged("show double button"));
  EXPECT_TRUE(Double(alert)->activeSelf());
  game.RunFor(0.25);
  // Half of the 0.5 s gives half of the 800 width; the tolerance of 20 allows for frame steps.
  EXPECT_NEAR(alert->ribbon->transform().size().x, 400, 20);
  EXPECT_EQ(started, 0);
  game.RunFor(0.27);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(alert->ribbon->transform().size().x, 800, 1e-3);
  EXPECT_NEAR(alert->gameObject()->GetComponent<Image>()->color().a, 0.8f, 1e-4);
  game.RunFor(1.05);
  EXPECT_EQ(Title(alert)->transform().localPosition(), Vec3(0, 50));
  EXPECT_EQ(alert->board->Find("Board")->transform().localPosition(), Vec3(0, -30));
  EXPECT_EQ(alert->rewardLabel->text(), "<sprite=0> 2500");
  EXPECT_TRUE(Title(alert)->GetComponent<CSGlowAnimation>()->enable()) << "shines while open";
}

// The money is in the bank and the save as soon as `OnCollect` returns; only the bank's text and
// the alert's fading need time afterwards.
TEST_F(RewardAlert, CollectPaysWithTheCountUpAndCloses) {
  alert->AppearWithReward(2500, nullptr);
  game.RunFor(2);
  alert->OnCollect();
  EXPECT_EQ(bank->bank(), 3500);
  EXPECT_EQ(Saved().coins, 3500);
  EXPECT_EQ(rec->count("slot_coins"), 1);
  EXPECT_TRUE(game.Logged("Dissapper"));
  // The fireworks are counted only after a frame has passed, which gives their removal time to
  // take effect.
  game.Step();
  EXPECT_EQ(Fireworks(), 0);
  game.RunFor(1.05);
  EXPECT_FALSE(alert->active());
  EXPECT_EQ(alert->canvas->alpha(), 0);
  EXPECT_FALSE(alert->canvas->blocksRaycasts);
  EXPECT_FALSE(Title(alert)->GetComponent<CSGlowAnimation>()->enable());
  EXPECT_EQ(bank->text->text(), "3500.00");
}

TEST_F(RewardAlert, ARewardOfNothingRollsToZeroAndPaysNothing) {
  alert->AppearWithReward(0, nullptr);
  game.RunFor(1.6);
  EXPECT_EQ(alert->rewardLabel->text(), "<sprite=0> 0");
  alert->OnCollect();
  EXPECT_EQ(bank->bank(), 1000);
  EXPECT_EQ(rec->count("slot_coins"), 0);
}

// The reward goes from 300 to 600 when the video has paid, and the label needs another second to
// roll there. Collecting then brings 1000 to 1600.
TEST_F(RewardAlert, DoublingAfterAnAdvertisementPaysTwiceTheRewardOnce) {
  WithAdvertising();
  alert->AppearWithReward(300, nullptr);
  game.RunFor(1.6);
  alert->OnDouble();
  EXPECT_EQ(alert->reward(), 300) << "nothing until the video has paid";
  WatchToTheEnd();
  EXPECT_EQ(alert->reward(), 600);
  EXPECT_FALSE(Double(alert)->activeSelf());
  game.RunFor(1.05);
  EXPECT_EQ(alert->rewardLabel->text(), "<sprite=0> 600");
  EXPECT_EQ(bank->bank(), 1000) << "coins are paid on collect";
  alert->OnCollect();
  EXPECT_EQ(bank->bank(), 1600);
  // Arrives after the double is used up and the reward collected, so neither the reward nor the
  // saved coins may move.
  ads->HandleRewardBasedVideoRewarded(AdReward{});  // a stray second reward event
  EXPECT_EQ(alert->reward(), 600);
  game.RunFor(0.5);
  EXPECT_EQ(Saved().coins, 1600);
}

TEST_F(RewardAlert, TheInterstitialStandsInForAMissingVideo) {
  WithAdvertising("rewardedVideo");
  alert->AppearWithReward(300, nullptr);
  alert->OnDouble();
  EXPECT_EQ(alert->reward(), 300);
  // With an interstitial the double is granted on closing it, not on showing it.
  ASSERT_TRUE(game.Tap("Advertisement/Board/Close"));
  EXPECT_EQ(alert->reward(), 600);
}

TEST_F(RewardAlert, NoAdvertisementMeansNoDouble) {
  WithAdvertising("all");  // nothing loads
  alert->AppearWithReward(300, nullptr);
  alert->OnDouble();
  // A reward event counts only while a double is waiting for it; `OnDouble` found no ad, so none
  // is. The button stays for another try.
  ads->HandleRewardBasedVideoRewarded(AdReward{});
  EXPECT_EQ(alert->reward(), 300);
  EXPECT_TRUE(Double(alert)->activeSelf());
  // Destroyed at once, so the next line already runs without the service.
  GameObject::DestroyImmediate(ads->gameObject());
  alert->OnDouble();  // no advertising service at all
  EXPECT_EQ(alert->reward(), 300);
}

// Each opening raises the saved count by one, so resetting it to 0 makes every case open at 1,
// which suits a frequency of 1 but not 2. The switch must be exactly 1: both 0 and 2 leave the
// button hidden.
TEST_F(RewardAlert, TheDoubleButtonNeedsTheRemoteSwitchAndTheSavedTurn) {
  CSFirebaseRemoteConfig* config = nullptr;
  Build([&] { config = Make<CSFirebaseRemoteConfig>("Config"); });
  struct Case {
    int32_t effect;
    int32_t doubleFrequency;
    bool shown;
  };
  for (const Case& c : {Case{1, 1, true}, Case{0, 1, false}, Case{2, 1, false},
                        Case{1, 2, false} /* the count reaches 1, 3, 5.. */}) {
    config->Loaded({{"config_double_effect", c.effect}});
    settings->doubleFrequency = c.doubleFrequency;
    settings->rewardAlertCount(0);
    // The alert is never closed between cases, so the button shown by the first would otherwise
    // still be there in the second.
    alert->EnableDoubleButton(false);
    // Without this, "show double button" logged by an earlier case would satisfy the check below.
    Debug::ClearCaptured();
    alert->AppearWithReward(10, nullptr);
    EXPECT_TRUE(game.Logged("config_double_effect " + std::to_string(c.effect)));
    EXPECT_EQ(Double(alert)->activeSelf(), c.shown) << c.effect << " " << c.doubleFrequency;
    EXPECT_EQ(game.Logged("show double button"), c.shown);
  }
}

TEST_F(RewardAlert, ClosingAnyAlertRemovesEveryAlertsFireworks) {
  CSAlertRewardAnim* other = nullptr;
  Build([&] { other = MakeAlert("OtherAlert"); });
  other->overlay = true;  // both on screen at once
  alert->AppearWithReward(1, nullptr);
  other->AppearWithReward(1, nullptr);
  EXPECT_EQ(Fireworks(), 2);
  bool closed = false;
  // Closing clears by tag across the whole scene, so the first alert loses its fireworks too
  // although it stays open.
  other->Disappear([&] { closed = true; });
  game.Step();
  EXPECT_EQ(Fireworks(), 0);
  EXPECT_TRUE(alert->active());
  game.RunFor(0.45);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(other->active());
  EXPECT_NE(alert->fireworks.get(), nullptr) << "templates are kept";
}

TEST_F(RewardAlert, AnAlertWithoutItsOptionalPartsOpensAndCloses) {
  CSAlertRewardAnim* bare = nullptr;
  Build([&] { bare = Make<CSAlertRewardAnim>("Bare"); });
  int started = 0, closed = 0;
  bare->AppearWithReward(50, [&] { ++started; });
  game.RunFor(0.55);
  EXPECT_EQ(started, 1);
  // No advertising service exists here, so this changes nothing: the bank ends at 1050, not 1100.
  bare->OnDouble();
  bare->OnCollect();  // no bank of its own: the ledger pays it all the same
  // Collecting has already begun to close the alert; a second close must still run its callback,
  // and only once.
  bare->Disappear([&] { ++closed; });
  game.RunFor(0.45);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(bare->active());
  EXPECT_EQ(bank->bank(), 1050) << "the screen's bank shows it";
  EXPECT_EQ(Saved().coins, 1050);
}

// --- the shine

class Shine : public PanelTest {
 protected:
  // Hides the base class's `Make`, hence the qualified call inside. A repeat of -1 keeps the shine
  // sweeping until it is disabled.
  CSGlowAnimation* Make(bool animateOnWake, bool ignoreTimeScale, int repeat = -1) {
    CSGlowAnimation* g = nullptr;
    Build([&] {
      g = PanelTest::Make<CSGlowAnimation>("Title");
      g->gameObject()->AddComponent<Image>();
      g->location = 2;
      g->duration = 0.5f;
      g->animateOnWake = animateOnWake;
      g->ignoreTimeScale = ignoreTimeScale;
      g->repeat = repeat;
    });
    return g;
  }
};

TEST_F(Shine, SweepsAfterAPauseAndStopsAtZero) {
  CSGlowAnimation* g = Make(false, false);
  game.Step();
  EXPECT_NE(g->material(), nullptr);
  g->enable(true);
  // Each sweep of 1 s runs v from -0.5 to 1: still for a third, then across.
  game.RunFor(0.3);
  // While v is still below zero the shine reports 0, not its base location of 2.
  EXPECT_EQ(g->shineLocation(), 0);
  // At 0.6 s v is -0.5 + 1.5 * 0.6 = 0.4, which puts the shine near 2 + 0.4.
  game.RunFor(0.3);
  EXPECT_GT(g->shineLocation(), 2);
  EXPECT_LT(g->shineLocation(), 3);
  game.RunFor(0.41);
  const float end = g->shineLocation();
  EXPECT_NEAR(end, 3, 0.05);
  game.RunFor(0.25);
  EXPECT_EQ(g->shineLocation(), end) << "holds while the next sweep waits";
  // About 0.46 s into the second sweep v is near 0.19, so the shine is back close to 2.2.
  game.RunFor(0.2);
  EXPECT_LT(g->shineLocation(), end) << "swept again";
  g->enable(false);
  EXPECT_EQ(g->shineLocation(), 0);
  game.RunFor(1);
  EXPECT_EQ(g->shineLocation(), 0);
}

// The one-second delay is bracketed by looks at 0.95 s and 1.05 s. With the time scale at 0, only
// a shine that ignores it gets through the delay; the other is still waiting after 2 s.
TEST_F(Shine, StartsByItselfAfterOneSecondAndCanIgnoreTheFrozenGame) {
  CSGlowAnimation* g = Make(true, true, 1);
  Time::timeScale(0);
  game.RunFor(0.95);
  EXPECT_FALSE(g->enable());
  game.RunFor(0.1);
  EXPECT_TRUE(g->enable());
  game.RunFor(0.8);
  EXPECT_GT(g->shineLocation(), 2);
  CSGlowAnimation* frozen = Make(true, false);
  game.RunFor(2);
  EXPECT_FALSE(frozen->enable()) << "game time stands still";
}

}  // namespace
}  // namespace slots::testing
