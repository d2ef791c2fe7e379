// The "loading" overlay shown while a sign-in request runs: a modal panel whose
// label blinks until it closes.
#include "lobby/CSGameLoadingScreen.h"
#include "panels/PanelTestScene.h"
#include "platform/Time.h"

namespace slots::testing {
namespace {

TEST_F(PanelTest, TheLoadingOverlayBlinksWhileOpenAndStopsWhenClosed) {
  CSGameLoadingScreen* screen = nullptr;
  CanvasGroup* label = nullptr;
  Build([&] {
    GameObject* go = Make("Loading");
    go->AddComponent<Image>()->color({0, 0, 0, 1});
    go->AddComponent<CanvasGroup>();
    GameObject* board = Make("Board", go);
    board->AddComponent<CanvasGroup>();
    label = Make<CanvasGroup>("Label", board);
    // Starting from 0 makes the first half of the blink a rise to 1.
    label->alpha(0);
    screen = go->AddComponent<CSGameLoadingScreen>();
    screen->label = Ref<CanvasGroup>(label);
  });
  game.Step();
  screen->Appear();
  EXPECT_TRUE(screen->active());
  EXPECT_EQ(Time::timeScale(), 0) << "modal: the game beneath waits";
  // Game time is stopped here, so the blink has to run on real time: 0.6 s up, then 0.6 s down.
  game.RunFor(0.6);
  EXPECT_NEAR(label->alpha(), 1, 0.05);
  game.RunFor(0.6);
  EXPECT_NEAR(label->alpha(), 0, 0.05) << "and back: a blink";
  // Stops partway through a rise. A blink left running for the 1 s below would be 2.5 s in, which
  // is 0.1 s into a 1.2 s cycle instead of 0.3 s, and the alpha would differ.
  game.RunFor(0.3);
  const float blinking = label->alpha();
  screen->OnClose();
  game.RunFor(1.0);
  EXPECT_FALSE(screen->active());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(label->alpha(), blinking) << "the blink stopped with the closing";
}

}  // namespace
}  // namespace slots::testing
