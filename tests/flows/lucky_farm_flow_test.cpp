// Lucky Farm on the real LuckyFarm screen: three scatters open the start alert,
// the mill pays the rewards under its arrows, the win alert pays the coins and
// starts the free spins at the mill's multiplier with the expanding wild, and
// leaving at any point loses no coins that were won.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "MachineFlow.h"
#include "core/CSGameManager.h"
#include "core/CSGameSettings.h"
#include "engine/CSFindMatchManager.h"
#include "engine/CSGrid.h"
#include "engine/CSMachineData.h"
#include "engine/CSSymbol.h"
#include "lobby/CSAlertRewardAnim.h"
#include "machines/CSSettle.h"
#include "machines/MachineCatalog.h"
#include "machines/lucky_farm/CSLFBGArrow.h"
#include "machines/lucky_farm/CSLFBGMill.h"
#include "machines/lucky_farm/CSLFBGStartAlert.h"
#include "machines/lucky_farm/CSLFBSWinAlert.h"
#include "machines/lucky_farm/CSLFBonusGame.h"
#include "machines/lucky_farm/CSLFBottomPanel.h"
#include "machines/lucky_farm/CSLFFreeGamePanel.h"
#include "machines/lucky_farm/CSLFInfo.h"
#include "machines/lucky_farm/CSLFReels.h"
#include "online/LocalAds.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"

namespace slots {
namespace {

using T = CSSymbolType;
using R = CSLFBGRewardTypes;
using grids::kCows;  // three cows at the left of the middle line: 60 line bets

constexpr const char* kStart = "Canvas/StartAlert/Board/Panel/Layout/Start";
constexpr const char* kMillSpin = "Canvas/BonusGame/Spin";

// Fixture for the tests below. Open loads the screen and finds its parts, ToTheMill plays up to
// the mill, and Turn forces one stop of it. The helpers use ASSERT, which only returns from the
// helper itself, so callers wrap them in ASSERT_NO_FATAL_FAILURE to stop the test as well.
class LuckyFarmFlow : public MachineFlowOf<CSLFReels, CSLFBottomPanel> {
 protected:
  void TearDown() override {
    // Turn returns early when its tap fails and then leaves its scripted source installed; this
    // reset keeps that source out of the next test.
    Random::SetSource(nullptr);
    unsetenv(LocalAdSettings::kNoFillVariable);
    MachineFlowOf::TearDown();
    // The switch is static and outlives the game, so a test that ends with the wild won would hand
    // it to the next one.
    CSGameManager::expandWild = false;
  }
  // Looks the components up afresh for each opened game. The final ASSERT lets the tests use the
  // pointers without checking them again.
  void Open(CSGameData data) {
    ASSERT_NO_FATAL_FAILURE(OpenScene("LuckyFarm", data));
    start = Get<CSLFBGStartAlert>("Canvas/StartAlert");
    bonus = Get<CSLFBonusGame>("Canvas/BonusGame");
    mill = Get<CSLFBGMill>("Canvas/BonusGame/Mill");
    alert = Get<CSLFBSWinAlert>("Canvas/WinAlert");
    freePanel = Get<CSLFFreeGamePanel>("Canvas/PagedView/Content/FreeGame");
    ASSERT_TRUE(start && bonus && mill && alert && freePanel);
  }
  void Open(float coins) {
    CSGameData data;
    data.coins = coins;
    data.rewardAlertCount = 2;  // the next alert offers the double
    Open(data);
  }
  // Spins to three (or more) scatters and opens the mill from the start alert.
  void ToTheMill(int scatters = 3) {
    ASSERT_TRUE(game->Tap(kSpin));
    // The cows stay on the middle line beside the scatters, so the bonus begins with a line win
    // still pending, which the payout tests add to their sums.
    Land(WithScatters(kCows, scatters));
    ASSERT_TRUE(game->RunUntil([&] { return start->active(); }, 10));
    // Gives the alert time to finish opening before its button is tapped.
    game->RunFor(2.0);
    ASSERT_TRUE(game->Tap(kStart));
    game->RunFor(0.5);
    ASSERT_TRUE(bonus->active());
  }
  // The first slot of the mill carrying `type`.
  int32_t SlotOf(R type) {
    // On a miss the EXPECT marks the test as failed but does not stop it, and the result is one
    // past the last slot.
    const auto types = mill->SlotTypes();
    const auto it = std::find(types.begin(), types.end(), type);
    EXPECT_NE(it, types.end()) << "the mill has no " << ToString(type);
    return static_cast<int32_t>(it - types.begin());
  }
  // One turn of the mill that stops with `slot` under the first arrow.
  void Turn(int32_t slot) {
    // Inverts a draw that scales a 32-bit word to n slots by raw * n >> 32. The division must
    // round up: with 10 slots and slot 3, raw is 1288490189, and times 10 that lies just above 3 *
    // 2^32, giving 3. Rounded down, 1288490188 would give slot 2. The 64-bit type keeps the
    // shifted slot from overflowing.
    const auto n = static_cast<uint64_t>(mill->rewards.size());
    const auto raw = static_cast<uint32_t>(((static_cast<uint64_t>(slot) << 32) + n - 1) / n);
    Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<uint32_t>{raw}));
    ASSERT_TRUE(game->Tap(kMillSpin));
    // The stop is drawn during the tap, so the scripted source can go before the mill has turned;
    // the next line checks the stop at once.
    Random::SetSource(nullptr);
    ASSERT_EQ(mill->stopIdx(), slot);
    // Waits the turn out, so callers can read the counters with the rewards already applied.
    ASSERT_TRUE(game->RunUntil([&] { return !bonus->running(); }, 4));
  }
  std::string LabelText(const char* path) {
    return game->Find(path)->GetComponent<Label>()->text();
  }
  // What the screen's own evaluation pays for `grid` in free spins at the line bet.
  float FreeSpinPay(const Grid& grid) {
    // Builds a separate grid from the machine's own catalog data, so the expected pay follows the
    // paytable instead of a number copied into the test. The reels on screen are not touched.
    const CSMachineLoad load = MachineCatalog::Load("lucky_farm");
    EXPECT_TRUE(load) << load.error();
    CSGrid g(*load);
    for (int32_t c = 0; c < 5; ++c)
      for (int32_t r = 0; r < 3; ++r)
        g.SetType({c, r}, grid[static_cast<size_t>(c)][static_cast<size_t>(r)]);
    const auto lines = CSFindMatchManager::GetPayLines(load->lines, g.Lookup(), true);
    // The total bet is spread over 20 lines: 200 gives a line bet of 10.
    const float lineBet = static_cast<float>(bottom->totalBet() / 20);
    // No winning line pays 0. The amount is before the free game's multiplier, which callers apply
    // themselves.
    return lines.empty() ? 0.0f : CSFindMatchManager::WinAmountForPaylines(lines, lineBet);
  }

