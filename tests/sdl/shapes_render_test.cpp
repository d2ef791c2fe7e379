// The bonus games at every window shape, drawn by the window backend off-screen: the
// graves board of Zombieland and its start alert, and the card gamble, each drawn whole
// inside the window at each shape, and the window turned while they are open losing
// nothing of the game in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "machines/zombieland/CSZLBGStartAlert.h"
#include "machines/zombieland/CSZLBonusGame.h"
#include "panels/CSBottomPanel.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

using T = CSSymbolType;

// Window width and height in pixels, in the order the base fixture's Turn takes them.
struct Size {
  int w, h;
};
// Aspect ratios run from about 2.22 (1600x720) down to 0.46 (390x844). The order matters: each
// loop leaves the window in the last shape, and the captures taken after the loops carry 390x844
// in their names.
const Size kShapes[] = {{1280, 720}, {1920, 1080}, {1600, 720}, {2400, 1080}, {844, 390},
                        {1280, 800}, {1024, 768},  {800, 600},  {720, 1280},  {390, 844}};

class BonusShapes : public SceneRenderTest {
 protected:
  // The three Symbol_3 give a line win at any count. With three scatters the bonus alert opens as
  // well; with none the win is left for the gamble.
  void SpinToZombies(int scatters) {
    SpinTo({T::Symbol_3, T::Symbol_3, T::Symbol_3, T::Symbol_8, T::Symbol_9},
           {T::Symbol_10, T::Symbol_11, T::Symbol_5, T::Symbol_6, T::Symbol_4},
           {T::Symbol_4, T::Symbol_5, T::Symbol_6, T::Symbol_7, T::Symbol_11}, scatters);
  }
  // This overload hides the base one, so the qualified name is needed to reach it. A fatal failure
  // returns only from this method, which is why the tests wrap each call again.
  void Turn(Size s) { ASSERT_NO_FATAL_FAILURE(SceneRenderTest::Turn(s.w, s.h)); }
};

TEST_F(BonusShapes, TheGravesAndTheirAlertFitEveryShapeAndTurningKeepsTheBonus) {
  ASSERT_NO_FATAL_FAILURE(Open("Zombieland"));
  SpinToZombies(3);
  // The alert is not up until the spin has played out, and the next assertion needs it active.
  Run(4);
  auto* start = _world->FindPath("Canvas/StartAlert")->GetComponent<CSZLBGStartAlert>();
  ASSERT_TRUE(start->active());
  for (Size s : kShapes) {
    ASSERT_NO_FATAL_FAILURE(Turn(s));
    ExpectDrawnWhole("Canvas/StartAlert/Board");
  }
  Capture("shapes_start_alert_390x844.png");
  start->OnCollect();
  Run(2.0);
  auto* bonus = _world->FindPath("Canvas/GravesAnchor/Graves/Board")->GetComponent<CSZLBonusGame>();
  ASSERT_TRUE(bonus->enable());
  // The pick is made on the toggle itself, so it does not depend on where the grave lies in the
  // window.
  _world->FindPath("Canvas/GravesAnchor/Graves/Board/Grave 0")->GetComponent<Toggle>()->isOn(true);
  Run(0.5);
  // The title as it reads after the pick, kept to compare with once the turns are over.
  const std::string picked =
      _world->FindPath("Canvas/GravesAnchor/Graves/Board/Title")->GetComponent<Label>()->text();
  for (Size s : kShapes) {
    ASSERT_NO_FATAL_FAILURE(Turn(s));
    ExpectDrawnWhole("Canvas/GravesAnchor/Graves/Board");
    for (int i = 0; i < 5; ++i)
      ExpectDrawnWhole("Canvas/GravesAnchor/Graves/Board/Grave " + std::to_string(i));
  }
  Capture("shapes_graves_390x844.png");
  // Turned ten times mid-bonus: the pick stands and the bonus goes on.
  EXPECT_TRUE(bonus->enable());
  EXPECT_EQ(
      _world->FindPath("Canvas/GravesAnchor/Graves/Board/Title")->GetComponent<Label>()->text(),
      picked);
  EXPECT_TRUE(
      _world->FindPath("Canvas/GravesAnchor/Graves/Board/Grave 0")->GetComponent<Toggle>()->isOn());
}

TEST_F(BonusShapes, TheGambleFitsEveryShape) {
  ASSERT_NO_FATAL_FAILURE(Open("Zombieland"));
  // No scatters, so no bonus covers the panel and the line win can be staked.
  SpinToZombies(0);
  Run(1.0);
  auto* bottom = _world->FindPath("Canvas/BottomPanel")->GetComponent<CSBottomPanel>();
  ASSERT_GT(bottom->win(), 0);
  // Copied before the gamble opens, so the last check can tell whether the turns changed it.
  const float win = bottom->win();
  _world->FindPath("Canvas/BottomPanel/Gamble")->GetComponent<Button>()->onClick.Invoke();
  Run(2.5);
  GameObject* gamble = _world->FindPath("Canvas/Gamble");
  ASSERT_NE(gamble, nullptr);
  ASSERT_TRUE(gamble->activeInHierarchy());
  for (Size s : kShapes) {
    ASSERT_NO_FATAL_FAILURE(Turn(s));
    ExpectDrawnWhole("Canvas/Gamble/Board");
  }
  Capture("shapes_gamble_390x844.png");
  EXPECT_TRUE(gamble->activeInHierarchy()) << "still open after the turns";
  EXPECT_EQ(bottom->win(), win) << "the stake is where it was";
}

}  // namespace
}  // namespace slots
