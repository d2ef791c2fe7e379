// A phone held upright, 390x844, played through the window backend off-screen with the
// window's own touch and mouse events: the lobby's column at a size a phone reads,
// scrolled by a finger and by the mouse; then a whole game, lobby to Zombieland, paid
// spins, the graves bonus and back, every press landing where the control is drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/ScrollView.h"
#include "scenes/Scenes.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

constexpr int kW = 390, kH = 844;

class PortraitGame : public SceneRenderTest {
 protected:
  void SetUp() override {
    SceneRenderTest::SetUp();
    CSGameData data;
    data.coins = 50000;
    data.firstLunch = 2;
    ASSERT_NO_FATAL_FAILURE(OpenOn(data, "GameLobby", kW, kH, 1.5));
  }
  // One frame of the window's loop: its events, then a stepped frame.
  void Frame() {
    _backend->PumpEvents(*_world);
    Run(1.0 / 60);
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // A finger on the glass, in window pixels: down, moved in even steps a frame apart,
  // held still for `hold` frames, up.
  void Swipe(Vec2 from, Vec2 to, int steps, int hold = 0) {
    auto finger = [&](Uint32 type, Vec2 at) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = 7;
      e.tfinger.x = at.x / kW;
      e.tfinger.y = at.y / kH;
      Push(e);
      Frame();
    };
    finger(SDL_FINGERDOWN, from);
    for (int i = 1; i <= steps; ++i)
      finger(SDL_FINGERMOTION, from + (to - from) * (static_cast<float>(i) / steps));
    for (int i = 0; i < hold; ++i) Frame();
    finger(SDL_FINGERUP, to);
  }
  void Touch(Vec2 at) { Swipe(at, at, 0); }
  void Touch(const char* path) {
    ASSERT_NE(_world->FindPath(path), nullptr) << path;
    Touch(Pixel(path));
  }
  // The mouse, its left button held from `from` to `to`.
  void MouseDrag(Vec2 from, Vec2 to, int steps, int hold = 0) {
    auto button = [&](Uint32 type, Vec2 at) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(at.x);
      e.button.y = static_cast<int>(at.y);
      Push(e);
      Frame();
    };
    button(SDL_MOUSEBUTTONDOWN, from);
    for (int i = 1; i <= steps; ++i) {
      const Vec2 at = from + (to - from) * (static_cast<float>(i) / steps);
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.x = static_cast<int>(at.x);
      e.motion.y = static_cast<int>(at.y);
      Push(e);
      Frame();
    }
    for (int i = 0; i < hold; ++i) Frame();
    button(SDL_MOUSEBUTTONUP, to);
  }
  // Frames until the scene is on (its load may take wall time on a busy machine).
  void AwaitScene(const std::string& name) {
    for (int i = 0; i < 3000 && _world->activeScene() != name; ++i) Run(0.05);
    ASSERT_EQ(_world->activeScene(), name);
    Run(1.0);
  }
  ScrollView* Column() { return _world->FindPath("Canvas")->GetComponent<ScrollView>(); }
  float Coins() const { return CSGameSettings::instance->coins(); }
};

TEST_F(PortraitGame, TheColumnIsReadableAndScrollsUnderAFingerAndTheMouse) {
  ASSERT_TRUE(Column()->isActiveAndEnabled());
  // Sizes a phone shows readably: a tile over a third of the width, a day's card a fifth.
  const Box tile = Drawn(_world->FindPath("Canvas/Themes/SevenSlots/Image"));
  EXPECT_GT(tile.x1 - tile.x0, 0.34f * kW);
  const Box card = Drawn(_world->FindPath("Canvas/DailyReward/Day 0"));
  EXPECT_GT(card.x1 - card.x0, 0.18f * kW);
  auto before = Capture("portrait-column-top.png");

  // A finger swipes up 300 pixels from the middle of the first tile, pausing at the end so
  // nothing flings on: the column follows it, pixel for pixel, and the tile is not opened.
  const Vec2 start = Pixel("Canvas/Themes/SevenSlots/Image");
  Swipe(start, start - Vec2{0, 150}, 10, 20);
  Run(1.0);
  EXPECT_EQ(_world->activeScene(), "GameLobby") << "a drag on a tile does not open it";
  EXPECT_NEAR(start.y - Pixel("Canvas/Themes/SevenSlots/Image").y, 150, 3)
      << "drawn where the finger left it";
  auto after = Capture("portrait-column-swiped.png");
  const Vec2 there = Pixel("Canvas/Themes/SevenSlots/Image");
  for (Vec2 d : {Vec2{-40, -60}, Vec2{30, 40}, Vec2{0, 0}})
    EXPECT_TRUE(Near(before->mean(start + d, 4), after->mean(there + d, 4), 16))
        << "the tile's own picture, moved up: " << before->mean(start + d, 4) << " then "
        << after->mean(there + d, 4);

  // A quick flick runs on after the finger lifts and stops at the end of the column.
  Swipe(there, there - Vec2{0, 30}, 3);
  const float lifted = Column()->offset();
  Run(3);
  EXPECT_GT(Column()->offset(), lifted);
  EXPECT_FLOAT_EQ(Column()->offset(), Column()->maxOffset());
  ExpectDrawnWhole("Canvas/DailyReward/Collect");
  ExpectDrawnWhole("Canvas/DailyReward/Day 6");

  // The mouse drags it back down.
  const Vec2 collect = Pixel("Canvas/DailyReward/Collect");
  MouseDrag(collect, collect + Vec2{0, 120}, 12, 20);
  Run(1);
  EXPECT_NEAR(Pixel("Canvas/DailyReward/Collect").y - collect.y, 120, 3);
  EXPECT_LT(Column()->offset(), Column()->maxOffset());
  Capture("portrait-column-mouse.png");

  // The wheel turned towards the user over the column goes down it, a step a turn.
  const float at = Column()->offset();
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  wheel.wheel.mouseX = kW / 2;
  wheel.wheel.mouseY = kH / 2;
  Push(wheel);
  Frame();
  EXPECT_FLOAT_EQ(Column()->offset(), std::min(Column()->maxOffset(), at + Column()->wheelStep));
  wheel.wheel.y = 2;
  Push(wheel);
  Frame();
  EXPECT_FLOAT_EQ(Column()->offset(), std::max(0.0f, at - Column()->wheelStep));
}