  // Set by Open and owned by the running game: they are dead after game.reset() or Kill(), so
  // tests that restart the game must not use them without a new lookup.
  CSLFBGStartAlert* start = nullptr;
  CSLFBonusGame* bonus = nullptr;
  CSLFBGMill* mill = nullptr;
  CSLFBSWinAlert* alert = nullptr;
  CSLFFreeGamePanel* freePanel = nullptr;
};

// Follows one bonus from the triggering spin to the last coin saved. The three turns use up
// exactly the three mill spins, because none of the chosen rewards adds a spin.
TEST_F(LuckyFarmFlow, ThreeScattersThroughTheMillToTheTotalWin) {
  Open(100000);
  ASSERT_NO_FATAL_FAILURE(ToTheMill());
  EXPECT_FALSE(reels->autoSpin());
  // The three settings are mill spins, arrows beyond the first, and free spins; an arrow setting
  // of 0 therefore shows one arrow.
  EXPECT_EQ(start->settings, CSLFBonusGameSettings(3, 0, 5));
  const float lineWin = bottom->win();
  EXPECT_FLOAT_EQ(lineWin, 600);  // three cows: 60 line bets of 10
  EXPECT_EQ(bonus->millSpins(), 3);
  EXPECT_EQ(LabelText("Canvas/BonusGame/Counters/MillSpins"), "Mill \nSpins: 3");
  EXPECT_EQ(LabelText("Canvas/BonusGame/Counters/MillArrows"), "Mill \nArrows: 1");
  EXPECT_EQ(mill->shownArrows(), 1);

  // The multiplier starts at 1: one Multiplier_2 makes it 3.
  ASSERT_NO_FATAL_FAILURE(Turn(SlotOf(R::Multiplier_2)));
  EXPECT_EQ(bonus->mulitplier(), 3);
  EXPECT_EQ(LabelText("Canvas/BonusGame/Counters/Multiplier/Text"), "X3");
  ASSERT_NO_FATAL_FAILURE(Turn(SlotOf(R::ExpandWild)));
  EXPECT_TRUE(bonus->expandWild());
  EXPECT_TRUE(CSGameManager::expandWild);
  EXPECT_TRUE(game->Find("Canvas/BonusGame/Counters/ExpandWild")->activeSelf());
  ASSERT_NO_FATAL_FAILURE(Turn(SlotOf(R::Coins_3000)));
  EXPECT_EQ(bonus->coins(), 3000);
  EXPECT_EQ(bonus->millSpins(), 0);
  // No spins left: the mill fades out a second later and the win alert opens.
  ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 2));
  // Long enough for the mill to finish fading and for the alert to be ready for its buttons.
  game->RunFor(2.5);
  EXPECT_FALSE(bonus->active());
  EXPECT_FLOAT_EQ(alert->reward(), 3000);
  auto rich = [&](const char* path) { return game->Find(path)->GetComponent<RichLabel>()->text(); };
  EXPECT_EQ(rich("Canvas/WinAlert/Board/Panel/Prize/FreeSpins/Text"), "5");
  EXPECT_EQ(rich("Canvas/WinAlert/Board/Panel/Prize/Multiplier/Text"), "X3");
  EXPECT_TRUE(game->Find("Canvas/WinAlert/Board/Panel/Prize/ExpandWild")->activeSelf());
  // Read after the bet was taken and before the line win is paid: that win stays pending through
  // the whole mill game and reaches the bank together with the mill's coins.
  const float before = bank->bank();

  ASSERT_TRUE(game->Tap(kWinCollect));
  ASSERT_TRUE(game->Tap(kWinCollect));  // a second tap while it fades pays nothing more
  // No frame runs between the tap and these checks, so bank and save must both be updated within
  // the tap: 600 from the line plus 3000 from the mill.
  EXPECT_FLOAT_EQ(bank->bank(), before + lineWin + 3000);
  EXPECT_FLOAT_EQ(Saved().coins, before + lineWin + 3000);
  EXPECT_TRUE(reels->freeGame());
  EXPECT_EQ(freePanel->multiplier(), 3);
  EXPECT_EQ(freePanel->freeSpins(), 5);
  EXPECT_EQ(freePanel->totalBet(), 200);
  game->RunFor(1.0);
  // Only the mill's own counters are cleared here. The free game has already taken its multiplier
  // and spins, and CSGameManager::expandWild must stay on until the free game ends.
  EXPECT_EQ(bonus->coins(), 0) << "collect resets the mill's counters";
  EXPECT_FALSE(bonus->expandWild());

  // The first free spin: a wild on reel 2 grows over it, and the win counts 3 times.
  ASSERT_TRUE(game->RunUntil([&] { return !reels->enable(); }, 2));
  // Reel 2 gets another symbol in the middle row, which breaks the line of three cows, and a wild
  // in the row above. The cows pay again only if that wild grows over the whole reel.
  Grid grid = kCows;
  grid[2][1] = T::Symbol_9;
  grid[2][0] = T::SymbolWild;
  Land(grid);
  ASSERT_TRUE(game->RunUntil([&] { return freePanel->win() > 0; }, 3));
  for (int32_t r = 0; r < 3; ++r)
    EXPECT_EQ(reels->CellToSymbol({2, r})->type, T::SymbolWild) << "row " << r;
  Grid expanded = grid;
  expanded[2] = {T::SymbolWild, T::SymbolWild, T::SymbolWild};
  EXPECT_FLOAT_EQ(freePanel->win(), 3 * FreeSpinPay(expanded));
  // Guards the check above: if both grids paid the same, the win would not show that the wild had
  // expanded.
  EXPECT_GT(FreeSpinPay(expanded), FreeSpinPay(grid));

  // The remaining free spins land on unscripted grids, so from here on the win is read from the
  // panel and not predicted.
  ASSERT_TRUE(game->RunUntil([&] { return !reels->freeGame(); }, 200));
  EXPECT_FALSE(CSGameManager::expandWild) << "the free game's end clears the switch";
  auto* total = game->Find("Canvas/RewardAlert")->GetComponent<CSAlertRewardAnim>();
  EXPECT_TRUE(total->active());
  EXPECT_FLOAT_EQ(total->reward(), freePanel->win());
  // Kept before the collect, to be added to the amounts already paid by the win alert.
  const float freeWin = freePanel->win();
  game->RunFor(2.5);
  ASSERT_TRUE(game->Tap("Canvas/RewardAlert/Board/Panel/Layout/Collect"));
  game->RunFor(2);
  EXPECT_FLOAT_EQ(Saved().coins, before + lineWin + 3000 + freeWin);
}

