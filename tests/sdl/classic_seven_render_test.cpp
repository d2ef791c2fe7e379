// The Classic Seven screen drawn by the window backend off-screen: the pillars
// with their glint, the gamble button after a win, the scatter win alert, the
// free-spin page and the loading screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "machines/classic_seven/CSCSBottomPanel.h"
#include "machines/classic_seven/CSCSWinAlert.h"
#include "platform/DeviceClock.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

using T = CSSymbolType;

class ClassicSevenRender : public SceneRenderTest {
 protected:
  // One spin that lands three cherries on the middle line, plus `scatters` on top.
  void SpinToCherries(int scatters) {
    SpinTo({T::Symbol_13, T::Symbol_13, T::Symbol_13, T::Symbol_8, T::Symbol_9},
           {T::Symbol_10, T::Symbol_11, T::Symbol_12, T::Symbol_3, T::Symbol_4},
           {T::Symbol_3, T::Symbol_4, T::Symbol_5, T::Symbol_6, T::Symbol_7}, scatters);
  }
};

TEST_F(ClassicSevenRender, AWinShowsTheGambleButtonBesideThePillars) {
  ASSERT_NO_FATAL_FAILURE(Open("SevenSlots"));
  auto shot = Capture("seven_slots.png");
  const Rgb hiddenGamble = shot->mean(Pixel("Canvas/BottomPanel/GambleSlot"), 6);
  SpinToCherries(0);
  Run(0.5);
  shot = Capture("seven_slots_win.png");
  const Rgb shownGamble = shot->mean(Pixel("Canvas/BottomPanel/GambleSlot"), 6);
  EXPECT_FALSE(Near(hiddenGamble, shownGamble, 30))
      << hiddenGamble << " then " << shownGamble << ": the button slid into its slot";
  // The pillars are drawn over the backdrop.
  EXPECT_GT(shot->distinctColours(), 500u);
}

TEST_F(ClassicSevenRender, ThreeScattersOpenTheWinAlertAndTheFreeSpinPage) {
  ASSERT_NO_FATAL_FAILURE(Open("SevenSlots"));
  SpinToCherries(3);
  Run(4);
  auto* alert = _world->FindPath("Canvas/WinAlert")->GetComponent<CSCSWinAlert>();
  ASSERT_TRUE(alert->active());
  auto shot = Capture("seven_slots_bonus.png");
  const Rgb collect = shot->mean(Pixel("Canvas/WinAlert/Board/Panel/Layout/Collect"), 4);
  EXPECT_GT(collect.g, collect.r + 40) << "the green collect button on the alert";
  alert->OnCollect();
  Run(2.5);
  shot = Capture("seven_slots_free_spins.png");
  const Rgb corner = shot->mean({40, 300}, 6);
  Capture("seven_slots_free_spins_2.png");
  EXPECT_GT(corner.r + corner.g + corner.b, 30) << "the free-spin backdrop is drawn";
}

TEST_F(ClassicSevenRender, TheLoadingScreenFillsItsBar) {
  ASSERT_NO_FATAL_FAILURE(Open("SevenSlotsLoading"));
  Run(0.25);  // 1.45 s: half way
  auto shot = Capture("seven_slots_loading.png");
  const Vec2 bar = Pixel("Canvas/Progress");
  // The fill has come in from the left: its left end is lit, its right end not yet.
  const Rgb left = shot->mean({bar.x - 150, bar.y}, 3);
  const Rgb right = shot->mean({bar.x + 150, bar.y}, 3);
  EXPECT_FALSE(Near(left, right, 30)) << left << " " << right;
}

}  // namespace
}  // namespace slots
