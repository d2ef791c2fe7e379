// The Zombieland screen drawn by the window backend off-screen: the machine, the
// graves board with risen hands and their labels, the win alert, the free game
// (the loading screen is the shared one, drawn by the script).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "machines/zombieland/CSZLBGStartAlert.h"
#include "machines/zombieland/CSZLBGWinAlert.h"
#include "machines/zombieland/CSZLBonusGame.h"
#include "platform/DeviceClock.h"
#include "platform/Input.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "platform/ui/Toggle.h"
#include "scenes/Scenes.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

using T = CSSymbolType;

class ZombielandRender : public SceneRenderTest {
 protected:
  // One spin that lands three zombies on the middle line, plus `scatters` on top.
  void SpinToZombies(int scatters) {
    SpinTo({T::Symbol_3, T::Symbol_3, T::Symbol_3, T::Symbol_8, T::Symbol_9},
           {T::Symbol_10, T::Symbol_11, T::Symbol_5, T::Symbol_6, T::Symbol_4},
           {T::Symbol_4, T::Symbol_5, T::Symbol_6, T::Symbol_7, T::Symbol_11}, scatters);
  }
};

TEST_F(ZombielandRender, AWinShowsItsLinesFrameOnTheWinningSymbols) {
  ASSERT_NO_FATAL_FAILURE(Open("Zombieland"));
  auto shot = Capture("zombieland.png");
  EXPECT_GT(shot->distinctColours(), 500u);
  SpinToZombies(0);
  Run(0.4);
  // The line's frame is on show over each winning symbol as the shot is taken.
  auto* reels = _world->FindPath("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
  for (int c = 0; c < 3; ++c) {
    GameObject* effect = reels->CellToSymbol({c, 1})->particle();
    ASSERT_NE(effect, nullptr) << c;
    auto* frame = effect->GetComponent<ParticleSystem>();
    EXPECT_EQ(frame->particleCount(), 1) << c;
    EXPECT_EQ(frame->sprite->name, "zombieland/line_frame_1") << c;
  }
  Capture("zombieland_win.png");
}

TEST_F(ZombielandRender, TheGravesRiseHandsAndTheFreeGameFollows) {
  ASSERT_NO_FATAL_FAILURE(Open("Zombieland"));
  SpinToZombies(3);
  Run(4);
  auto* start = _world->FindPath("Canvas/StartAlert")->GetComponent<CSZLBGStartAlert>();
  ASSERT_TRUE(start->active());
  Capture("zombieland_start_alert.png");
  start->OnCollect();
  Run(2.0);
  auto* board = _world->FindPath("Canvas/GravesAnchor/Graves/Board");
  auto* bonus = board->GetComponent<CSZLBonusGame>();
  ASSERT_TRUE(bonus->enable());
  for (int i : {0, 2, 3}) {
    const std::string grave = "Canvas/GravesAnchor/Graves/Board/Grave " + std::to_string(i);
    _world->FindPath(grave)->GetComponent<Toggle>()->isOn(true);
    Run(i == 3 ? 0.8 : 0.3);
  }
  auto shot = Capture("zombieland_graves.png");
  // A risen hand is drawn over the grave's place: greener than the closed grave.
  const Rgb risen = shot->mean(Pixel("Canvas/GravesAnchor/Graves/Board/Grave 0"), 10);
  const Rgb closed = shot->mean(Pixel("Canvas/GravesAnchor/Graves/Board/Grave 1"), 10);
  EXPECT_FALSE(Near(risen, closed, 20)) << risen << " vs " << closed;
  Run(2.5);
  auto* alert = _world->FindPath("Canvas/WinAlert")->GetComponent<CSZLBGWinAlert>();
  ASSERT_TRUE(alert->active());
  Capture("zombieland_win_alert.png");
  alert->OnCollect();
  Run(2.5);
  shot = Capture("zombieland_free_spins.png");
  EXPECT_GT(shot->distinctColours(), 500u);
}

}  // namespace
}  // namespace slots
