// The SevenSlots screen end to end, through the headless driver on the real scene:
// the taps a player makes, the coins that move and what reaches the save file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>

#include "MachineFlow.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSMachineData.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "machines/CSLinePicture.h"
#include "machines/CSSettle.h"
#include "machines/MachineCatalog.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "panels/CSFreeGamePanel.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PagedScrollView.h"

namespace slots {
namespace {

using T = CSSymbolType;
using grids::kCherries;  // 12 line bets

// The machine screen opened on a save holding `coins`.
class SevenSlotsFlow : public MachineFlow {
 protected:
  void Open(float coins = 10000) {
    CSGameData data;
    data.coins = coins;
    // First frame: the reels are laid out, the bar takes its bet.
    OpenScene("SevenSlots", data, HeadlessGame::kFrame);
  }
};

// The paths that tests and scripts tap, as the scene file documents them.
TEST_F(SevenSlotsFlow, TheScreenHasItsDocumentedObjects) {
  Open();
  for (const char* path : {"Canvas/Background",
                           "Canvas/PagedView/Content/Game",
                           "Canvas/PagedView/Content/FreeGame",
                           "Canvas/ReelsFrame/Reels/Line",
                           "Canvas/ReelsFrame/Reels/Reel 0",
                           "Canvas/ReelsFrame/Reels/Reel 4",
                           "Canvas/TopPanel/Lobby",
                           "Canvas/TopPanel/Coins/Text",
                           "Canvas/TopPanel/BuyCoins",
                           "Canvas/TopPanel/Experience/Level",
                           "Canvas/TopPanel/Info",
                           "Canvas/BottomPanel/Win/Text",
                           "Canvas/BottomPanel/BetMinus",
                           "Canvas/BottomPanel/BetPlus",
                           "Canvas/BottomPanel/BetMax",
                           "Canvas/BottomPanel/TotalBet/Text",
                           kSpin,
                           "Canvas/Paytable/Board/Close",
                           "Canvas/Store/Board/Close",
                           "Canvas/WinAlert/Board/Panel/Layout/Collect",
                           "Canvas/BottomPanel/GambleSlot/Gamble",
                           "Canvas/Gamble/Board/Collect",
                           "Canvas/LevelUpAlert/Board/Panel/Layout/Collect",
                           "Canvas/RewardAlert/Board/Panel/Reward"})
    EXPECT_NE(game->Find(path), nullptr) << path;

  // The paytable is built from the shipped design data.
  const CSMachineLoad load = MachineCatalog::Load("classic_seven");
  ASSERT_TRUE(load) << load.error();
  GameObject* lines = game->Find("Canvas/Paytable/Board/Pages/Content/Lines");
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->childCount(), load->lines.size());
  EXPECT_NE(game->Find("Canvas/Paytable/Board/Pages/Content/Pays/Symbol_3/Pay 5"), nullptr);
}

TEST_F(SevenSlotsFlow, ASpinTakesTheBetAndTheNextSpinCreditsTheWin) {
  Open(10000);
  EXPECT_EQ(bottom->totalBet(), 100);
  ASSERT_TRUE(game->Tap(kSpin));
  EXPECT_FLOAT_EQ(bank->bank(), 9900);
  EXPECT_FLOAT_EQ(Saved().coins, 9900);  // saved at once
  EXPECT_FALSE(reels->enable());

  Land(kCherries);
  EXPECT_TRUE(reels->enable());        // stopped and evaluated
  EXPECT_FLOAT_EQ(bottom->win(), 60);  // 12 line bets of 100 / 20
  EXPECT_EQ(game->Find("Canvas/BottomPanel/Win/Text")->GetComponent<Label>()->text(), "60");
  EXPECT_FLOAT_EQ(bank->bank(), 9900);  // pending until the next spin
  // The winning line is drawn over the reels.
  game->Step();
  auto* line = game->Find("Canvas/ReelsFrame/Reels/Line")->GetComponent<CSLinePicture>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->shownNumber(), 1);
  GameObject* drawn = game->Find("Canvas/ReelsFrame/Reels/Line/Line 1");
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->activeInHierarchy());

  ASSERT_TRUE(game->Tap(kSpin));
  EXPECT_FLOAT_EQ(bank->bank(), 9900 + 60 - 100);
  EXPECT_FLOAT_EQ(Saved().coins, 9860);
  EXPECT_FLOAT_EQ(bottom->win(), 0);
  game->RunFor(3);
}

