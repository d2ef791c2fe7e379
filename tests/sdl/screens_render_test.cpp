// The screens a player meets at the shapes phones and odd windows bring, drawn by the
// window backend off-screen and read back in pixels: the edges a phone covers kept
// clear of everything a player needs; Lucky Farm's mill, its start alert, the paytable
// and the settings whole at a wide, a 4:3 and a portrait window; and the side art that
// has no room beside portrait reels left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "machines/lucky_farm/CSLFBGStartAlert.h"
#include "machines/lucky_farm/CSLFBonusGame.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "scenes/Scenes.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

using T = CSSymbolType;

class Screens : public SceneRenderTest {
 protected:
  // A returning player's save (no welcome alert), then the scene.
  void OpenReturning(const char* scene) {
    CSGameData data;
    data.coins = 100000;
    data.firstLunch = 2;
    data.rewardAlertCount = 2;
    ASSERT_NO_FATAL_FAILURE(OpenOn(data, scene, 1280, 720, 1.5));
  }
  // A press and release where the object is drawn, as a finger on the glass.
  void Tap(const char* path) {
    auto& input = _world->system<PointerInput>();
    const Vec2 at = input.ScreenToCanvas(Pixel(path));
    input.PointerDown(at);
    Run(1.0 / 60);
    input.PointerUp(at);
    Run(1.0 / 60);
  }
  // Every control the pointer reaches, where it reaches it (inside the view it scrolls
  // in), lies in the uncovered part of the window.
  void ExpectEveryControlUncovered(const std::string& where) {
    const auto& input = _world->system<PointerInput>();
    const Box in = Uncovered();
    int seen = 0;
    for (GameObject* root : _world->roots())
      for (Selectable* s : root->GetComponentsInChildren<Selectable>()) {
        if (!s->isActiveAndEnabled() || !s->interactable()) continue;
        if (input.HandlerAt(s->transform().WorldCenter()) != s) continue;
        Box r = Drawn(s->gameObject());
        for (const GameObject* g = s->gameObject(); g; g = g->parent())
          if (const auto* mask = g->GetComponent<RectMask>(); mask && mask->enabled()) {
            const Box v = Drawn(mask->area ? mask->area.get() : g);
            r = {std::max(r.x0, v.x0), std::max(r.y0, v.y0), std::min(r.x1, v.x1),
                 std::min(r.y1, v.y1)};
          }
        if (r.x1 <= r.x0 || r.y1 <= r.y0) continue;  // scrolled out of its view
        ++seen;
        const std::string name = s->gameObject()->name() + " at " + where;
        EXPECT_GE(r.x0, in.x0 - 0.5f) << name;
        EXPECT_GE(r.y0, in.y0 - 0.5f) << name;
        EXPECT_LE(r.x1, in.x1 + 0.5f) << name;
        EXPECT_LE(r.y1, in.y1 + 0.5f) << name;
      }
    EXPECT_GT(seen, 3) << where << ": the screen has controls to check";
  }
};

struct Covered {
  int w, h;
  PointerInput::Insets insets;
  const char* what;
};
// A notch and rounded corners at the sides and a home bar held sideways; a notch above
// and a home bar below held upright.
const Covered kCovered[] = {
    {2400, 1080, {130, 0, 130, 60}, "2400x1080 sideways"},
    {844, 390, {47, 0, 47, 21}, "844x390 sideways"},
    {390, 844, {0, 47, 0, 34}, "390x844 upright"},
    {720, 1280, {0, 90, 0, 60}, "720x1280 upright"},
};

const char* const kMachineControls[] = {
    "Canvas/TopPanel/Lobby",      "Canvas/TopPanel/Coins",       "Canvas/TopPanel/BuyCoins",
    "Canvas/BottomPanel/Win",     "Canvas/BottomPanel/BetMinus", "Canvas/BottomPanel/TotalBet",
    "Canvas/BottomPanel/BetPlus", "Canvas/BottomPanel/Spin",
};

