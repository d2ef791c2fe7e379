// The Lucky Farm screen drawn by the window backend off-screen: the machine, the
// start alert, the mill with its counters, the win alert and the free spins with
// the expanding wild.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CSGameManager.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "machines/lucky_farm/CSLFBGStartAlert.h"
#include "machines/lucky_farm/CSLFBSWinAlert.h"
#include "machines/lucky_farm/CSLFBonusGame.h"
#include "platform/DeviceClock.h"
#include "platform/Input.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "scenes/Scenes.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

using T = CSSymbolType;

class LuckyFarmRender : public SceneRenderTest {
 protected:
  CSReels* Reels() { return _world->FindPath("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>(); }
  // Lands three cows on the middle line, plus `scatters` on the top row, and a
  // wild on reel 2's bottom row when asked.
  void Land(int scatters, bool wild) {
    Run(2.7);
    const T middle[] = {T::Symbol_4, T::Symbol_4, T::Symbol_4, T::Symbol_8, T::Symbol_9};
    const T top[] = {T::Symbol_10, T::Symbol_9, T::Symbol_8, T::Symbol_7, T::Symbol_6};
    const T bottom[] = {T::Symbol_5, T::Symbol_6, T::Symbol_7, T::Symbol_8, T::Symbol_10};
    for (int c = 0; c < 5; ++c) {
      Reels()->CellToSymbol({c, 1})->SetType(middle[c]);
      Reels()->CellToSymbol({c, 2})->SetType(c % 2 == 0 && c / 2 < scatters ? T::SymbolScatter
                                                                            : top[c]);
      Reels()->CellToSymbol({c, 0})->SetType(wild && c == 2 ? T::SymbolWild : bottom[c]);
    }
    Run(0.2);
  }
  CSLFBonusGame* Game() {
    return _world->FindPath("Canvas/BonusGame")->GetComponent<CSLFBonusGame>();
  }
};

TEST_F(LuckyFarmRender, TheMachineTheMillAndTheFreeSpins) {
  ASSERT_NO_FATAL_FAILURE(Open("LuckyFarm"));
  auto shot = Capture("lucky_farm.png");
  EXPECT_GT(shot->distinctColours(), 500u);

  Reels()->Spin();
  Land(3, false);
  Run(4);
  auto* start = _world->FindPath("Canvas/StartAlert")->GetComponent<CSLFBGStartAlert>();
  ASSERT_TRUE(start->active());
  shot = Capture("lucky_farm_start.png");
  const Rgb button = shot->mean(Pixel("Canvas/StartAlert/Board/Panel/Layout/Start"), 4);
  EXPECT_GT(button.r + button.g + button.b, 200) << "the start button on the alert";
  // The gold caption stays inside the board's frame, at every shape of window: the
  // frame's inner edge is where the blue of the board ends on a row above the words,
  // and no gold of the caption comes within a few pixels of it.
  auto captionInside = [&](const Shot& shot) {
    auto& input = _world->system<PointerInput>();
    GameObject* text = _world->FindPath("Canvas/StartAlert/Board/Panel/Text");
    const Vec3 c = text->transform().position();
    const float s = text->transform().lossyScale().y;
    const Vec2 mid = input.CanvasToScreen({c.x, c.y});
    const Vec2 above = input.CanvasToScreen({c.x, c.y + 50 * s});
    auto blue = [](Rgb p) { return p.b > 170 && p.b > p.r + 60; };
    int inLeft = static_cast<int>(mid.x), inRight = inLeft;
    while (inLeft > 0 && blue(shot.at(inLeft - 1, static_cast<int>(above.y)))) --inLeft;
    while (inRight < shot.width() - 1 && blue(shot.at(inRight + 1, static_cast<int>(above.y))))
      ++inRight;
    ASSERT_GT(inRight - inLeft, 50) << "the board's blue above the caption";
    int first = -1, last = -1;
    for (int x = inLeft; x <= inRight; ++x)
      for (int dy = -6; dy <= 6; ++dy) {
        const Rgb p = shot.at(x, static_cast<int>(mid.y) + dy);
        if (p.r > 200 && p.g > 150 && p.b < 130) {
          if (first < 0) first = x;
          last = x;
        }
      }
    ASSERT_GE(first, 0) << "the caption is drawn";
    EXPECT_GT(first, inLeft + 3) << "runs onto the frame on the left";
    EXPECT_LT(last, inRight - 3) << "runs onto the frame on the right";
  };
  captionInside(*shot);
  for (const auto& [w, h] : {std::pair{2400, 1080}, {800, 600}, {390, 844}, {1280, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ASSERT_NO_FATAL_FAILURE(Turn(w, h));
    captionInside(
        *Capture("lucky_farm_start_" + std::to_string(w) + "x" + std::to_string(h) + ".png"));
  }

  start->OnStart();
  Run(1.0);
  ASSERT_TRUE(Game()->active());
  shot = Capture("lucky_farm_mill.png");
  const Rgb wheel = shot->mean(Pixel("Canvas/BonusGame/Mill"), 6);
  const Rgb reels = shot->mean(Pixel("Canvas/ReelsFrame"), 6);
  EXPECT_FALSE(Near(wheel, reels, 10)) << "the bonus game covers the reels";
  {
    // The machine beneath the mill's opaque backdrop is not drawn: the same frame. (The
    // win's coins go first: their drawing is not repeatable.)
    for (GameObject* root : _world->roots())
      for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>()) ps->Clear();
    shot = Capture("lucky_farm_mill_no_coins.png");
    auto* backdrop = _world->FindPath("Canvas/BonusGame")->GetComponent<Image>();
    ASSERT_TRUE(backdrop && backdrop->opaque);
    backdrop->opaque = false;
    const auto everything = Capture("lucky_farm_mill_all_drawn.png");
    backdrop->opaque = true;
    ASSERT_EQ(everything->width(), shot->width());
    int differ = 0;
    for (int y = 0; y < shot->height(); ++y)
      for (int x = 0; x < shot->width(); ++x)
        differ += !Near(shot->at(x, y), everything->at(x, y), 0);
    EXPECT_EQ(differ, 0) << "pixels that change when what lies beneath is drawn";
  }
  Game()->OnSpin();
  Run(1.5);
  Capture("lucky_farm_mill_turning.png");
  while (Game()->millSpins() > 0 || Game()->running()) {
    Run(3.2);
    Game()->OnSpin();
  }
  Run(2.5);
  auto* win = _world->FindPath("Canvas/WinAlert")->GetComponent<CSLFBSWinAlert>();
  ASSERT_TRUE(win->active());
  Capture("lucky_farm_win_alert.png");

  CSGameManager::expandWild = true;  // as if the mill had given it
  win->OnCollect();
  Run(1.1);  // the first free spin starts
  Land(0, true);
  Run(1.5);
  shot = Capture("lucky_farm_free_spins.png");
  EXPECT_EQ(Reels()->CellToSymbol({2, 2})->type, T::SymbolWild) << "the wild grew over reel 2";
  EXPECT_EQ(Reels()->CellToSymbol({2, 0})->type, T::SymbolWild);
  CSGameManager::expandWild = false;
}

TEST_F(LuckyFarmRender, TheLoadingScreenShowsTheFarm) {
  ASSERT_NO_FATAL_FAILURE(Open("LuckyFarmLoading"));
  Run(0.25);
  auto shot = Capture("lucky_farm_loading.png");
  EXPECT_GT(shot->distinctColours(), 200u);
}

}  // namespace
}  // namespace slots