TEST_F(LuckyFarmFlow, ScatterCountsStartTheirMillGame) {
  Open(100000);
  struct Case {
    int32_t scatters;
    CSLFBonusGameSettings settings;
  };
  // Three to five scatters each have their own settings. More than five, up to all 15 cells, count
  // as five, and fewer than three give no mill game.
  for (const Case& c : {Case{3, {3, 0, 5}}, Case{4, {4, 0, 7}}, Case{5, {5, 0, 10}},
                        Case{6, {5, 0, 10}}, Case{15, {5, 0, 10}}, Case{2, {0, 0, 0}}}) {
    EXPECT_EQ(CSLFReels::SettingsForScatter(c.scatters), c.settings) << c.scatters;
  }
  // Four scatters on the screen: 4 mill spins, one arrow, 7 free spins.
  ASSERT_NO_FATAL_FAILURE(ToTheMill(4));
  EXPECT_EQ(bonus->millSpins(), 4);
  EXPECT_EQ(bonus->millArrows(), 0);
  EXPECT_EQ(mill->shownArrows(), 1);
  EXPECT_EQ(bonus->freeSpins(), 7);
}

// An arrow won under the first arrow already pays in the turn that wins it, so three slots count
// although only two arrows were shown at the start.
TEST_F(LuckyFarmFlow, AnArrowWonUnderTheFirstOfTwoPaysThreeSlotsThatTurn) {
  Open(100000);
  ASSERT_NO_FATAL_FAILURE(ToTheMill());
  bonus->millArrows(1);  // two arrows shown
  ASSERT_EQ(mill->shownArrows(), 2);
  const int32_t s = SlotOf(R::MillArrow_1);
  const auto types = mill->SlotTypes();
  const auto n = static_cast<int32_t>(types.size());
  // The expectation starts from a copy of the live counters with the spin's cost taken off, and
  // runs the game's own rules over the three slots in arrow order.
  CSLFBonusCounters expected = bonus->counters();
  expected.millSpins -= 1;
  // Arrows stand three slots apart and wrap round the wheel: on a wheel of 12, a stop at slot 10
  // would also pay slots 1 and 4.
  for (int32_t slot : {s, (s + 3) % n, (s + 6) % n})
    CSLFRules::Apply(expected, types[static_cast<size_t>(slot)]);
  ASSERT_NO_FATAL_FAILURE(Turn(s));
  EXPECT_EQ(mill->shownArrows(), 3) << "three arrows for the following turns";
  EXPECT_EQ(bonus->millArrows(), expected.millArrows);
  EXPECT_EQ(bonus->coins(), expected.coins);
  EXPECT_EQ(bonus->freeSpins(), expected.freeSpins);
  EXPECT_EQ(bonus->mulitplier(), expected.multiplier);
  EXPECT_EQ(bonus->millSpins(), expected.millSpins);
}