class CoveredEdges : public Screens, public testing::WithParamInterface<const char*> {};

TEST_P(CoveredEdges, NothingAPlayerNeedsLiesUnderANotchOrACorner) {
  ASSERT_NO_FATAL_FAILURE(OpenReturning(GetParam()));
  const bool lobby = std::string(GetParam()) == "GameLobby";
  auto& input = _world->system<PointerInput>();
  for (const Covered& c : kCovered) {
    SCOPED_TRACE(c.what);
    input.SetSafeArea(c.insets);
    ASSERT_NO_FATAL_FAILURE(Turn(c.w, c.h));
    if (!lobby) {
      for (const char* path : kMachineControls) ExpectDrawnWhole(path);
      ExpectEveryControlUncovered(c.what);
      continue;
    }
    for (const char* path :
         {"Canvas/TopPanel/Coins", "Canvas/TopPanel/BuyCoins", "Canvas/WheelButton",
          "Canvas/Present/Box", "Canvas/Themes/SevenSlots/Image"})
      ExpectDrawnWhole(path);
    ExpectEveryControlUncovered(c.what);
    // In portrait the rest is further down the column.
    auto* column = _world->FindPath("Canvas")->GetComponent<ScrollView>();
    if (column->isActiveAndEnabled()) column->ScrollTo(column->maxOffset());
    Run(0.1);
    for (const char* path : {"Canvas/Themes/ComingSoon", "Canvas/DailyReward/Collect"})
      ExpectDrawnWhole(path);
    ExpectEveryControlUncovered(c.what + std::string(", scrolled"));
    if (column->isActiveAndEnabled()) column->ScrollTo(0);
  }
  // Nothing is covered: the controls go back out to the edges.
  input.SetSafeArea({});
  ASSERT_NO_FATAL_FAILURE(Turn(2400, 1080));
  const Box coins = Drawn(_world->FindPath("Canvas/TopPanel/Coins"));
  input.SetSafeArea({130, 0, 130, 60});
  Run(0.1);
  EXPECT_GT(Drawn(_world->FindPath("Canvas/TopPanel/Coins")).x0, coins.x0 + 60)
      << "the balance moves clear of the notch";
  Capture(std::string("covered-") + GetParam() + "-2400x1080.png");
}

INSTANTIATE_TEST_SUITE_P(Scenes, CoveredEdges,
                         testing::Values("GameLobby", "SevenSlots", "LuckyFarm", "Zombieland"));

struct Size {
  int w, h;
};
// Wide, 4:3 and portrait.
const Size kDialogShapes[] = {{2400, 1080}, {1024, 768}, {800, 600}, {720, 1280}, {390, 844}};

std::string Name(Size s) {
  return std::to_string(s.w) + "x" + std::to_string(s.h);
}

