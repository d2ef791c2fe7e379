// The Classic Seven screen drawn by the window backend off-screen: the pillars
// with their glint, the gamble button after a win, the pay line over the
// symbols, the scatter win alert, fireworks and the title's shine, modal panels
// over the win effects, the free-spin page and the loading screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "engine/CSReelsAnimation.h"
#include "engine/CSSymbol.h"
#include "lobby/CSAlert.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSGlowAnimation.h"
#include "machines/classic_seven/CSCSBottomPanel.h"
#include "machines/classic_seven/CSCSWinAlert.h"
#include "platform/DeviceClock.h"
#include "platform/Input.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/Scenes.h"
#include "sdl/RenderShot.h"
#include "store/CSGameStore.h"

namespace slots {
namespace {

using T = CSSymbolType;

class ClassicSevenRender : public SceneRenderTest {
 protected:
  // The object's rectangle in window pixels.
  std::pair<Vec2, Vec2> Box(GameObject* go) {
    const auto& input = _world->system<PointerInput>();
    const Affine2 m = go->transform().LocalToWorld();
    const Vec2 a = input.CanvasToScreen(m.Apply(go->transform().rectMin()));
    const Vec2 b = input.CanvasToScreen(m.Apply(go->transform().rectMax()));
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  }
  // One spin that lands three cherries on the middle line, plus `scatters` on top.
  void SpinToCherries(int scatters, T kind = T::Symbol_13) {
    SpinTo({kind, kind, kind, T::Symbol_8, T::Symbol_9},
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

TEST_F(ClassicSevenRender, ThePayLineIsDrawnOverTheSymbolsItMatched) {
  ASSERT_NO_FATAL_FAILURE(Open("SevenSlots"));
  SpinToCherries(0);
  Run(0.3);
  auto* reels = _world->FindPath("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
  Image* line = reels->gameObject()->GetComponent<CSReelsAnimation>()->line();
  ASSERT_EQ(line->color().a, 1) << "the middle line is on show";
  auto with = Capture("seven_slots_line.png");
  line->gameObject()->SetActive(false);
  auto without = Capture("seven_slots_no_line.png");
  line->gameObject()->SetActive(true);
  // The band crosses each cell of the middle row alike: as much of it shows over
  // a matched cherry as over the unmatched bell.
  auto cell = [&](int column) {
    const auto [lo, hi] = Box(reels->CellToSymbol({column, 1})->gameObject());
    return with->differing(*without, lo, hi);
  };
  const int unmatched = cell(3);
  ASSERT_GT(unmatched, 200) << "the band shows over the bell";
  for (int column = 0; column < 3; ++column)
    EXPECT_GT(cell(column), unmatched * 9 / 10)
        << "matched cherry " << column << " of " << unmatched;
}

TEST_F(ClassicSevenRender, WinningSymbolsPlayTheirFramesAndComeBackToRest) {
  ASSERT_NO_FATAL_FAILURE(Open("SevenSlots"));
  SpinToCherries(0);
  Run(0.3);
  auto* reels = _world->FindPath("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
  Image* cherry = reels->CellToSymbol({1, 1})->gameObject()->GetComponent<Image>();
  Image* bell = reels->CellToSymbol({3, 1})->gameObject()->GetComponent<Image>();
  ASSERT_NE(cherry->sprite(), nullptr);
  EXPECT_TRUE(cherry->sprite()->name.starts_with("classic_seven/cherry_win_"))
      << cherry->sprite()->name;
  EXPECT_EQ(bell->sprite()->name, "classic_seven/bell") << "unmatched: still";
  auto playing = Capture("seven_slots_symbols_playing.png");
  Run(1.0);  // the animation (1 s) has ended, the line still shows
  EXPECT_EQ(cherry->sprite()->name, "classic_seven/cherry");
  auto still = Capture("seven_slots_symbols_still.png");
  auto box = [&](Image* i) { return Box(i->gameObject()); };
  EXPECT_GT(playing->differing(*still, box(cherry).first, box(cherry).second), 500)
      << "the cherries moved and glowed";
  EXPECT_LT(playing->differing(*still, box(bell).first, box(bell).second), 50);
}

TEST_F(ClassicSevenRender, AlertsBurstFireworksAndSweepAShineOverTheirTitle) {
  ASSERT_NO_FATAL_FAILURE(Open("SevenSlots"));
  auto* alert = _world->FindPath("Canvas/RewardAlert")->GetComponent<CSAlertRewardAnim>();
  alert->AppearWithReward(5000, nullptr);
  Run(0.3);
  auto burst = Capture("alert_fireworks.png");
  const auto sparks = GameObject::FindGameObjectsWithTag(CSAlert::kParticleTag);
  ASSERT_FALSE(sparks.empty());
  for (GameObject* go : sparks) GameObject::DestroyImmediate(go);
  auto calm = Capture("alert_no_fireworks.png");
  EXPECT_GT(burst->differing(*calm, {0, 0}, {1280, 720}), 400) << "the sparks are drawn";

  // The sweep waits its duration, then crosses: mid-way 1.65 s after opening.
  Run(1.35);
  GameObject* title = _world->FindPath("Canvas/RewardAlert/Title/Title");
  auto* glow = title->GetComponent<CSGlowAnimation>();
  ASSERT_TRUE(glow->enable());
  ASSERT_GT(glow->shineLocation(), 0.2f);
  ASSERT_LT(glow->shineLocation(), 0.8f);
  auto shining = Capture("alert_shine.png");
  Image* picture = title->GetComponent<Image>();
  const float at = picture->shine.location;
  picture->shine.location = 0;
  auto plain = Capture("alert_no_shine.png");
  picture->shine.location = at;
  const auto [lo, hi] = Box(title);
  const int lit = shining->differing(*plain, lo, hi, 16);
  EXPECT_GT(lit, 300) << "the band brightens the title";
  // Only a band: most of the title is as it was.
  EXPECT_LT(lit, (hi.x - lo.x) * (hi.y - lo.y) * 0.5f);
}

TEST_F(ClassicSevenRender, AModalPanelCoversTheWinEffectsBeneathIt) {
  ASSERT_NO_FATAL_FAILURE(Open("SevenSlots"));
  SpinToCherries(0, T::Symbol_3);  // red sevens: their coins fly over the reels
  Run(0.3);
  auto* store = _world->FindPath("Canvas/Store")->GetComponent<CSGameStore>();
  store->Appear();
  Run(0.6);
  ASSERT_TRUE(store->active()) << "the store has opened";
  GameObject* panel = _world->FindPath("Canvas/Store");
  const auto [lo, hi] = Box(panel->Find("Board"));
  // The store's own canvas switched off hides it without touching its state.
  Canvas* own = panel->GetComponent<Canvas>();
  ASSERT_NE(own, nullptr) << "a modal panel sorts on its own";
  // Drawn a few times first: sizes that just stopped changing get their exact textures.
  for (int i = 0; i < 6; ++i) _backend->Render(*_world);
  auto covered = Capture("seven_slots_store_over_effects.png");
  own->enabled(false);
  auto bare = Capture("seven_slots_effects.png");
  int live = 0;
  for (GameObject* root : _world->roots())
    for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>()) {
      bool inStore = false;  // the store's own effects stay
      for (GameObject* g = ps->gameObject(); g; g = g->parent()) inStore = inStore || g == panel;
      if (inStore) continue;
      live += ps->particleCount();
      ps->Clear();
    }
  ASSERT_GT(live, 0) << "the win effects were playing";
  auto clear = Capture("seven_slots_no_effects.png");
  ASSERT_GT(bare->differing(*clear, lo, hi, 4), 50) << "without the store the coins show there";
  own->enabled(true);
  auto shut = Capture("seven_slots_store_no_effects.png");
  EXPECT_EQ(covered->differing(*shut, lo, hi, 4), 0) << "no coin over the store's board";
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