TEST_F(LuckyFarmFlow, ArrowsStopAtFour) {
  Open(100000);
  ASSERT_NO_FATAL_FAILURE(ToTheMill());
  // Three extra arrows and the first make four, the limit. Winning one more must leave the counter
  // at 3.
  bonus->millArrows(3);
  EXPECT_EQ(mill->shownArrows(), 4);
  ASSERT_NO_FATAL_FAILURE(Turn(SlotOf(R::MillArrow_1)));
  EXPECT_EQ(bonus->millArrows(), 3);
  EXPECT_EQ(LabelText("Canvas/BonusGame/Counters/MillArrows"), "Mill \nArrows: 4");
  EXPECT_EQ(mill->shownArrows(), 4);
  // Setting a count beyond the limit directly must not show in the label either.
  bonus->millArrows(9);
  EXPECT_EQ(LabelText("Canvas/BonusGame/Counters/MillArrows"), "Mill \nArrows: 4");
}

TEST_F(LuckyFarmFlow, TheMillIgnoresSpinsWhileTurningOrWhenNoneAreLeft) {
  Open(100000);
  ASSERT_NO_FATAL_FAILURE(ToTheMill());
  // This turn is not scripted and may win anything, even more spins. The count of 2 is therefore
  // checked while the mill still turns: the spin is spent at the press, the rewards come at the
  // stop.
  ASSERT_TRUE(game->Tap(kMillSpin));
  game->RunFor(1.0);
  ASSERT_TRUE(bonus->running());
  ASSERT_TRUE(game->Tap(kMillSpin));
  EXPECT_EQ(bonus->millSpins(), 2) << "a press while the mill turns does nothing";
  ASSERT_TRUE(game->RunUntil([&] { return !bonus->running(); }, 4));
  // Set by hand, since the unscripted turn may have left some other number of spins.
  bonus->millSpins(0);
  ASSERT_TRUE(game->Tap(kMillSpin));
  EXPECT_FALSE(bonus->running());
  EXPECT_EQ(bonus->millSpins(), 0);
}