TEST_F(Screens, TheMillItsAlertAndItsRulesFitWideSquareAndUpright) {
  ASSERT_NO_FATAL_FAILURE(OpenReturning("LuckyFarm"));
  auto* reels = _world->FindPath("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
  reels->Spin();
  Run(2.7);
  for (int c = 0; c < 5; ++c) {
    reels->CellToSymbol({c, 1})->SetType(c < 3 ? T::Symbol_4 : T::Symbol_8);
    reels->CellToSymbol({c, 2})->SetType(c % 2 == 0 ? T::SymbolScatter : T::Symbol_9);
    reels->CellToSymbol({c, 0})->SetType(T::Symbol_10);
  }
  Run(4.2);
  auto* start = _world->FindPath("Canvas/StartAlert")->GetComponent<CSLFBGStartAlert>();
  ASSERT_TRUE(start->active());
  for (Size s : kDialogShapes) {
    ASSERT_NO_FATAL_FAILURE(Turn(s.w, s.h));
    ExpectDrawnWhole("Canvas/StartAlert/Board");
    ExpectDrawnWhole("Canvas/StartAlert/Board/Panel/Layout/Start");
    Capture("mill-start-" + Name(s) + ".png");
  }
  Tap("Canvas/StartAlert/Board/Panel/Layout/Start");
  Run(1.5);
  auto* game = _world->FindPath("Canvas/BonusGame")->GetComponent<CSLFBonusGame>();
  ASSERT_TRUE(game->active()) << "the start button was pressed where it is drawn";
  for (Size s : kDialogShapes) {
    ASSERT_NO_FATAL_FAILURE(Turn(s.w, s.h));
    for (const char* path :
         {"Canvas/BonusGame/Mill", "Canvas/BonusGame/Spin", "Canvas/BonusGame/Help",
          "Canvas/BonusGame/Counters/FreeSpins", "Canvas/BonusGame/Arrow 0"})
      ExpectDrawnWhole(path);
    // The top bar stays over it, its backdrop reaches every edge, and upright the mill
    // is not shrunk to a stamp.
    ExpectDrawnWhole("Canvas/TopPanel/Coins");
    const Box layer = Drawn(_world->FindPath("Canvas/BonusGame"));
    EXPECT_TRUE(layer.x0 <= 0.5f && layer.y0 <= 0.5f && layer.x1 >= s.w - 0.5f &&
                layer.y1 >= s.h - 0.5f)
        << "the mill's backdrop at " << Name(s) << ": " << layer.x0 << "," << layer.y0 << " to "
        << layer.x1 << "," << layer.y1;
    if (s.h > s.w) {
      const Box mill = Drawn(_world->FindPath("Canvas/BonusGame/Mill"));
      EXPECT_GT(mill.x1 - mill.x0, 0.4f * static_cast<float>(s.w)) << Name(s);
    }
    // The counters and arrows shown so far (more come with the mill's prizes).
    GameObject* counters = _world->FindPath("Canvas/BonusGame/Counters");
    for (size_t i = 0; i < counters->childCount(); ++i)
      if (counters->child(i)->activeSelf())
        ExpectDrawnWhole("Canvas/BonusGame/Counters/" + counters->child(i)->name());
    Capture("mill-" + Name(s) + ".png");
  }
  // Where the reels' Spin is, beneath the mill, a press takes no bet while it is on.
  const float coins = CSGameSettings::instance->coins();
  Tap("Canvas/BottomPanel/Spin");
  Run(0.5);
  EXPECT_EQ(CSGameSettings::instance->coins(), coins);
  // A turn of the mill pressed where Spin is drawn in portrait, then the rules.
  const int spins = game->millSpins();
  Tap("Canvas/BonusGame/Spin");
  Run(0.2);
  EXPECT_TRUE(game->running() || game->millSpins() != spins) << "the mill turns";
  Run(4);
  Tap("Canvas/BonusGame/Help");
  Run(1.0);
  for (Size s : kDialogShapes) {
    ASSERT_NO_FATAL_FAILURE(Turn(s.w, s.h));
    ExpectDrawnWhole("Canvas/MillInfo/Board");
    ExpectDrawnWhole("Canvas/MillInfo/Board/Close");
  }
  Capture("mill-rules-390x844.png");
}

TEST_F(Screens, ThePaytableAndTheSettingsFitWideSquareAndUpright) {
  ASSERT_NO_FATAL_FAILURE(OpenReturning("Zombieland"));
  ASSERT_NO_FATAL_FAILURE(Turn(390, 844));
  Tap("Canvas/TopPanel/Info");
  Run(1.0);
  ASSERT_TRUE(_world->FindPath("Canvas/Paytable")->activeInHierarchy());
  for (Size s : kDialogShapes) {
    ASSERT_NO_FATAL_FAILURE(Turn(s.w, s.h));
    for (const char* path : {"Canvas/Paytable/Board", "Canvas/Paytable/Board/Close",
                             "Canvas/Paytable/Board/Prev", "Canvas/Paytable/Board/Next",
                             "Canvas/Paytable/Board/Page", "Canvas/Paytable/Board/Pages"})
      ExpectDrawnWhole(path);
    Capture("paytable-" + Name(s) + ".png");
  }
  Tap("Canvas/Paytable/Board/Close");
  Run(1.0);
  Tap("Canvas/TopPanel/Menu");
  Run(0.6);
  Tap("Canvas/TopPanel/MenuPanel/Settings");
  Run(1.0);
  ASSERT_TRUE(_world->FindPath("Canvas/Settings")->activeInHierarchy());
  for (Size s : kDialogShapes) {
    ASSERT_NO_FATAL_FAILURE(Turn(s.w, s.h));
    for (const char* path :
         {"Canvas/Settings/Board", "Canvas/Settings/Board/Close",
          "Canvas/Settings/Board/Content/Effects/Sound/Toggle",
          "Canvas/Settings/Board/Content/Effects/Music/Toggle",
          "Canvas/Settings/Board/Content/Volume/Slider", "Canvas/Settings/Board/Auth"})
      ExpectDrawnWhole(path);
    Capture("settings-" + Name(s) + ".png");
  }
}

TEST_F(Screens, SideArtIsLeftOutUprightAndComesBackSideways) {
  ASSERT_NO_FATAL_FAILURE(OpenReturning("SevenSlots"));
  for (Size s : {Size{1280, 720}, Size{390, 844}, Size{800, 600}, Size{720, 1280}}) {
    ASSERT_NO_FATAL_FAILURE(Turn(s.w, s.h));
    const bool upright = s.h > s.w;
    for (const char* path : {"Canvas/Block 0", "Canvas/Block 1"}) {
      GameObject* block = _world->FindPath(path);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(block->activeInHierarchy(), !upright) << path << " at " << Name(s);
      if (!upright) ExpectDrawnWhole(path);
    }
    ExpectDrawnWhole("Canvas/ReelsFrame");
  }
}

// An on-screen keyboard over the lower part of an upright phone: the sign-in panel slides
// up so the focused field is drawn above the keyboard, follows the focus to the next
// field, and goes back where it was when the keyboard or the focus goes.
TEST_F(Screens, TheFocusedFieldSlidesAboveTheOnScreenKeyboard) {
  ASSERT_NO_FATAL_FAILURE(Open("GameLobby"));  // a first visit: the welcome, then sign-in
  ASSERT_NO_FATAL_FAILURE(Turn(390, 844));
  Tap("Canvas/WelcomeAlert/Board/Panel/Layout/Collect");
  Run(3);
  GameObject* board = _world->FindPath("Canvas/AuthEmail/Board");
  ASSERT_TRUE(board && board->activeInHierarchy());
  Run(1);
  auto& input = _world->system<PointerInput>();
  const Box rest = Drawn(board);
  Tap("Canvas/AuthEmail/Board/Email");
  ASSERT_NE(input.focused(), nullptr);

  // Where a field's pixels are drawn: its own, read from the frame with and without it.
  auto drawnFoot = [&](const char* path) {
    std::vector<uint32_t> all, without;
    std::string error;
    EXPECT_TRUE(_backend->ReadFrame(*_world, nullptr, all, error)) << error;
    EXPECT_TRUE(_backend->ReadFrame(*_world, _world->FindPath(path), without, error)) << error;
    int foot = -1;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] != without[i]) foot = static_cast<int>(i / 390);
    return foot;
  };
  const float keyboardTop = 844 - 480;
  ASSERT_GT(drawnFoot("Canvas/AuthEmail/Board/Email"), keyboardTop) << "covered without a lift";
  const int passwordBefore = drawnFoot("Canvas/AuthEmail/Board/Password");

  input.SetKeyboardHeight(480);
  Run(0.1);
  const int email = drawnFoot("Canvas/AuthEmail/Board/Email");
  EXPECT_GT(email, 0);
  EXPECT_LE(email, keyboardTop) << "the e-mail field drawn above the keyboard";
  EXPECT_GE(Drawn(board).y0, -0.5f) << "the board's top stays in the window";
  Capture("keyboard-email-390x844.png");
  input.TypeText("ann@example.com");
  EXPECT_EQ(_world->FindPath("Canvas/AuthEmail/Board/Email")->GetComponent<InputField>()->text(),
            "ann@example.com");

  // Tab: the password field, lower down, is brought above the keyboard in turn.
  input.Tab();
  Run(0.1);
  const int password = drawnFoot("Canvas/AuthEmail/Board/Password");
  EXPECT_LE(password, keyboardTop) << "the password field drawn above the keyboard";
  EXPECT_LT(password, passwordBefore);

  // The keyboard goes: the board is back where it was, to the pixel.
  input.SetKeyboardHeight(0);
  Run(0.1);
  EXPECT_NEAR(Drawn(board).y0, rest.y0, 0.5f);
  // A short keyboard that covers nothing moves nothing.
  input.SetKeyboardHeight(60);
  Run(0.1);
  EXPECT_NEAR(Drawn(board).y0, rest.y0, 0.5f);
  // Up again, then the focus leaves the fields: back down.
  input.SetKeyboardHeight(480);
  Run(0.1);
  EXPECT_LT(Drawn(board).y0, rest.y0 - 10);
  input.Focus(nullptr);
  Run(0.1);
  EXPECT_NEAR(Drawn(board).y0, rest.y0, 0.5f);
  // Turned with the keyboard up and a field focused: laid out afresh, still above it.
  Tap("Canvas/AuthEmail/Board/Email");
  ASSERT_NO_FATAL_FAILURE(Turn(390, 844));
  input.SetKeyboardHeight(480);
  ASSERT_NO_FATAL_FAILURE(Turn(720, 1280));
  ASSERT_NO_FATAL_FAILURE(Turn(390, 844));
  EXPECT_LE(drawnFoot("Canvas/AuthEmail/Board/Email"), keyboardTop);
  input.SetKeyboardHeight(0);
  Run(0.1);
  EXPECT_NEAR(Drawn(board).y0, rest.y0, 0.5f) << "nothing of the lift left over after the turns";
}

