/*
 * Drives a modal panel, and the message box that builds on it, through opening, closing and input
 * in a small scene. Opening stops game time, takes input and animates the backdrop and board;
 * closing plays the way out first, and only then gives time and input back and runs the close
 * callback. The fixture wires the panel and steps one frame, after which the tests make a call,
 * let frames run and check the scene. Time scale is global, so a frozen panel is visible to the
 * reel tween and the sound too.
 */
#include "lobby/CSAppear.h"
#include "lobby/CSMessageBox.h"
#include "panels/PanelTestScene.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace slots::testing {
namespace {

class ModalPanel : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Build([&] {
      GameObject* go = Make("MessageBox");
      backdrop = go->AddComponent<Image>();
      backdrop->color({0, 0, 0, 1});
      group = go->AddComponent<CanvasGroup>();
      box = go->AddComponent<CSMessageBox>();
      box->duration = 0.5f;
      board = Make("Board", go);
      boardGroup = board->AddComponent<CanvasGroup>();
      box->title = Make<Label>("Title", board);
      box->body = Make<Label>("Body", board);
      reel = Make("Reel");
    });
    // The backdrop is built opaque, so the zero alpha the first test reads is the panel's own
    // doing, in place by the end of this frame.
    game.Step();
  }
  float scale() const { return board->transform().localScale().x; }

  CSMessageBox* box = nullptr;
  Image* backdrop = nullptr;
  CanvasGroup* group = nullptr;
  GameObject* board = nullptr;
  CanvasGroup* boardGroup = nullptr;
  GameObject* reel = nullptr;
};

TEST_F(ModalPanel, ClosedAtStart) {
  EXPECT_FALSE(box->active());
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(group->interactable);
  EXPECT_EQ(backdrop->color().a, 0);
  EXPECT_EQ(scale(), 0);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(ModalPanel, AMessageFreezesASpinAndClosingResumesIt) {
  // The move lasts 1 s and is interrupted after 0.3 s, which leaves it distance to cover once the
  // panel has closed.
  Tween::MoveLocalY(reel, -1000, 1.0f);
  sound->Play("reel_spin");
  game.RunFor(0.3);
  box->MesssageBox("Invalid Email", "Please check the address");
  EXPECT_EQ(box->title->text(), "Invalid Email");
  EXPECT_EQ(box->body->text(), "Please check the address");
  EXPECT_TRUE(box->active());
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(group->interactable);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(rec->playingCount("reel_spin"), 0);
  const float y = reel->transform().localPosition().y;
  // The board overshoots on its way in, in real time.
  float peak = 0;
  // Sampled at every step because the overshoot is over by the end, where the scale is back at 1.
  for (int i = 0; i < 36; ++i) {
    game.Step();
    peak = std::max(peak, scale());
  }
  EXPECT_GT(peak, 1.01f);
  EXPECT_NEAR(scale(), 1, 1e-4);
  EXPECT_NEAR(backdrop->color().a, 0.75f, 1e-4);
  EXPECT_NEAR(boardGroup->alpha(), 1, 1e-4);
  // Exact equality: the reel did not move at all while the board's animation ran on.
  EXPECT_EQ(reel->transform().localPosition().y, y);

  int closed = 0;
  box->SetCloseCallback([&] { ++closed; });
  box->OnClose();
  // The two runs bracket the end of closing: nothing is released at 0.38 s, everything by 0.42 s.
  game.RunFor(0.38);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(Time::timeScale(), 0);
  game.RunFor(0.04);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(box->active());
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(rec->playingCount("reel_spin"), 1);
  game.RunFor(0.2);
  EXPECT_LT(reel->transform().localPosition().y, y) << "the reel runs on";
  // The close callback was one-shot.
  box->Appear();
  game.RunFor(0.5);
  box->OnClose();
  game.RunFor(0.5);
  EXPECT_EQ(closed, 1);
}

// Two errors at once: the second waits for the first to be closed, none is lost.
TEST_F(ModalPanel, AMessageThatComesWhileOneShowsFollowsItOnce) {
  box->MesssageBox("Error", "first");
  box->MesssageBox("Error", "second");
  game.RunFor(0.5);
  EXPECT_EQ(box->body->text(), "first");
  int closed = 0;
  box->SetCloseCallback([&] { ++closed; });
  box->OnClose();
  game.RunFor(0.5);
  // The callback goes with the first closing, although the box is active again at once for the
  // second message.
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(box->active());
  EXPECT_EQ(box->body->text(), "second");
  box->OnClose();
  game.RunFor(0.5);
  EXPECT_FALSE(box->active());
  EXPECT_EQ(box->waiting(), 0u);
}

TEST_F(ModalPanel, DisappearAloneLeavesThePanelOpen) {
  box->Appear();
  game.RunFor(0.5);
  int faded = 0;
  // Disappear plays the way out and reports its end, but input stays blocked and time stays
  // stopped; releasing them takes OnClose.
  box->Disappear([&] { ++faded; });
  game.RunFor(0.6);
  EXPECT_EQ(faded, 1);
  EXPECT_NEAR(scale(), 0, 1e-4);
  EXPECT_NEAR(backdrop->color().a, 0, 1e-4);
  EXPECT_TRUE(box->active());
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(ModalPanel, OpeningAnOpenPanelReplaysWithoutTogglingInput) {
  box->Appear();
  game.RunFor(0.5);
  group->interactable = false;  // would be switched back on by a second CanvasStatus
  box->Appear();
  EXPECT_FALSE(group->interactable);
  // No frame runs between the call and these checks, so Appear itself rewinds the animation.
  EXPECT_EQ(backdrop->color().a, 0);
  EXPECT_EQ(scale(), 0);
  game.RunFor(0.5);
  EXPECT_NEAR(backdrop->color().a, 0.75f, 1e-4);
}

TEST_F(ModalPanel, AnOpenPanelTakesTheTapsMeantForTheScreenBeneath) {
  Button* spin = nullptr;
  Build([&] {
    GameObject* screen = Make("Machine");
    screen->SetSiblingIndex(0);  // drawn first, under the panel
    spin = Make<Button>("Spin", screen);
    spin->gameObject()->AddComponent<Image>();
  });
  // The panel must cover the button, or the tap would reach it even while the panel is open.
  box->gameObject()->transform().size({1920, 1080});
  int spins = 0;
  spin->onClick.Add([&] { ++spins; });
  ASSERT_TRUE(game.Tap("Machine/Spin"));
  EXPECT_EQ(spins, 1) << "a closed panel lets taps through";
  box->Appear();
  game.RunFor(0.5);
  game.Tap("Machine/Spin");
  EXPECT_EQ(spins, 1);
  box->OnClose();
  game.RunFor(0.45);
  game.Tap("Machine/Spin");
  EXPECT_EQ(spins, 2);
}

TEST_F(ModalPanel, APanelWithoutItsPartsStillOpensAndCloses) {
  CSAppear* bare = nullptr;
  Build([&] { bare = Make<CSAppear>("Bare"); });
  bool closed = false;
  bare->SetCloseCallback([&] { closed = true; });
  bare->Appear();
  EXPECT_EQ(Time::timeScale(), 0);
  // Closing follows opening with no frame between, so it must also work before the opening has
  // played.
  bare->OnClose();
  game.RunFor(0.45);
  EXPECT_TRUE(closed);
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace slots::testing