// Doubling applies to the amounts: coins go from 1000 to 2000, the multiplier from 2 to 4 and the
// free spins from 5 to 10. The wild is a plain on or off and has to stay on.
TEST_F(LuckyFarmFlow, TheDoubleEffectLeavesTheExpandingWildAlone) {
  Open(100000);
  ASSERT_NO_FATAL_FAILURE(ToTheMill());
  ASSERT_NO_FATAL_FAILURE(Turn(SlotOf(R::ExpandWild)));
  ASSERT_NO_FATAL_FAILURE(Turn(SlotOf(R::Coins_1000)));
  ASSERT_NO_FATAL_FAILURE(Turn(SlotOf(R::Multiplier_1)));
  ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 2));
  game->RunFor(2.5);
  ASSERT_TRUE(game->Find(kWinDouble)->activeInHierarchy());
  ASSERT_TRUE(game->Tap(kWinDouble));
  game->RunFor(16);  // the rewarded video runs to its end and pays
  EXPECT_FLOAT_EQ(alert->reward(), 2000);
  EXPECT_EQ(bonus->mulitplier(), 4);
  EXPECT_EQ(bonus->freeSpins(), 10);
  EXPECT_TRUE(bonus->expandWild());
  EXPECT_TRUE(CSGameManager::expandWild);
  EXPECT_TRUE(game->Find("Canvas/WinAlert/Board/Panel/Prize/ExpandWild")->activeSelf());
  EXPECT_FALSE(game->Find(kWinDouble)->activeSelf());
  ASSERT_TRUE(game->Tap(kWinCollect));
  // The free game must start with the doubled values, not those the mill ended with.
  EXPECT_EQ(freePanel->multiplier(), 4);
  EXPECT_EQ(freePanel->freeSpins(), 10);
}

// Leaving the machine (the lobby button, or quitting) at any point of the bonus
// pays every coin already won; the free spins left are given up.
TEST_F(LuckyFarmFlow, LeavingDuringTheMillPaysItsCoins) {
  Open(100000);
  ASSERT_NO_FATAL_FAILURE(ToTheMill());
  const float lineWin = bottom->win();
  ASSERT_NO_FATAL_FAILURE(Turn(SlotOf(R::Coins_3000)));
  ASSERT_TRUE(game->Tap("Canvas/TopPanel/Lobby"));
  game->Step();
  EXPECT_EQ(game->world().activeScene(), "LuckyFarmLoading");
  // Start coins less the bet, plus the pending line win and the mill's coins: 100000 - 200 + 600 +
  // 3000 = 103400.
  EXPECT_FLOAT_EQ(Saved().coins, 100000 - 200 + lineWin + 3000);
  EXPECT_FALSE(CSGameManager::expandWild);
}

