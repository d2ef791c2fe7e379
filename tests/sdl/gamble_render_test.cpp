// The card gamble and an advertisement drawn by the window backend off-screen:
// the deal's faces and backs where the row puts them, and the advertisement
// over everything.
#include <gtest/gtest.h>

#include "machines/cards/CSCSGamble.h"
#include "machines/cards/CSCard.h"
#include "machines/cards/CSZLGambleAlert.h"
#include "machines/cards/CSZLGambleContent.h"
#include "online/CSAdMobManager.h"
#include "panels/CSBottomPanel.h"
#include "platform/DeviceClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "scenes/GamblePanel.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

// Builds a small world by hand, with a background, the bottom panel, the gamble panel and the
// advertisement manager, then opens a window on it. Each test puts up a win of 250, opens the
// gamble, lets simulated time pass with Run and captures a picture. Pixel maps an object's canvas
// centre to the window pixel to sample, relying on the frame SetUp renders. Run steps the world
// without drawing, so a test judges only the moment it captures.
class GambleRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    _world->Build([&] {
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      auto* scaler = canvas->AddComponent<CanvasScaler>();
      scaler->referenceResolution = {1920, 1080};
      scaler->matchWidthOrHeight(0.5f);
      canvas->transform().size({1920, 1080});
      GameObject* back = GameObject::Create("Background", canvas);
      back->transform().size({1920, 1080});
      back->AddComponent<Image>(Assets::LoadSprite("classic_seven/background"));
      _bottom = GameObject::Create("BottomPanel", canvas)->AddComponent<CSBottomPanel>();
      _panel = BuildGamblePanel(canvas, _bottom, nullptr);
      _ads = GameObject::Create("Ads")->AddComponent<CSAdMobManager>();
    });
    // A fatal failure inside OpenWindow returns only from that helper; the macro ends SetUp as
    // well, before the render below uses the backend.
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    _backend->Render(*_world);  // the pointer mapping learns the window's size
  }
  void Run(double seconds) {
    // The device clock and the world advance by the same 1/60 s, so whatever waits on either stays
    // in step. Run(2.5) takes about 150 steps.
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      DeviceClock::Advance(TimeSpan::FromSeconds(1.0 / 60));
      _world->Step(1.0 / 60);
    }
  }
  Vec2 Pixel(GameObject* go) {
    return _world->system<PointerInput>().CanvasToScreen(go->transform().WorldCenter());
  }

  CSBottomPanel* _bottom = nullptr;
  GamblePanel _panel;
  CSAdMobManager* _ads = nullptr;
};

TEST_F(GambleRender, TheDealShowsTheFirstFaceAndFourBacks) {
  _bottom->win(250);
  _panel.gamble->Appear(250, nullptr);
  Run(2.5);
  CSZLGambleContent* deal = _panel.gamble->content();
  ASSERT_NE(deal, nullptr);
  ASSERT_TRUE(deal->enable());
  auto shot = Capture("gamble.png");
  // A face is mostly white paper; the back is a dark pattern.
  EXPECT_GT(shot->brightShare(Pixel(deal->card(0)->gameObject()), 20, 200), 0.5f);
  for (size_t i = 1; i < 5; ++i)
    EXPECT_LT(shot->brightShare(Pixel(deal->card(i)->gameObject()), 20, 200), 0.2f) << i;

  deal->card(3)->OnClick();
  Run(0.6);
  shot = Capture("gamble_pick.png");
  // Card 3 had a bright share under 0.2 as a back, so passing 0.5 now shows that it turned over.
  EXPECT_GT(shot->brightShare(Pixel(deal->card(3)->gameObject()), 20, 200), 0.5f);

  // Seven over six: won. Collected, the alert shows the stake.
  ASSERT_TRUE(_panel.gamble->interactable());
  Run(2.5);
  _panel.gamble->OnCollect();
  Run(2);
  shot = Capture("gamble_alert.png");
  GameObject* collect = _world->FindPath("Canvas/GambleAlert/Board/Panel/Layout/Collect");
  const Rgb green =
      shot->at(static_cast<int>(Pixel(collect).x), static_cast<int>(Pixel(collect).y));
  EXPECT_GT(green.g, green.r + 40) << "the green collect button on the alert";
}

TEST_F(GambleRender, TheDealSlidesInInsideThePanel) {
  _bottom->win(250);
  _panel.gamble->Appear(250, nullptr);
  Run(0.6 + 0.5);  // open, and the cards half way in from the right
  CSZLGambleContent* deal = _panel.gamble->content();
  ASSERT_NE(deal, nullptr);
  auto shot = Capture("gamble_dealing.png");
  // A card still beyond the panel's right edge is not drawn there.
  GameObject* board = _world->FindPath("Canvas/Gamble/Board");
  // Half of 0.9 of the board's width, scaled from canvas units to pixels: a width of 900 gives 405
  // units, or 270 pixels right of the centre. The product stays float from left to right;
  // bracketing 720 / 1080 would make it an integer zero.
  const float edge = Pixel(board).x + board->transform().size().x * 0.9f / 2 * 720 / 1080;
  int beyond = 0;
  for (size_t i = 0; i < 5; ++i) beyond += Pixel(deal->card(i)->gameObject()).x > edge + 40;
  // Without a card centred more than 40 pixels past the edge, the empty strip checked below would
  // prove nothing about clipping.
  ASSERT_GT(beyond, 0) << "some card is still on its way in";
  EXPECT_EQ(shot->bright({edge + 4, 0}, {1280, 720}, 200), 0) << "no card paper past the panel";
}

TEST_F(GambleRender, ThePayingAlertCentresItsCollect) {
  _bottom->win(250);
  _panel.gamble->Appear(250, nullptr);
  Run(1);
  // Opens the alert directly with a reward, without playing a card, to get the layout where
  // Collect stands alone.
  _panel.alert->AppearWithReward(500, nullptr);
  Run(2);
  Capture("gamble_alert_centred.png");
  GameObject* panel = _world->FindPath("Canvas/GambleAlert/Board/Panel");
  GameObject* collect = panel->Find("Layout/Collect");
  ASSERT_FALSE(panel->Find("Layout/Double")->activeSelf()) << "no double offered";
  EXPECT_NEAR(Pixel(collect).x, Pixel(panel).x, 2);
}

TEST_F(GambleRender, AnAdvertisementCoversEverything) {
  Run(1.2);
  _bottom->win(250);
  _panel.gamble->Appear(250, nullptr);
  Run(2.5);
  ASSERT_TRUE(_ads->rewardBasedVideo()->IsLoaded());
  _ads->ShowAds(nullptr);
  Run(3);
  auto shot = Capture("advertisement.png");
  // The gamble's first card is under the backdrop now.
  CSZLGambleContent* deal = _panel.gamble->content();
  ASSERT_NE(deal, nullptr);
  // An uncovered face passes 0.5 in the deal test, so a share under 0.05 means the card is hidden.
  EXPECT_LT(shot->brightShare(Pixel(deal->card(0)->gameObject()), 20, 200), 0.05f);
  const Rgb corner = shot->at(20, 20);
  // The sum of three channels: under 60 means an average below 20 each.
  EXPECT_LT(corner.r + corner.g + corner.b, 60) << "the dark backdrop";
}

}  // namespace
}  // namespace slots