TEST_F(SevenSlotsFlow, TheBetStepIsKeptForTheMachine) {
  Open();
  ASSERT_TRUE(game->Tap("Canvas/BottomPanel/BetPlus"));
  ASSERT_TRUE(game->Tap("Canvas/BottomPanel/BetPlus"));
  EXPECT_EQ(bottom->totalBet(), 300);
  EXPECT_EQ(Saved().classicSevenBetStep, 3);
  ASSERT_TRUE(game->Tap("Canvas/BottomPanel/BetMax"));
  EXPECT_EQ(bottom->totalBet(), 1000);

  game.reset();  // one world at a time
  game = HeadlessGame::Open("SevenSlots");
  game->Step();
  EXPECT_EQ(game->Find("Canvas/BottomPanel")->GetComponent<CSBottomPanel>()->totalBet(), 1000);
}

TEST_F(SevenSlotsFlow, ThePaytableFreezesTheReelsAndLetsThemRunOn) {
  Open();
  ASSERT_TRUE(game->Tap(kSpin));
  game->RunFor(1.0);
  ASSERT_TRUE(game->Tap("Canvas/TopPanel/Info"));
  EXPECT_EQ(Time::timeScale(), 0);
  CSSymbol* s = reels->CellToSymbol({2, 1});
  const Vec3 at = s->transform().localPosition();
  game->RunFor(5);  // longer than a whole spin
  EXPECT_EQ(s->transform().localPosition(), at);
  EXPECT_FALSE(reels->enable());

  ASSERT_TRUE(game->Tap("Canvas/Paytable/Board/Close"));
  game->RunFor(0.5);  // the closing animation, in real time
  EXPECT_EQ(Time::timeScale(), 1);
  game->RunFor(2.0);
  EXPECT_TRUE(reels->enable());
}

TEST_F(SevenSlotsFlow, LeavingWithAPendingWinCreditsIt) {
  Open(10000);
  ASSERT_TRUE(game->Tap(kSpin));
  Land(kCherries);
  ASSERT_FLOAT_EQ(bottom->win(), 60);
  ASSERT_TRUE(game->Tap("Canvas/TopPanel/Lobby"));
  game->Step();
  EXPECT_EQ(game->world().activeScene(), "SevenSlotsLoading");
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + 60);
  EXPECT_TRUE(game->RunUntil([&] { return game->world().activeScene() == "GameLobby"; }, 3));
}

// Leaving while the reels turn settles the spin as a kill would: its bet is not
// lost, the columns already shown stay as they were and the rest is drawn.
TEST_F(SevenSlotsFlow, LeavingWhileTheReelsTurnSettlesTheSpin) {
  // The first of the game's seeds whose spin, four columns shown, goes on to win.
  float rest = 0;
  for (uint64_t seed = 1; seed < 50 && !(rest > 0); ++seed) {
    game.reset();
    Open(10000);
    game.reset();
    game = HeadlessGame::Open("SevenSlots", seed);
    game->Step();
    reels = game->Find("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
    ASSERT_TRUE(game->Tap(kSpin));
    const CSJournal& journal = CSGameSettings::instance->journal;
    ASSERT_TRUE(
        game->RunUntil([&] { return journal.spin() && !journal.spin()->shown[3].empty(); }, 5));
    ASSERT_FALSE(reels->enable()) << "the last column still turns";
    // What the journal keeps is what the screen shows.
    for (int32_t c = 0; c < 4; ++c)
      for (int32_t r = 0; r < 3; ++r)
        ASSERT_EQ(journal.spin()->shown[static_cast<size_t>(c)][static_cast<size_t>(r)],
                  static_cast<int32_t>(reels->CellToSymbol({c, r})->type));
    rest = PlayOutOnLeaving(journal);
  }
  ASSERT_GT(rest, 0);
  ASSERT_TRUE(game->Tap("Canvas/TopPanel/Lobby"));
  game->Step();
  EXPECT_FALSE(CSGameSettings::instance->journal.spin());
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + rest);
  game.reset();
  game = HeadlessGame::Open("SevenSlots");
  EXPECT_FLOAT_EQ(CSGameSettings::instance->coins(), 9900 + rest) << "paid once";
}

