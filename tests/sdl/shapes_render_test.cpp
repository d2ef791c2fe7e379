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

struct Size {
  int w, h;
};
const Size kShapes[] = {{1280, 720}, {1920, 1080}, {1600, 720}, {2400, 1080}, {844, 390},
                        {1280, 800}, {1024, 768},  {800, 600},  {720, 1280},  {390, 844}};

std::string Name(Size s) {
  return std::to_string(s.w) + "x" + std::to_string(s.h);
}

class BonusShapes : public SceneRenderTest {
 protected:
  void SpinToZombies(int scatters) {
    SpinTo({T::Symbol_3, T::Symbol_3, T::Symbol_3, T::Symbol_8, T::Symbol_9},
           {T::Symbol_10, T::Symbol_11, T::Symbol_5, T::Symbol_6, T::Symbol_4},
           {T::Symbol_4, T::Symbol_5, T::Symbol_6, T::Symbol_7, T::Symbol_11}, scatters);
  }
  void Turn(Size s) {
    _backend->Resize(s.w, s.h);
    _backend->PumpEvents(*_world);
    _backend->Render(*_world);
    Run(0.3);
    ASSERT_EQ(_backend->pixelWidth(), s.w);
    ASSERT_EQ(_backend->pixelHeight(), s.h);
  }
  // The object's rectangle lies inside the window, and leaving it out of the frame
  // changes pixels across most of it: drawn, whole, not covered.
  void ExpectDrawnWhole(const std::string& path, Size s) {
    GameObject* go = _world->FindPath(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(go->activeInHierarchy()) << path;
    const auto& input = _world->system<PointerInput>();
    const Transform& t = go->transform();
    const Affine2 m = t.LocalToWorld();
    const Vec2 a = input.CanvasToScreen(m.Apply(t.rectMin()));
    const Vec2 b = input.CanvasToScreen(m.Apply(t.rectMax()));
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    EXPECT_GE(x0, -0.5f) << path << " at " << Name(s);
    EXPECT_GE(y0, -0.5f) << path << " at " << Name(s);
    EXPECT_LE(x1, s.w + 0.5f) << path << " at " << Name(s);
    EXPECT_LE(y1, s.h + 0.5f) << path << " at " << Name(s);
    std::vector<uint32_t> all, without;
    std::string error;
    ASSERT_TRUE(_backend->ReadFrame(*_world, nullptr, all, error)) << error;
    ASSERT_TRUE(_backend->ReadFrame(*_world, go, without, error)) << error;
    int lx = s.w, ly = s.h, hx = 0, hy = 0;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(s.w) + static_cast<size_t>(x);
        if (all[i] == without[i]) continue;
        lx = std::min(lx, x), ly = std::min(ly, y), hx = std::max(hx, x + 1),
        hy = std::max(hy, y + 1);
      }
    EXPECT_GE(hx - lx, 0.5f * (x1 - x0)) << path << " at " << Name(s) << ": drawn " << lx << ".."
                                         << hx << " of " << x0 << ".." << x1;
    EXPECT_GE(hy - ly, 0.5f * (y1 - y0)) << path << " at " << Name(s) << ": drawn " << ly << ".."
                                         << hy << " of " << y0 << ".." << y1;
  }
};

TEST_F(BonusShapes, TheGravesAndTheirAlertFitEveryShapeAndTurningKeepsTheBonus) {
  ASSERT_NO_FATAL_FAILURE(Open("Zombieland"));
  SpinToZombies(3);
  Run(4);
  auto* start = _world->FindPath("Canvas/StartAlert")->GetComponent<CSZLBGStartAlert>();
  ASSERT_TRUE(start->active());
  for (Size s : kShapes) {
    ASSERT_NO_FATAL_FAILURE(Turn(s));
    ExpectDrawnWhole("Canvas/StartAlert/Board", s);
  }
  Capture("shapes_start_alert_390x844.png");
  start->OnCollect();
  Run(2.0);
  auto* bonus = _world->FindPath("Canvas/GravesAnchor/Graves/Board")->GetComponent<CSZLBonusGame>();
  ASSERT_TRUE(bonus->enable());
  _world->FindPath("Canvas/GravesAnchor/Graves/Board/Grave 0")->GetComponent<Toggle>()->isOn(true);
  Run(0.5);
  const std::string picked =
      _world->FindPath("Canvas/GravesAnchor/Graves/Board/Title")->GetComponent<Label>()->text();
  for (Size s : kShapes) {
    ASSERT_NO_FATAL_FAILURE(Turn(s));
    ExpectDrawnWhole("Canvas/GravesAnchor/Graves/Board", s);
    for (int i = 0; i < 5; ++i)
      ExpectDrawnWhole("Canvas/GravesAnchor/Graves/Board/Grave " + std::to_string(i), s);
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
  SpinToZombies(0);
  Run(1.0);
  auto* bottom = _world->FindPath("Canvas/BottomPanel")->GetComponent<CSBottomPanel>();
  ASSERT_GT(bottom->win(), 0);
  const float win = bottom->win();
  _world->FindPath("Canvas/BottomPanel/Gamble")->GetComponent<Button>()->onClick.Invoke();
  Run(2.5);
  GameObject* gamble = _world->FindPath("Canvas/Gamble");
  ASSERT_NE(gamble, nullptr);
  ASSERT_TRUE(gamble->activeInHierarchy());
  for (Size s : kShapes) {
    ASSERT_NO_FATAL_FAILURE(Turn(s));
    ExpectDrawnWhole("Canvas/Gamble/Board", s);
  }
  Capture("shapes_gamble_390x844.png");
  EXPECT_TRUE(gamble->activeInHierarchy()) << "still open after the turns";
  EXPECT_EQ(bottom->win(), win) << "the stake is where it was";
}

}  // namespace
}  // namespace slots
