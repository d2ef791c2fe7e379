/*
 * Checks two panels on small object trees built in code. The free game panel is driven through its
 * setters, and the tests read back its labels and whether the count object is active. The info
 * overlay is driven through Appear, Disappear and OnClose while a reel tween and its sound run
 * beside it. Game time passes only through game.Step and game.RunFor, and Time::timeScale is the
 * shared state that shows whether the machine is frozen.
 */
#include "PanelTestScene.h"
#include "panels/CSFreeGamePanel.h"
#include "panels/CSInfo.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace slots::testing {
namespace {

class FreeGamePanel : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Build([&] {
      panel = Make<CSFreeGamePanel>("FreeGamePanel");
      panel->countDisplay = Make("Count", panel->gameObject());
      panel->freeSpinsLabel = Make<Label>("Spins", panel->countDisplay);
      panel->winLabel = Make<Label>("Win", panel->gameObject());
    });
  }
  bool countShown() const { return panel->countDisplay->activeSelf(); }
  CSFreeGamePanel* panel = nullptr;
};

TEST_F(FreeGamePanel, TheCountShowsOnceWrittenAndStaysShown) {
  EXPECT_FALSE(panel->freeSpinEnable());
  EXPECT_FALSE(countShown());
  panel->freeSpins(8);
  EXPECT_EQ(panel->freeSpinsLabel->text(), "8");
  EXPECT_TRUE(countShown());
  // The text is spoiled by hand so that a second write of the same count, 8, would show up as a
  // change.
  panel->freeSpinsLabel->text("unchanged");
  panel->freeSpins(8);
  EXPECT_EQ(panel->freeSpinsLabel->text(), "unchanged");
  panel->freeSpins(1);
  // Zero is still shown as a number. Only freeSpinEnable(false) hides the count below.
  panel->freeSpins(0);
  EXPECT_EQ(panel->freeSpinsLabel->text(), "0");
  EXPECT_TRUE(countShown());
  panel->freeSpinEnable(false);
  EXPECT_FALSE(countShown());
}

TEST_F(FreeGamePanel, SpinWinsAddUp) {
  panel->win(0);
  // SetWin adds to the total while win(value) sets it: 0 + 120 + 37.5 = 157.5, which a float holds
  // exactly.
  panel->SetWin(120);
  panel->SetWin(37.5f);
  EXPECT_EQ(panel->win(), 157.5f);
  EXPECT_EQ(panel->winLabel->text(), "157.5");
}

TEST_F(FreeGamePanel, WorksWithoutItsLabels) {
  panel->countDisplay = nullptr;
  panel->freeSpinsLabel = nullptr;
  panel->winLabel = nullptr;
  panel->freeSpins(3);
  panel->SetWin(5);
  EXPECT_TRUE(panel->freeSpinEnable());
  EXPECT_EQ(panel->win(), 5);
}

// --- the paytable overlay

class InfoPanel : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Build([&] {
      GameObject* go = Make("Info");
      background = go->AddComponent<Image>();
      background->color({0, 0, 0, 0});
      group = go->AddComponent<CanvasGroup>();
      info = go->AddComponent<CSInfo>();
      info->duration = 0.5f;
      info->board = Make("Board", go);
      boardGroup = info->board->AddComponent<CanvasGroup>();
      reel = Make("Reel");
    });
    game.Step();
  }
  // A reel turning in game time, as the machine's are.
  void SpinReel() {
    reel->transform().localPosition({0, 0});
    Tween::MoveLocalY(reel, -1000, 1.0f);
    sound->Play("reel_spin");
  }
  float reelY() const { return reel->transform().localPosition().y; }

  CSInfo* info = nullptr;
  Image* background = nullptr;
  CanvasGroup* group = nullptr;
  CanvasGroup* boardGroup = nullptr;
  GameObject* reel = nullptr;
};

TEST_F(InfoPanel, OpeningFreezesTheMachineAndClosingLetsItRunOn) {
  EXPECT_FALSE(group->blocksRaycasts);
  SpinReel();
  // Half of the one-second tween has run when the overlay opens, so the reel is caught on its way.
  game.RunFor(0.5);
  info->Appear(0.75f);
  EXPECT_TRUE(info->active());
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(rec->playingCount("reel_spin"), 0) << "paused";
  const float frozenAt = reelY();
  // Longer than the 0.5 s duration, so the opening animations must be done although scaled time
  // stands still.
  game.RunFor(0.6);
  EXPECT_EQ(reelY(), frozenAt);
  // Its own animations ran in real time.
  EXPECT_NEAR(background->color().a, 0.75f, 1e-4);
  EXPECT_NEAR(boardGroup->alpha(), 1, 1e-4);
  EXPECT_NEAR(info->board->transform().localScale().x, 1, 1e-4);
  info->OnClose();
  // The two runs bracket the end of closing: not over after 0.38 s, over after 0.42 s.
  game.RunFor(0.38);
  EXPECT_EQ(Time::timeScale(), 0) << "still frozen while the backdrop fades";
  EXPECT_TRUE(info->active());
  game.RunFor(0.04);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(info->active());
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(rec->playingCount("reel_spin"), 1) << "resumed";
  // The tween had 0.5 s left when it was frozen, so 0.6 s carries it to its end.
  game.RunFor(0.6);
  EXPECT_NEAR(reelY(), -1000, 1e-3) << "ran on from where it stood";
}

TEST_F(InfoPanel, OpeningAgainRestartsTheAnimationsOnly) {
  info->Appear(0.75f);
  game.RunFor(0.2);
  Time::timeScale(0.5f);  // someone else's business; a second opening leaves it alone
  info->Appear(0.75f);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_EQ(background->color().a, 0) << "the backdrop fades in again";
  EXPECT_EQ(info->board->transform().localScale().x, 0);
  EXPECT_TRUE(info->active());
}

TEST_F(InfoPanel, DisappearAloneLeavesItOpen) {
  info->Appear(0.75f);
  game.RunFor(0.5);
  bool faded = false;
  // Disappear only fades the backdrop and calls back. Restoring the time scale and clearing active
  // happen on the OnClose path.
  info->Disappear([&] { faded = true; });
  game.RunFor(0.45);
  EXPECT_TRUE(faded);
  EXPECT_TRUE(info->active());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_NEAR(background->color().a, 0, 1e-4);
}

}  // namespace
}  // namespace slots::testing
