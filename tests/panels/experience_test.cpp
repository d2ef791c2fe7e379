/*
 * Checks the experience panel and the level-up alert it opens. A gain changes level and points at
 * once and saves them, while the bar, the level text and the alert follow over about a second, so
 * the tests compare true values right after the call and the display after running the game. A new
 * gain replaces the display of the one before, including its pending alert. The alert tests reuse
 * the same scene and open the alert directly, checking its reward and the way its stars return to
 * their designed look.
 */
#include <string>

#include "PanelTestScene.h"
#include "panels/CSExperiencePanel.h"
#include "panels/CSLevelUpAlert.h"
#include "platform/Particles.h"
#include "platform/Tween.h"
#include "platform/ui/RichLabel.h"

namespace slots::testing {
namespace {

// power 100, increasePercent 0.5: level 1 needs 10000 points, level 2 22500,
// level 3 40000.
class Experience : public PanelTest {
 protected:
  void Open(int32_t level, float xpValue) {
    // Level and points go into the settings before Build, since the panel reads them on creation.
    settings->level(level);
    settings->xp(xpValue);
    Build([&] {
      GameObject* top = Make("TopPanel");
      panel = Make<CSExperiencePanel>("Experience", top);
      panel->power = 100;
      panel->increasePercent = 0.5f;
      panel->progress = Make("Progress", panel->gameObject());
      panel->progress->transform().size({400, 40});
      panel->bar = Make("Bar", panel->progress);
      // Pivot on the left edge, so a change of width moves the right end alone. At x -200 the bar
      // starts at the left end of the 400 wide frame, and the odd y of 3 would expose code that
      // recentres it.
      panel->bar->transform().pivot({0, 0.5f});
      panel->bar->transform().localPosition({-200, 3});
      panel->bar->transform().size({400, 30});
      panel->icon = Make("Icon", panel->gameObject());
      panel->icon->transform().localPosition({-240, 0});
      panel->levelText = Make<Label>("Level", panel->gameObject());
      panel->percentText = Make<Label>("Percent", panel->gameObject());
      auto* fx = Make<ParticleSystem>("XpFx", panel->gameObject());
      fx->main.duration = 1;
      fx->gameObject()->SetActive(false);
      panel->particle = fx;
      alert = MakeAlert();
      panel->alert = alert;
      betLabel = Make<Label>("Bet");
      betLabel->gameObject()->transform().localPosition({0, -400});
    });
    game.Step();
  }

  // Builds the alert's object tree by hand. The names matter where children are looked up by path,
  // as with Title/Stars below.
  CSLevelUpAlert* MakeAlert() {
    GameObject* go = Make("LevelUpAlert");
    go->AddComponent<Image>();
    auto* a = go->AddComponent<CSLevelUpAlert>();
    a->canvas = go->AddComponent<CanvasGroup>();
    a->title = Make("TitleHolder", go);
    GameObject* t = Make("Title", a->title);
    Make("LevelUp Text", t);
    GameObject* stars = Make("Stars", t);
    for (int i = 0; i < 3; ++i) {
      GameObject* s = Make("Star" + std::to_string(i), stars);
      // Each star gets its own place, angle and alpha (star 2: 200, 20, 60 degrees, 1.0), so a
      // look restored to the wrong star is noticed.
      s->transform().localPosition({i * 100.f, i * 10.f});
      s->transform().localRotation(i * 30.f);
      s->AddComponent<Image>()->color({1, 0.9f, 0.2f, 0.5f + i * 0.25f});
    }
    a->board = Make("BoardHolder", go);
    Make("Content", a->board);
    a->level = Make<Label>("LevelNumber", a->board);
    a->rewardLabel = Make<RichLabel>("Reward", a->board);
    return a;
  }

  // Counts the sparks in flight. Copies share the template's name and parent, so three matches
  // mean two copies.
  int XpCopies() const {
    int n = 0;
    for (size_t i = 0; i < panel->gameObject()->childCount(); ++i)
      if (panel->gameObject()->child(i)->name() == "XpFx") ++n;
    return n - 1;  // the template
  }
  float BarWidth() const { return panel->bar->transform().size().x; }