TEST_F(SevenSlotsFlow, QuittingWithAPendingWinCreditsIt) {
  Open(10000);
  ASSERT_TRUE(game->Tap(kSpin));
  Land(kCherries);
  ASSERT_FLOAT_EQ(bottom->win(), 60);
  game.reset();  // the game closes: every object is torn down
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + 60);
}

TEST_F(SevenSlotsFlow, HoldingSpinStartsAutospinAndATapStopsIt) {
  Open(1e6f);
  RecordingAudio* sounds = Audio::recorder();
  ASSERT_NE(sounds, nullptr);
  sounds->Clear();
  Image* spinPicture = game->Find(kSpin)->GetComponent<Image>();
  ASSERT_TRUE(game->PressFor(kSpin, 1.2));
  EXPECT_TRUE(reels->autoSpin());
  EXPECT_EQ(spinPicture->sprite()->name, "common/stop");  // the autospin look
  // Spins chain with no further tap.
  EXPECT_TRUE(game->RunUntil([&] { return sounds->count("spin_start") >= 3; }, 40));

  ASSERT_TRUE(game->Tap(kSpin));
  EXPECT_FALSE(reels->autoSpin());
  EXPECT_EQ(spinPicture->sprite()->name, "common/spin");
  const int spins = sounds->count("spin_start");
  game->RunFor(20);
  EXPECT_EQ(sounds->count("spin_start"), spins);
}

TEST_F(SevenSlotsFlow, FreeSpinsRunOnTheirPageWithoutABet) {
  Open(10000);
  auto* pages = game->Find("Canvas/PagedView")->GetComponent<PagedScrollView>();
  auto* panel = game->Find("Canvas/PagedView/Content/FreeGame")->GetComponent<CSFreeGamePanel>();
  ASSERT_TRUE(pages && panel);
  panel->freeSpins(2);
  reels->freeGame(true);
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_FALSE(game->Find(kSpin)->GetComponent<Button>()->interactable());
  game->RunFor(1.0 + 2 * 2.9 + 4);  // two spins, their presentations, the end
  EXPECT_FALSE(reels->freeGame());
  EXPECT_EQ(pages->currentPage(), 0);
  EXPECT_FLOAT_EQ(Saved().coins, 10000);  // free spins cost nothing
}

// Phones come in many shapes: the whole layout stays on screen and the bars keep
// to the window's edges.
TEST_F(SevenSlotsFlow, TheScreenFitsWideAndTallWindows) {
  Open();
  for (const auto& [w, h] : {std::pair{2400, 1080}, std::pair{1280, 960}, std::pair{1920, 1080}}) {
    game->pointer().SetScreenSize(w, h);
    game->RunFor(0.1);
    const Vec2 canvas = game->Find("Canvas")->transform().size();
    EXPECT_NEAR(canvas.x / canvas.y, static_cast<float>(w) / static_cast<float>(h), 1e-3) << w;
    EXPECT_GE(canvas.x, 1919.0f) << w;
    EXPECT_GE(canvas.y, 1079.0f) << w;
    const Transform& top = game->Find("Canvas/TopPanel")->transform();
    const Transform& bottom = game->Find("Canvas/BottomPanel")->transform();
    EXPECT_NEAR(top.position().y + top.size().y / 2, canvas.y / 2, 0.5f) << w;
    EXPECT_NEAR(bottom.position().y - bottom.size().y / 2, -canvas.y / 2, 0.5f) << w;
    EXPECT_GE(top.size().x, canvas.x - 0.5f) << w;
  }
  ASSERT_TRUE(game->Tap(kSpin));
  EXPECT_FLOAT_EQ(bank->bank(), 9900);
}

TEST(SevenSlotsLobby, ItsLobbyTileLeadsToTheMachineThroughTheLoadingScreen) {
  CSGameData data;
  data.firstLunch = 1;  // the welcome bonus was paid on an earlier launch
  ASSERT_TRUE(CSSaveFile(SavePath()).Save(data));
  auto game = HeadlessGame::Open("GameLobby");
  game->Step();
  ASSERT_TRUE(game->Tap("Canvas/Themes/SevenSlots/Image"));
  game->Step();
  EXPECT_EQ(game->world().activeScene(), "SevenSlotsLoading");
  EXPECT_TRUE(game->RunUntil([&] { return game->world().activeScene() == "SevenSlots"; }, 3));
}

}  // namespace
}  // namespace slots