TEST_F(PortraitGame, AWholeGameFromTheLobbyToABonusAndBack) {
  // Down the column to Zombieland's tile, then a finger on it.
  const Vec2 tile = Pixel("Canvas/Themes/SevenSlots/Image");
  Swipe(tile, tile - Vec2{0, 250}, 10);
  Run(1);
  ExpectDrawnWhole("Canvas/Themes/Zombieland/Image");
  Touch("Canvas/Themes/Zombieland/Image");
  ASSERT_NO_FATAL_FAILURE(AwaitScene("Zombieland"));
  ASSERT_EQ(_backend->pixelWidth(), kW);
  for (const char* path :
       {"Canvas/TopPanel/Lobby", "Canvas/TopPanel/Coins", "Canvas/BottomPanel/Win",
        "Canvas/BottomPanel/BetMinus", "Canvas/BottomPanel/BetPlus", "Canvas/BottomPanel/Spin",
        "Canvas/ReelsFrame"})
    ExpectDrawnWhole(path);
  const Box reels = Drawn(_world->FindPath("Canvas/ReelsFrame"));
  EXPECT_GT(reels.x1 - reels.x0, 0.85f * kW) << "the reels span the window";
  auto rest = Capture("portrait-game-machine.png");

  // Two paid spins, pressed where Spin is drawn: the bet is taken, the reels move.
  const float coins = Coins();
  Touch("Canvas/BottomPanel/Spin");
  Run(0.5);
  EXPECT_LT(Coins(), coins);
  auto spinning = Capture("portrait-game-spinning.png");
  const Box r = reels;
  int changed = 0;
  for (float y = r.y0 + 20; y < r.y1 - 20; y += 7)
    for (float x = r.x0 + 20; x < r.x1 - 20; x += 7)
      changed += !Near(rest->at(static_cast<int>(x), static_cast<int>(y)),
                       spinning->at(static_cast<int>(x), static_cast<int>(y)), 30);
  EXPECT_GT(changed, 200) << "the reels turn";
  Run(4);
  Touch("Canvas/BottomPanel/Spin");
  Run(4.5);

  // Three scatters: the graves' start alert, its button pressed where drawn.
  using T = CSSymbolType;
  auto* reelsController = _world->FindPath("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
  reelsController->LandNext({T::Symbol_4, T::Symbol_5, T::SymbolScatter, T::Symbol_6, T::Symbol_7,
                             T::Symbol_8, T::Symbol_9, T::SymbolScatter, T::Symbol_10, T::Symbol_11,
                             T::Symbol_12, T::Symbol_13, T::SymbolScatter, T::Symbol_3,
                             T::Symbol_4});
  Touch("Canvas/BottomPanel/Spin");
  Run(7);
  ASSERT_TRUE(_world->FindPath("Canvas/StartAlert")->activeInHierarchy());
  ExpectDrawnWhole("Canvas/StartAlert/Board/Panel/Layout/Collect");
  Capture("portrait-game-start-alert.png");
  Touch("Canvas/StartAlert/Board/Panel/Layout/Collect");
  Run(2.5);
  for (int i = 0; i < 5; ++i)
    ExpectDrawnWhole("Canvas/GravesAnchor/Graves/Board/Grave " + std::to_string(i));
  Capture("portrait-game-graves.png");
  for (const char* grave :
       {"Canvas/GravesAnchor/Graves/Board/Grave 0", "Canvas/GravesAnchor/Graves/Board/Grave 2",
        "Canvas/GravesAnchor/Graves/Board/Grave 4"}) {
    Touch(grave);
    Run(2);
  }
  Run(3);
  ASSERT_TRUE(_world->FindPath("Canvas/WinAlert")->activeInHierarchy());
  ExpectDrawnWhole("Canvas/WinAlert/Board/Panel/Layout/Collect");
  const float beforePrize = Coins();
  Touch("Canvas/WinAlert/Board/Panel/Layout/Collect");
  Run(3);
  EXPECT_GT(Coins(), beforePrize) << "the graves' prize is paid";

  // Back to the lobby by the top bar's button, still upright.
  Touch("Canvas/TopPanel/Lobby");
  ASSERT_NO_FATAL_FAILURE(AwaitScene("GameLobby"));
  EXPECT_TRUE(Column()->isActiveAndEnabled());
  ExpectDrawnWhole("Canvas/TopPanel/Coins");
  ExpectDrawnWhole("Canvas/Themes/SevenSlots/Image");
  Capture("portrait-game-lobby-again.png");
}

}  // namespace
}  // namespace slots