// A phone's bars: the captions over the win and the bet read at a size a phone shows, light
// on the bar's own purple, clear of its gold edge and of their plates; the two rows of the
// top bar close together. Sideways the captions keep the size and place they were built at.
class PortraitBars : public Screens, public testing::WithParamInterface<const char*> {
 protected:
  // Rows of the box holding a light pixel (every channel over 150): the height of the
  // caption's letters as drawn, zero when nothing light shows.
  static int LightRows(const Shot& shot, Box b) {
    int rows = 0;
    for (int y = static_cast<int>(b.y0); y < static_cast<int>(b.y1); ++y)
      rows +=
          shot.bright({b.x0, static_cast<float>(y)}, {b.x1, static_cast<float>(y + 1)}, 150) > 0;
    return rows;
  }
};

TEST_P(PortraitBars, CaptionsReadAndTheTopRowsCloseUp) {
  ASSERT_NO_FATAL_FAILURE(OpenReturning(GetParam()));
  const Box wide = Drawn(_world->FindPath("Canvas/BottomPanel/Win/Caption"));
  for (Size s : {Size{390, 844}, Size{720, 1280}}) {
    SCOPED_TRACE(Name(s));
    ASSERT_NO_FATAL_FAILURE(Turn(s.w, s.h));
    auto shot = Capture(std::string("bars-") + GetParam() + "-" + Name(s) + ".png");
    const Box bar = Drawn(_world->FindPath("Canvas/BottomPanel"));
    // Points per canvas unit, from a plate drawn at its built width.
    const Box win = Drawn(_world->FindPath("Canvas/BottomPanel/Win"));
    const float unit = (win.x1 - win.x0) / 340;
    for (const char* plate : {"Canvas/BottomPanel/Win", "Canvas/BottomPanel/TotalBet"}) {
      SCOPED_TRACE(plate);
      const Box p = Drawn(_world->FindPath(plate));
      const Box c = Drawn(_world->FindPath(std::string(plate) + "/Caption"));
      EXPECT_GE(c.y0, bar.y0 + 0.12f * (bar.y1 - bar.y0) - 1) << "below the bar's gold edge";
      EXPECT_LE(c.y1, p.y0 + 1) << "clear of its plate";
      // Letters at least 9 points tall on the smallest phone, and light: the bar behind
      // them is dark, so a light row is a row of the caption's letters.
      EXPECT_GE(LightRows(*shot, c), std::max(9.0f, 20 * unit)) << "as tall as read";
      const Rgb behind = shot->mean({c.x0 - 6, (c.y0 + c.y1) / 2}, 2);
      EXPECT_LT(behind.r + behind.g + behind.b, 3 * 110) << "on the dark bar: " << behind;
    }
    // The top bar's two rows: the second starts just under the first.
    const Box first = Drawn(_world->FindPath("Canvas/TopPanel/Lobby"));
    const Box second = Drawn(_world->FindPath("Canvas/TopPanel/Info"));
    EXPECT_GT(second.y0, first.y1 - 1) << "two rows, not overlapping";
    EXPECT_LE(second.y0 - first.y1, 24 * unit) << "no empty band between the rows";
  }
  ASSERT_NO_FATAL_FAILURE(Turn(1280, 720));
  const Box back = Drawn(_world->FindPath("Canvas/BottomPanel/Win/Caption"));
  EXPECT_NEAR(back.y1 - back.y0, wide.y1 - wide.y0, 0.5f) << "sideways as built";
  EXPECT_NEAR(back.y0, wide.y0, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Machines, PortraitBars,
                         testing::Values("SevenSlots", "LuckyFarm", "Zombieland"));

// The lobby's backdrop: its gold floor line stands under the landscape tiles; upright,
// behind the scrolling column, no gold line crosses the window's margins, scrolled or not.
TEST_F(Screens, TheLobbysFloorLineStaysInLandscape) {
  ASSERT_NO_FATAL_FAILURE(OpenReturning("GameLobby"));
  // A gold stroke's pixel: red and green high, blue low.
  auto goldRows = [](const Shot& shot, int x, int from) {
    std::vector<int> at;
    for (int y = from; y < shot.height(); ++y) {
      const Rgb p = shot.at(x, y);
      if (p.r > 200 && p.g > 150 && p.b < 120) at.push_back(y);
    }
    return at;
  };
  auto wide = Capture("floor-1280x720.png");
  EXPECT_FALSE(goldRows(*wide, 4, 400).empty()) << "sideways, the floor line is drawn";
  for (Size s : {Size{390, 844}, Size{720, 1280}}) {
    SCOPED_TRACE(Name(s));
    ASSERT_NO_FATAL_FAILURE(Turn(s.w, s.h));
    const int under = static_cast<int>(Drawn(_world->FindPath("Canvas/TopPanel")).y1) + 2;
    auto* column = _world->FindPath("Canvas")->GetComponent<ScrollView>();
    ASSERT_TRUE(column->isActiveAndEnabled());
    for (float offset : {0.0f, column->maxOffset()}) {
      column->ScrollTo(offset);
      Run(0.1);
      auto shot = Capture("floor-" + Name(s) + ".png");
      for (int x : {4, s.w - 5}) {
        const std::vector<int> gold = goldRows(*shot, x, under);
        EXPECT_TRUE(gold.empty()) << "a gold line at x " << x << ", y " << gold.front()
                                  << ", scrolled " << offset;
      }
    }
  }
}

}  // namespace
}  // namespace slots