  CSExperiencePanel* panel = nullptr;
  CSLevelUpAlert* alert = nullptr;
  Label* betLabel = nullptr;
};

TEST_F(Experience, ShowsTheSavedLevelAndProgressOnCreation) {
  Open(1, 4246);
  EXPECT_EQ(panel->max(), 10000);
  EXPECT_EQ(panel->levelText->text(), "1");
  // 4246 of 10000 is 42.46 percent, rounded to one decimal.
  EXPECT_EQ(panel->percentText->text(), "42.5%");
  EXPECT_NEAR(BarWidth(), 0.4246f * 400, 0.01);
  // The fill keeps its left edge and its vertical offset.
  EXPECT_NEAR(panel->bar->transform().localPosition().x, -200, 0.01);
  EXPECT_EQ(panel->bar->transform().localPosition().y, 3);
}

TEST_F(Experience, ThresholdsGrowWithTheSquareOfTheLevel) {
  Open(1, 0);
  EXPECT_EQ(panel->MaxForLevel(1), 10000);
  // The thresholds are the squares of 100, 150 and 200: the root grows by half of power with each
  // level.
  EXPECT_EQ(panel->MaxForLevel(2), 22500);
  EXPECT_EQ(panel->MaxForLevel(3), 40000);
}

TEST_F(Experience, NothingOrLessChangesNothing) {
  Open(1, 500);
  for (float v : {0.0f, -50.0f}) {
    panel->AddValue(v, betLabel->gameObject());
    EXPECT_EQ(panel->xp(), 500);
    EXPECT_EQ(XpCopies(), 0);
    EXPECT_FALSE(Tween::IsTweening(panel->gameObject()));
  }
}

TEST_F(Experience, ALevelUpCarriesOverAndTheAlertOpensAfterOneSecond) {
  Open(1, 9000);
  panel->AddValue(3000, betLabel->gameObject());
  // True values at once, saved.
  EXPECT_EQ(panel->level(), 2);
  EXPECT_EQ(panel->xp(), 2000);
  EXPECT_EQ(panel->max(), 22500);
  EXPECT_EQ(Saved().level, 2);
  EXPECT_EQ(Saved().xp, 2000);
  EXPECT_EQ(XpCopies(), 1);
  // The bar fills to the end, the level steps up, the bar goes on from 0.
  game.RunFor(0.3);
  EXPECT_EQ(panel->levelText->text(), "1");
  EXPECT_GT(BarWidth(), 0.97f * 400);
  game.RunFor(0.1);
  EXPECT_EQ(panel->levelText->text(), "2");
  EXPECT_LT(BarWidth(), 0.05f * 400);
  // 0.95 s in all, just short of the alert; the next run passes the full second.
  game.RunFor(0.55);
  EXPECT_FALSE(alert->active());
  game.RunFor(0.1);
  EXPECT_TRUE(alert->active());
  EXPECT_EQ(alert->shownLevel(), 2);
  EXPECT_EQ(alert->reward(), 1760);
  EXPECT_NEAR(BarWidth(), 2000.f / 22500 * 400, 0.5);
  EXPECT_EQ(panel->percentText->text(), "8.9%");
  EXPECT_EQ(rec->count("levelup"), 1);
}

TEST_F(Experience, AGainOverTwoThresholdsRaisesTwoLevelsAndOpensOneAlert) {
  Open(1, 0);
  // 32600 points pass 10000 and then 22500, which leaves 100 at level 3.
  panel->AddValue(10000 + 22500 + 100, nullptr);
  EXPECT_EQ(panel->level(), 3);
  EXPECT_EQ(panel->xp(), 100);
  EXPECT_EQ(XpCopies(), 0) << "no element, no particle";
  game.RunFor(1.1);
  EXPECT_EQ(alert->shownLevel(), 3);
  EXPECT_EQ(panel->levelText->text(), "3");
  EXPECT_EQ(Saved().rewardAlertCount, 1) << "opened once";
}

TEST_F(Experience, ASecondGainCancelsTheFirstsAlert) {
  Open(1, 9500);
  // 9500 + 1000 passes 10000, so level 2 starts with 500 points and an alert is pending.
  panel->AddValue(1000, nullptr);  // crosses
  game.RunFor(0.5);
  panel->AddValue(100, nullptr);  // does not
  // Runs past the end of both gains, so an alert that was merely delayed would have opened too.
  game.RunFor(2);
  EXPECT_FALSE(alert->active());
  EXPECT_EQ(panel->level(), 2);
  EXPECT_EQ(panel->levelText->text(), "2");
  EXPECT_EQ(panel->xp(), 600);
  // A second gain that crosses too opens the alert once, at its own end.
  panel->AddValue(22000, nullptr);
  game.RunFor(0.5);
  panel->AddValue(1, nullptr);
  // 1.4 s after the large gain, when its own alert would be open, yet before the small gain's
  // second is over.
  game.RunFor(0.9);
  EXPECT_FALSE(alert->active());
  // 101 + 40000 passes 40000, so level 4 is reached and this gain is left to finish.
  panel->AddValue(40000, nullptr);
  game.RunFor(1.05);
  EXPECT_TRUE(alert->active());
  EXPECT_EQ(alert->shownLevel(), 4);
}

TEST_F(Experience, TheSparkFliesFromTheBetToTheIcon) {
  Open(1, 0);
  panel->AddValue(100, betLabel->gameObject());
  GameObject* copy = nullptr;
  for (size_t i = 0; i < panel->gameObject()->childCount(); ++i) {
    GameObject* c = panel->gameObject()->child(i);
    if (c->name() == "XpFx" && c != panel->particle->gameObject()) copy = c;
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().position(), Vec3(0, -400));
  Ref<GameObject> spark(copy);
  // Just past nine tenths of the effect's one second: the flight is over and the spark has not yet
  // ended.
  game.RunFor(0.91);
  ASSERT_TRUE(spark);
  EXPECT_NEAR(copy->transform().position().x, panel->icon->transform().position().x, 0.5);
  EXPECT_NEAR(copy->transform().position().y, panel->icon->transform().position().y, 0.5);
  game.RunFor(3);
  EXPECT_FALSE(spark);
}

TEST_F(Experience, BrokenThresholdsOrPointsDoNotHangTheGame) {
  // Counts the captured errors about a threshold that cannot be passed; the count grows over the
  // test, first to 1 and then to 2.
  auto complaints = [] {
    int n = 0;
    for (const LogLine& l : Debug::Captured())
      if (l.level == LogLevel::Error && l.text.find("cannot be passed") != std::string::npos) ++n;
    return n;
  };
  Open(1, 0);
  panel->power = 0;  // every threshold after this level is 0
  // The threshold of level 1 was worked out before power changed, so 10000 points pass it once.
  // The next threshold is 0, and subtracting it would never bring the points below it, so the loop
  // has to stop with an error.
  panel->AddValue(10000, nullptr);
  EXPECT_EQ(panel->level(), 2);
  EXPECT_EQ(complaints(), 1);
  // Points so large that a threshold no longer changes them.
  panel->power = 100;
  // Neighbouring floats are about 2e31 apart at this size, so subtracting a threshold of some ten
  // thousand leaves the value as it was and a plain loop would not end.
  panel->xp(3.0e38f);
  panel->AddValue(1, nullptr);
  EXPECT_EQ(complaints(), 2);
  EXPECT_EQ(Saved().xp, 3.0e38f) << "nothing lost";
}

// --- the alert

class LevelUpAlert : public Experience {};

TEST_F(LevelUpAlert, TheRewardGrowsWithTheSquareOfTheLevel) {
  Open(1, 0);
  // The reward is 440 times the level squared: level 3 gives 440 x 9 = 3960.
  for (auto [lvl, reward] : {std::pair{1, 440.f}, {2, 1760.f}, {3, 3960.f}, {10, 44000.f}}) {
    alert->Appear(lvl, nullptr);
    EXPECT_EQ(alert->reward(), reward) << lvl;
    EXPECT_EQ(alert->level->text(), std::to_string(lvl));
  }
}

TEST_F(LevelUpAlert, StarsBurstFromTheFirstStarToTheirDesignedLook) {
  Open(1, 0);
  GameObject* stars = alert->title->Find("Title/Stars");
  ASSERT_NE(stars, nullptr);
  alert->Appear(2, nullptr);
  ASSERT_EQ(alert->stars().size(), 3u);
  // The designed look is recorded when the alert opens, before the stars are gathered at the first
  // star and made transparent.
  EXPECT_EQ(alert->stars().at(2).position, Vec3(200, 20));
  EXPECT_EQ(alert->stars().at(2).rotation.z, 60);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(stars->child(i)->transform().localPosition(), Vec3(0, 0));
    EXPECT_EQ(stars->child(i)->GetComponent<Image>()->color().a, 0);
  }
  game.RunFor(0.45);
  EXPECT_EQ(stars->child(2)->transform().localPosition(), Vec3(0, 0)) << "waits for the ribbon";
  // 1.6 s in all, enough for the wait and for the burst after it.
  game.RunFor(0.1 + 1.05);
  for (size_t i = 0; i < 3; ++i) {
    const Vec3 p = stars->child(i)->transform().localPosition();
    EXPECT_NEAR(p.x, i * 100.f, 0.01);
    EXPECT_NEAR(p.y, i * 10.f, 0.01);
    EXPECT_NEAR(stars->child(i)->transform().localRotation(), i * 30.f, 0.01);
    EXPECT_NEAR(stars->child(i)->GetComponent<Image>()->color().a, 0.5f + i * 0.25f, 0.001);
  }
  EXPECT_EQ(alert->rewardLabel->text(), "<sprite=0> 1760");
  // Opening again keeps the designed look.
  alert->Appear(3, nullptr);
  // Interrupts the opening while the stars are still gathered at the first star. Recording the
  // look again at this point would take 0 for star 2's place, and it would never return to 200.
  game.RunFor(0.2);
  alert->Appear(4, nullptr);
  game.RunFor(1.6);
  EXPECT_NEAR(stars->child(2)->transform().localPosition().x, 200, 0.01);
}

}  // namespace
}  // namespace slots::testing