TEST_F(LuckyFarmFlow, QuittingWithTheWinAlertOpenPaysItsCoins) {
  Open(100000);
  ASSERT_NO_FATAL_FAILURE(ToTheMill());
  const float lineWin = bottom->win();
  // Three turns use up the three spins and win 4500 coins together, so the win alert opens next.
  for (R r : {R::Coins_1000, R::Coins_500, R::Coins_3000}) ASSERT_NO_FATAL_FAILURE(Turn(SlotOf(r)));
  ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 2));
  game->RunFor(0.5);  // the mill is still fading out
  // Destroying the game stands for quitting: the coins must reach the save although Collect was
  // never tapped.
  game.reset();
  EXPECT_FLOAT_EQ(Saved().coins, 100000 - 200 + lineWin + 4500);
}

// A kill with the mill's result on show: the next start pays the pending win and the
// result's coins, and plays its free spins out; once.
TEST_F(LuckyFarmFlow, AKillWithTheMillsResultShownPaysItAtTheNextStart) {
  Open(100000);
  ASSERT_NO_FATAL_FAILURE(ToTheMill());
  const float lineWin = bottom->win();
  for (R r : {R::Coins_1000, R::Coins_500, R::Coins_3000}) ASSERT_NO_FATAL_FAILURE(Turn(SlotOf(r)));
  ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 2));
  game->RunFor(0.5);
  ASSERT_TRUE(CSGameSettings::instance->journal.bonus());
  EXPECT_EQ(CSGameSettings::instance->journal.bonus()->coins, 4500);
  Kill();

  // Read between the kill and the restart, so a changed serial shows that this start made the
  // settlement.
  const uint64_t before = LastSettlement().serial;
  game = HeadlessGame::Open("LuckyFarm");
  ASSERT_NE(LastSettlement().serial, before) << "settled at the start";
  const CSSettlement& settled = LastSettlement();
  // The played-out free spins win an amount the test does not fix, so it is taken off; what
  // remains must be exactly the pending line win and the mill's coins, 600 + 4500.
  EXPECT_FLOAT_EQ(settled.paid - settled.playedOut, lineWin + 4500);
  EXPECT_FLOAT_EQ(CSGameSettings::instance->coins(), 100000 - 200 + settled.paid);
  // A second start must find nothing left to settle, or the same win would be paid twice.
  game.reset();
  game = HeadlessGame::Open("LuckyFarm");
  EXPECT_FLOAT_EQ(CSGameSettings::instance->coins(), 100000 - 200 + settled.paid) << "once";
}

TEST_F(LuckyFarmFlow, LeavingDuringTheFreeGamePaysItsWinSoFar) {
  Open(100000);
  ASSERT_NO_FATAL_FAILURE(ToTheMill());
  for (R r : {R::Multiplier_1, R::ExpandWild, R::Coins_500})
    ASSERT_NO_FATAL_FAILURE(Turn(SlotOf(r)));
  ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 2));
  game->RunFor(2.5);
  ASSERT_TRUE(game->Tap(kWinCollect));
  // Already holds the line win and the mill's 500 coins, so only the free game's winnings are
  // added below.
  const float paid = Saved().coins;
  ASSERT_TRUE(game->RunUntil([&] { return !reels->enable(); }, 2));
  Land(kCows);
  ASSERT_TRUE(game->RunUntil([&] { return freePanel->win() > 0; }, 3));
  const float won = freePanel->win();
  // The multiplier starts at 1 and Multiplier_1 adds 1, so the free game pays double.
  EXPECT_FLOAT_EQ(won, 2 * FreeSpinPay(kCows));
  EXPECT_GT(freePanel->freeSpins(), 0);
  // The spins left are played out as a kill would have them: with the wild.
  const auto& freeGame = CSGameSettings::instance->journal.freeGame();
  ASSERT_TRUE(freeGame);
  EXPECT_TRUE(freeGame->expandWild);
  EXPECT_EQ(freeGame->multiplier, 2);
  // Computed before the tap, while the journal still describes the interrupted free game; leaving
  // must then pay the same amount for the spins not yet played.
  const float rest = PlayOutOnLeaving(CSGameSettings::instance->journal);
  ASSERT_TRUE(game->Tap("Canvas/TopPanel/Lobby"));
  game->Step();
  EXPECT_EQ(game->world().activeScene(), "LuckyFarmLoading");
  // Three separate parts: what the alert paid, the free spins already seen, and the spins played
  // out on leaving.
  EXPECT_FLOAT_EQ(Saved().coins, paid + won + rest);
  EXPECT_FALSE(CSGameManager::expandWild) << "the next machine starts without it";
}

