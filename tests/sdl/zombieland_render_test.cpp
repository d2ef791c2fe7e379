// The Zombieland screen drawn by the window backend off-screen: the machine, the
// graves board with risen hands and their labels, the win alert, the free game
// and the loading screen.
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
#include "platform/World.h"
#include "platform/ui/Toggle.h"
#include "scenes/Scenes.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

using T = CSSymbolType;

class ZombielandRender : public RenderTest {
 protected:
  void Open(const char* scene) {
    CSGameData data;
    data.coins = 100000;
    data.rewardAlertCount = 2;  // the first alert offers the double
    ASSERT_TRUE(CSSaveFile((std::filesystem::path(Application::persistentDataPath()) /
                            CSGameSettings::kFileName)
                               .string())
                    .Save(data));
    RegisterScenes(*_world);
    _world->LoadScene(scene);
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    _backend->Render(*_world);
    Run(1.2);
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      DeviceClock::Advance(TimeSpan::FromSeconds(1.0 / 60));
      _world->Step(1.0 / 60);
    }
  }
  Vec2 Pixel(const char* path) {
    GameObject* go = _world->FindPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? _world->system<PointerInput>().CanvasToScreen(go->transform().WorldCenter())
              : Vec2{};
  }
  // One spin that lands three zombies on the middle line, plus `scatters` on top.
  void SpinToZombies(int scatters) {
    auto* reels = _world->FindPath("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
    reels->Spin();
    Run(2.7);
    const T middle[] = {T::Symbol_3, T::Symbol_3, T::Symbol_3, T::Symbol_8, T::Symbol_9};
    const T top[] = {T::Symbol_10, T::Symbol_11, T::Symbol_5, T::Symbol_6, T::Symbol_4};
    const T bottom[] = {T::Symbol_4, T::Symbol_5, T::Symbol_6, T::Symbol_7, T::Symbol_11};
    for (int c = 0; c < 5; ++c) {
      reels->CellToSymbol({c, 1})->SetType(middle[c]);
      reels->CellToSymbol({c, 2})->SetType(c % 2 == 0 && c / 2 < scatters ? T::SymbolScatter
                                                                          : top[c]);
      reels->CellToSymbol({c, 0})->SetType(bottom[c]);
    }
    Run(0.2);
  }
};

TEST_F(ZombielandRender, AWinShowsItsLinesFrameOnTheWinningSymbols) {
  ASSERT_NO_FATAL_FAILURE(Open("Zombieland"));
  auto shot = Capture("zombieland.png");
  EXPECT_GT(shot->distinctColours(), 500u);
  SpinToZombies(0);
  Run(0.4);
  shot = Capture("zombieland_win.png");
  EXPECT_GT(shot->distinctColours(), 500u);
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

TEST_F(ZombielandRender, TheLoadingScreenFillsItsBar) {
  ASSERT_NO_FATAL_FAILURE(Open("ZombielandLoading"));
  Run(0.25);
  auto shot = Capture("zombieland_loading.png");
  const Vec2 bar = Pixel("Canvas/Progress");
  const Rgb left = shot->mean({bar.x - 150, bar.y}, 3);
  const Rgb right = shot->mean({bar.x + 150, bar.y}, 3);
  EXPECT_FALSE(Near(left, right, 30)) << left << " " << right;
}

}  // namespace
}  // namespace slots