TEST_F(LuckyFarmFlow, TheBetStepIsSavedAndKeptInRange) {
  CSGameData data;
  data.coins = 1000;
  // A saved step above the machine's range must open at the highest step instead of giving a bet
  // out of range.
  data.luckyFarmBetStep = 50;
  data.classicSevenBetStep = 3;
  Open(data);
  EXPECT_EQ(bottom->currentStep(), bottom->maxStep);
  EXPECT_EQ(bottom->totalBet(), bottom->minBet * bottom->maxStep);
  ASSERT_TRUE(game->Tap("Canvas/BottomPanel/BetMinus"));
  // Read straight after the tap: a bet change is saved at once, not when the machine is left.
  EXPECT_EQ(Saved().luckyFarmBetStep, bottom->maxStep - 1);
  EXPECT_EQ(Saved().classicSevenBetStep, 3) << "each machine keeps its own";
  ASSERT_TRUE(game->Tap("Canvas/BottomPanel/BetMax"));
  EXPECT_EQ(Saved().luckyFarmBetStep, bottom->maxStep);
}

TEST_F(LuckyFarmFlow, TheMillRulesPanelFreezesTheGame) {
  Open(100000);
  ASSERT_NO_FATAL_FAILURE(ToTheMill());
  auto* info = game->Find("Canvas/MillInfo")->GetComponent<CSLFInfo>();
  ASSERT_TRUE(game->Tap(kMillSpin));
  // Leaves the mill in mid-turn, so that a standing angle later can only come from the freeze.
  game->RunFor(0.5);
  ASSERT_TRUE(game->Tap("Canvas/BonusGame/Help"));
  EXPECT_TRUE(info->active());
  const float angle = mill->transform().localRotation();
  EXPECT_EQ(Time::timeScale(), 0);
  game->RunFor(1.0);
  EXPECT_EQ(mill->transform().localRotation(), angle) << "the mill stands still";
  info->Appear();  // a second opening restarts its animation, still open
  EXPECT_TRUE(info->active());
  game->RunFor(0.5);
  ASSERT_TRUE(game->Tap("Canvas/MillInfo/Board/Close"));
  game->RunFor(0.6);
  EXPECT_FALSE(info->active());
  // A single Close undoes both openings, so the second Appear must not leave the game frozen.
  EXPECT_EQ(Time::timeScale(), 1);
  game->RunFor(0.5);
  // The interrupted turn carries on from where it stopped.
  EXPECT_NE(mill->transform().localRotation(), angle);
}

TEST_F(LuckyFarmFlow, AnArrowPulsesWhileAnimatedAndRestsWhenStopped) {
  Open(100000);
  ASSERT_NO_FATAL_FAILURE(ToTheMill());
  GameObject* go = game->Find("Canvas/BonusGame/Arrow 0");
  auto* arrow = go->GetComponent<CSLFBGArrow>();
  auto* glow = game->Find("Canvas/BonusGame/Arrow 0/Glow")->GetComponent<Image>();
  EXPECT_FALSE(arrow->animate()) << "nothing in the bonus game starts the pulse";
  arrow->animate(true);
  EXPECT_TRUE(game->Logged("animate"));
  game->RunFor(0.5);
  // The pulse squeezes the arrow in width while stretching it in height, and the glow fades in
  // with it.
  EXPECT_LT(go->transform().localScale().x, 1.0f);
  EXPECT_GT(go->transform().localScale().y, 1.0f);
  EXPECT_GT(glow->color().a, 0.1f);
  game->RunFor(1.0);  // back and forth: on its way back after a second
  EXPECT_GT(go->transform().localScale().x, 0.9f);
  arrow->animate(false);
  // Checked without running a frame: stopping puts scale and glow back at once, whatever point the
  // pulse had reached.
  EXPECT_EQ(go->transform().localScale().x, 1.0f);
  EXPECT_EQ(glow->color().a, 0.0f);
  EXPECT_FLOAT_EQ(glow->color().g, arrow->clean.g);
  // Disabled while pulsing: it stops and rests.
  arrow->animate(true);
  game->RunFor(0.3);
  go->SetActive(false);
  // Disabling the object must clear the flag too, not merely pause the pulse, so the arrow is at
  // rest when it is enabled again.
  EXPECT_FALSE(arrow->animate());
  EXPECT_EQ(go->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace slots
