/*
 * Runs a whole slot machine, built by the `Machine` fixture, through its spins and checks what the
 * player would notice: coins, wins, sounds, buttons and panels. A tap or a hold starts a spin,
 * `RunFor` advances the clock, and `Land` or `SetGrid` decides the symbols the spin is paid on.
 * The win then waits in the bottom bar until the next spin credits it, while free spins add theirs
 * up in their own panel. Timing checks come in pairs just before and just after an event, so a
 * change to a duration in the engine shows up here.
 */
#include <gtest/gtest.h>

#include "ExampleMachine.h"
#include "core/CSGameManager.h"
#include "core/CSGameSettings.h"
#include "engine/CSReel.h"
#include "engine/CSReelAutoSpin.h"
#include "engine/CSReelsAnimation.h"
#include "lobby/CSAlertRewardAnim.h"
#include "machine_fixture.h"
#include "machine_lines.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "panels/CSExperiencePanel.h"
#include "panels/CSFreeGamePanel.h"
#include "panels/CSInfo.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PagedScrollView.h"
#include "store/CSGameStore.h"

namespace slots {
namespace {

TEST(SpinCycle, ReelsComeToRestOneByOneFromTwoAndAHalfSeconds) {
  Machine m(RowLines());
  ASSERT_TRUE(m.game.Tap(Machine::kSpinPath));
  EXPECT_EQ(m.count("spin_start"), 1);
  EXPECT_EQ(m.sounds->playingCount("reel_spin"), 1);
  EXPECT_FALSE(m.reels->enable());
  m.game.RunFor(1);
  m.reels->Spin();
  EXPECT_EQ(m.count("spin_start"), 1) << "a spin asked for while the reels turn is ignored";
  // One bet of 30 has gone although a spin was asked for twice: the ignored request must not take
  // coins either.
  EXPECT_FLOAT_EQ(m.bank->bank(), 10000 - 30);
  struct Check {
    double at;
    int reelStops, spinStops;
  };
  double now = 1;
  // Times count from the tap, and each pass runs only the difference to the one before, so the
  // rows must stay in rising order. The reels stop at 2.5, 2.6, 2.7, 2.8 and 2.9 s, and
  // `spin_stop` comes with the fifth. The row at 8 s shows that no stop is reported twice.
  for (const Check c : {Check{2.49, 0, 0}, Check{2.51, 1, 0}, Check{2.59, 1, 0}, Check{2.61, 2, 0},
                        Check{2.71, 3, 0}, Check{2.79, 3, 0}, Check{2.81, 4, 0}, Check{2.89, 4, 0},
                        Check{2.91, 5, 1}, Check{8.0, 5, 1}}) {
    m.game.RunFor(c.at - now);
    now = c.at;
    EXPECT_EQ(m.count("reel_stop"), c.reelStops) << "at " << c.at << " s";
    EXPECT_EQ(m.count("spin_stop"), c.spinStops) << "at " << c.at << " s";
  }
  EXPECT_EQ(m.sounds->playingCount("reel_spin"), 0);
  EXPECT_TRUE(m.reels->enable());
}

TEST(SpinCycle, TheResultIsTheLastCyclesWeightedDrawWithUniformBlurBeforeIt) {
  // Weighted draws can only give Symbol_3; uniform ones give Symbol_4 half the time.
  MachineOptions o = RowLines();
  // `FixedPays` runs first because the weights and the enabled table set after it have to replace
  // whatever it put there.
  o.design = [](CSMachineData& d) {
    FixedPays(d);
    d.percents = {{100, CSSymbolType::Symbol_3}, {0, CSSymbolType::Symbol_4}};
    d.enabled = {};
    for (size_t c = 0; c < 2; ++c)
      for (size_t r = 0; r < 5; ++r) d.enabled.Set(c, r, true);
  };
  Machine m(o);
  // Stays true once a Symbol_4 has been seen in the window. It is sampled on every frame because
  // the blur is gone again by the time the reels rest.
  bool blurred = false;
  // Counts Symbol_4 in row 3 over 3 spins of 5 reels. With an even chance for each of these 15
  // draws, finding none would happen about once in 32768 runs.
  int hiddenUniform = 0;
  for (int spin = 1; spin <= 3; ++spin) {
    m.game.Tap(Machine::kSpinPath);
    // 174 frames of 1/60 s make 2.9 s, the moment the fifth reel stops. The assertion after the
    // loop ends the test if the reels are not all at rest, since the checks on the symbols mean
    // nothing before that.
    for (int frame = 0; frame < 174; ++frame) {
      m.game.Step();
      for (int32_t column = 0; column < 5; ++column)
        for (int32_t row = 0; row < 3; ++row)
          blurred = blurred || m.reels->CellToSymbol({column, row})->type == CSSymbolType::Symbol_4;
    }
    ASSERT_EQ(m.count("reel_stop"), 5 * spin);
    for (int32_t column = 0; column < 5; ++column) {
      CSReel* reel = m.reels->ReelAt(column);
      for (int32_t row = 0; row < 4; ++row) {
        CSSymbol* s = (*reel)[row];
        if (row < 3) {
          EXPECT_EQ(s->type, CSSymbolType::Symbol_3) << column << ", " << row;
        } else {
          hiddenUniform += s->type == CSSymbolType::Symbol_4;
        }
        // Symbols move while a reel turns, so at rest the index in the reel, the cell the symbol
        // holds and its position must agree again, also for the hidden row.
        EXPECT_EQ(s->cell, (CSCell{column, row}));
        EXPECT_EQ(s->transform().localPosition(), reel->RestPosition(row)) << column << ", " << row;
      }
    }
  }
  EXPECT_TRUE(blurred) << "symbols passing the window are drawn uniformly";
  EXPECT_GT(hiddenUniform, 0) << "the hidden row's last draw is a uniform one";
}

TEST(SpinCycle, ThePendingWinIsCreditedOnceAtTheNextSpin) {
  Machine m(RowLines(1000));
  m.SpinTo(kOneLine);
  EXPECT_FLOAT_EQ(m.bottom->win(), 500);
  EXPECT_FLOAT_EQ(m.bank->bank(), 970);
  m.game.RunFor(10);
  EXPECT_FLOAT_EQ(m.bank->bank(), 970) << "nothing is credited before the next spin";

  m.game.Tap(Machine::kSpinPath);
  // Both steps happen in the one press: the pending 500 goes in and the new bet of 30 comes out,
  // 970 + 500 - 30 = 1440. The coins in the settings must follow the bank.
  EXPECT_FLOAT_EQ(m.bank->bank(), 1000 - 30 + 500 - 30);
  EXPECT_FLOAT_EQ(m.settings->data.coins, 1440);
  EXPECT_FLOAT_EQ(m.bottom->win(), 0);
  m.Land(kLose);
  EXPECT_FLOAT_EQ(m.bottom->win(), 0);
  // The spin between lost, so this press only takes its bet: 1440 - 30 = 1410. A win credited a
  // second time would give 1910.
  m.game.Tap(Machine::kSpinPath);
  EXPECT_FLOAT_EQ(m.bank->bank(), 1410);
}

// The order inside a spin request matters: the pending win is credited before the bank is compared
// with the bet. Here 30 - 30 leaves 0, then 0 + 500 - 30 = 470. Comparing first would refuse the
// spin, although the player has the coins.
TEST(SpinCycle, APendingWinPaysForTheNextSpinOfAnEmptyBank) {
  Machine m(RowLines(30));
  m.SpinTo(kOneLine);
  ASSERT_FLOAT_EQ(m.bank->bank(), 0);
  m.game.Tap(Machine::kSpinPath);
  EXPECT_EQ(m.count("spin_start"), 2);
  EXPECT_FLOAT_EQ(m.bank->bank(), 470);
}

TEST(SpinCycle, TooFewCoinsCreditThePendingWinAndOpenTheStoreEachPress) {
  MachineOptions o = RowLines(10);
  o.minBet = 100;
  Machine m(o);
  // The pending win is set by hand, without a spin. Together with the bank it gives 10 + 50 = 60,
  // still short of the bet of 100, so the credit is kept and the spin refused.
  m.bottom->win(50);
  const float xpBefore = m.xp->xp();
  const Vec3 where = m.reels->CellToSymbol({0, 0})->transform().localPosition();
  m.game.Tap(Machine::kSpinPath);
  EXPECT_FLOAT_EQ(m.bank->bank(), 60);
  EXPECT_FLOAT_EQ(m.bottom->win(), 0);
  EXPECT_TRUE(m.store->active());
  EXPECT_EQ(m.count("spin_start"), 0);
  // Time passes before the position is compared, so that reels set turning by the refused press
  // would have moved.
  m.game.RunFor(1);
  EXPECT_EQ(m.reels->CellToSymbol({0, 0})->transform().localPosition(), where);
  EXPECT_FLOAT_EQ(m.xp->xp(), xpBefore);

  // The store is closed and given time to go, so that the second press reaches the spin button and
  // the store seen afterwards was opened by that press.
  m.store->OnClose();
  m.game.RunFor(1);
  ASSERT_FALSE(m.store->active());
  m.game.Tap(Machine::kSpinPath);
  EXPECT_FLOAT_EQ(m.bank->bank(), 60) << "the pending win was paid only once";
  EXPECT_TRUE(m.store->active());
  EXPECT_EQ(m.count("spin_start"), 0);
}

TEST(SpinCycle, ALineBetDropsTheRemainder) {
  // Nine lines at a total bet of 100: a line bet of 11, so 5 line bets pay 55.
  const CSMachineLoad example = ExampleMachine();
  ASSERT_TRUE(example);
  MachineOptions o;
  o.minBet = 100;
  o.design = FixedPays;
  o.lines.assign(example->lines.begin(), example->lines.begin() + 9);
  Machine m(o);
  // The 4s of the middle row are the only run of three from the left edge. Without dropping the
  // remainder, 100 / 9 would pay about 55.56 instead of 55.
  m.SpinTo(Rows("5 6 7 8 9", "4 4 4 5 6", "6 7 8 9 10"));
  EXPECT_FLOAT_EQ(m.bottom->win(), 55);
}

TEST(Autospin, AHoldSwitchesItOnAndChainsSpinsUntilAPressStopsIt) {
  Machine m(RowLines());
  const Sprite normal = m.spinButton->gameObject()->GetComponent<Image>()->sprite();
  // The hold has to last longer than 1.0 s, which still counts as a plain press in the next test.
  // Letting go afterwards must not count as a press of its own, or it would switch autospin
  // straight off again.
  ASSERT_TRUE(m.game.PressFor(Machine::kSpinPath, 1.1));
  EXPECT_TRUE(m.reels->autoSpin());
  EXPECT_EQ(m.count("spin_start"), 1);
  EXPECT_NE(m.spinButton->gameObject()->GetComponent<Image>()->sprite(), normal)
      << "the autospin look";
  EXPECT_TRUE(m.spinButton->IsInteractable()) << "the button stays live to stop autospin";

  m.Land(kLose);
  EXPECT_EQ(m.count("spin_start"), 2) << "a spin without a win spins again at once";
  m.Land(kLose);
  EXPECT_EQ(m.count("spin_start"), 3);

  m.game.RunFor(1);
  // During autospin a press only switches it off. The spin under way keeps its bet and ends as
  // usual, which the 6 s below leave ample time for.
  m.game.Tap(Machine::kSpinPath);
  EXPECT_FALSE(m.reels->autoSpin());
  EXPECT_EQ(m.spinButton->gameObject()->GetComponent<Image>()->sprite(), normal);
  m.game.RunFor(6);
  EXPECT_EQ(m.count("spin_start"), 3) << "the turning spin ends, and nothing follows";
  EXPECT_FLOAT_EQ(m.bank->bank(), 10000 - 3 * 30);
}

TEST(Autospin, ATapOrAShortHoldSpinsOnce) {
  Machine m(RowLines());
  m.game.PressFor(Machine::kSpinPath, 1.0);
  EXPECT_FALSE(m.reels->autoSpin());
  EXPECT_EQ(m.count("spin_start"), 1);
  m.Land(kLose);
  m.game.RunFor(3);
  EXPECT_EQ(m.count("spin_start"), 1);
}

TEST(Autospin, ABetRaisedWhileTheReelsTurnCountsFromTheNextSpin) {
  Machine m(RowLines());
  m.game.PressFor(Machine::kSpinPath, 1.1);
  m.game.RunFor(1);
  ASSERT_TRUE(m.game.Tap(Machine::kPlusPath)) << "the bar stays live during autospin";
  ASSERT_EQ(m.bottom->totalBet(), 60);
  // The grid is replaced by hand in a narrow gap: after the reels have drawn their last symbols,
  // which would overwrite it, and before the last reel stops at 2.9 s and the win is worked out.
  m.game.RunFor(1.65);
  m.SetGrid(kOneLine);
  m.game.RunUntil([&] { return m.count("spin_stop") == 1; }, 1);
  EXPECT_FLOAT_EQ(m.bottom->win(), 500) << "paid at the 30 that the spin took";
  ASSERT_TRUE(m.RunUntilSpins(2, 3.1));
  // The first spin took 30 and won 500, and the second takes the raised bet: 10000 - 30 + 500 - 60
  // = 10410.
  EXPECT_FLOAT_EQ(m.bank->bank(), 10000 - 30 + 500 - 60);
}

// 60 coins pay for exactly two spins of 30. The third is asked for by autospin itself when the
// second has lost, and that request, not a press, opens the store and restores the button's normal
// look.
TEST(Autospin, TooFewCoinsStopItAndOpenTheStore) {
  Machine m(RowLines(60));
  const Sprite normal = m.spinButton->gameObject()->GetComponent<Image>()->sprite();
  m.game.PressFor(Machine::kSpinPath, 1.1);
  m.Land(kLose);
  m.Land(kLose);
  EXPECT_EQ(m.count("spin_start"), 2);
  EXPECT_FALSE(m.reels->autoSpin());
  EXPECT_TRUE(m.store->active());
  EXPECT_EQ(m.spinButton->gameObject()->GetComponent<Image>()->sprite(), normal);
  EXPECT_FLOAT_EQ(m.bank->bank(), 0);
}

TEST(Autospin, WinsArePresentedOnceAtHalfLengthBeforeTheNextSpin) {
  Machine m(RowLines());
  m.game.PressFor(Machine::kSpinPath, 1.1);
  m.Land(kThreeLines);
  EXPECT_FLOAT_EQ(m.bottom->win(), 1200);
  Image* line = m.presentation->line();
  struct Check {
    double at;
    float alpha;
    int spins;
  };
  double now = 0;
  // Times count from the landing. Each of the three lines has one second, drawn at 0.70 s and gone
  // by 0.80 s, and the next spin starts once the third second is over. Samples keep clear of the
  // changes, so alpha can be compared exactly with 0 or 1.
  for (const Check c : {Check{0.05, 1, 1}, Check{0.70, 1, 1}, Check{0.80, 0, 1}, Check{0.98, 0, 1},
                        Check{1.05, 1, 1}, Check{1.80, 0, 1}, Check{2.05, 1, 1}, Check{2.80, 0, 1},
                        Check{2.98, 0, 1}, Check{3.02, 0, 2}}) {
    m.game.RunFor(c.at - now);
    now = c.at;
    EXPECT_EQ(line->color().a, c.alpha) << "at " << c.at << " s";
    EXPECT_EQ(m.count("spin_start"), c.spins) << "at " << c.at << " s";
  }
  EXPECT_FLOAT_EQ(m.bank->bank(), 10000 - 30 + 1200 - 30) << "credited by the next spin";
}

TEST(Autospin, ThreeScattersStartTheBonusAtOnceAndEndIt) {
  Machine m(RowLines());
  m.game.PressFor(Machine::kSpinPath, 1.1);
  m.Land(Rows("12 12 12 4 S", "13 13 13 S 5", "S 7 8 9 10"));
  EXPECT_EQ(m.reels->bonusGames, std::vector<int32_t>{3});
  EXPECT_FALSE(m.reels->autoSpin());
  EXPECT_EQ(m.count("bonus_sting"), 1) << "the bonus is greeted";
  Image* line = m.presentation->line();
  m.game.RunFor(0.5);
  EXPECT_EQ(line->color().a, 0) << "the scatter record draws no line";
  m.game.RunFor(0.7);
  EXPECT_EQ(line->color().a, 1) << "the lines are still shown";
  m.game.RunFor(1.0);
  EXPECT_EQ(line->color().a, 1);
  // Long enough for another spin to start or for the bonus to be raised again; neither may happen.
  m.game.RunFor(5);
  EXPECT_EQ(m.count("spin_start"), 1);
  EXPECT_EQ(m.reels->bonusGames.size(), 1u);
}

TEST(FreeSpins, CountDownWithoutBetsAndEndWithTheTotalWinAlert) {
  Machine m(RowLines(1000));
  // A static flag that outlives the machine. The end of the free game has to clear it, which is
  // checked further down.
  CSGameManager::expandWild = true;
  const float xpBefore = m.xp->xp();
  std::vector<bool> raised;
  m.reels->FreeGameValueChangedEvent.Add([&](bool value) { raised.push_back(value); });
  // The number of spins has to be set before the free game is switched on, because the panel shows
  // it as soon as that call returns.
  m.reels->freeSpinsToGive = 2;
  m.reels->freeGame(true);
  EXPECT_EQ(raised, std::vector<bool>{true});
  EXPECT_EQ(m.pages->currentPage(), 1);
  EXPECT_FALSE(m.spinButton->interactable());
  EXPECT_EQ(m.freePanel->freeSpins(), 2);
  EXPECT_FLOAT_EQ(m.freePanel->win(), 0);

  m.game.Tap(Machine::kSpinPath);
  m.game.Tap(Machine::kPlusPath);
  EXPECT_EQ(m.bottom->totalBet(), 30) << "free spins keep the bet they started with";
  // Together with the next run this brackets the wait of 1 s before the first free spin: nothing
  // just before it, one spin just after.
  m.game.RunFor(0.95 - 1.0 / 60);
  EXPECT_EQ(m.count("spin_start"), 0) << "the spin button is dead; the first spin waits 1 s";
  m.game.RunFor(0.1);
  EXPECT_EQ(m.count("spin_start"), 1);
  EXPECT_EQ(m.freePanel->freeSpins(), 1);
  m.game.PressFor(Machine::kSpinPath, 1.2);
  EXPECT_FALSE(m.reels->autoSpin()) << "holding the dead button starts nothing";
  m.game.RunFor(1.45);  // past the spin's last draw
  m.SetGrid(kOneLine);
  m.game.RunUntil([&] { return m.count("spin_stop") == 1; }, 1);
  EXPECT_FLOAT_EQ(m.freePanel->win(), 500);

  ASSERT_TRUE(m.RunUntilSpins(2, 1.1)) << "one pass over the win, then the next";
  EXPECT_EQ(m.freePanel->freeSpins(), 0) << "the last free spin takes the count from 1 to 0";
  m.Land(kThreeLines);
  EXPECT_FLOAT_EQ(m.freePanel->win(), 1700);
  // Three lines at one second each take 3 s, so the free game is still on at 2.95 s and over at
  // 3.05 s. The panel's 1700 is the sum of both spins, 500 + 1200.
  m.game.RunFor(2.95);
  EXPECT_TRUE(m.reels->freeGame()) << "the lines are shown once first";
  m.game.RunFor(0.1);
  EXPECT_FALSE(m.reels->freeGame()) << "a request with no spins left ends the run";
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  EXPECT_EQ(m.pages->currentPage(), 0);
  EXPECT_TRUE(m.spinButton->interactable());
  EXPECT_TRUE(m.bottom->enable()) << "the bar is live again";
  EXPECT_FALSE(CSGameManager::expandWild);
  EXPECT_TRUE(m.rewardAlert->active());
  EXPECT_FLOAT_EQ(m.rewardAlert->reward(), 1700);
  EXPECT_EQ(m.freePanel->freeSpins(), 0);
  EXPECT_FLOAT_EQ(m.bank->bank(), 1000) << "no bets; the alert pays on collect";
  EXPECT_FLOAT_EQ(m.bottom->win(), 0) << "free-spin wins are not pending wins";
  EXPECT_FLOAT_EQ(m.xp->xp(), xpBefore);
  m.game.RunFor(5);
  EXPECT_EQ(m.count("spin_start"), 2);
}

// A spin without a win has no lines to show, so landing it leads directly to the next request.
// After the second loss no spins are left, and that same request ends the free game within the
// landing.
TEST(FreeSpins, ALosingFreeSpinTakesTheNextAtOnce) {
  Machine m(RowLines(1000));
  m.reels->freeSpinsToGive = 2;
  m.reels->freeGame(true);
  ASSERT_TRUE(m.RunUntilSpins(1, 1.1));
  m.Land(kLose);
  EXPECT_EQ(m.count("spin_start"), 2);
  m.Land(kLose);
  EXPECT_FALSE(m.reels->freeGame());
  // The summary comes also when nothing was won; it pays nothing.
  EXPECT_TRUE(m.rewardAlert->active()) << "a free game that won nothing still ends with a word";
  EXPECT_EQ(m.rewardAlert->reward(), 0);
}

TEST(SpinCycle, AModalPanelFreezesTheReelsAndLetsThemRunOn) {
  Machine m(RowLines());
  m.game.Tap(Machine::kSpinPath);
  // Reel 0 stops 2.5 s after the tap, so 1.5 s are left to it when the panel opens.
  m.game.RunFor(1.0);
  CSReel* reel = m.reels->ReelAt(0);
  const Vec3 where = (*reel)[0]->transform().localPosition();
  // The paytable: a modal overlay over the machine.
  CSInfo* paytable = nullptr;
  m.game.world().Build([&] {
    GameObject* go = GameObject::Create("Paytable");
    go->AddComponent<Image>();
    go->AddComponent<CanvasGroup>();
    GameObject* board = GameObject::Create("Board", go);
    board->AddComponent<CanvasGroup>();
    paytable = go->AddComponent<CSInfo>();
    paytable->board = Ref<GameObject>(board);
  });
  paytable->Appear(0.75f);
  EXPECT_EQ(Time::timeScale(), 0);
  // Much longer than the 1.5 s left to reel 0. Had the reels gone on behind the panel, they would
  // all have stopped by now.
  m.game.RunFor(5);
  EXPECT_EQ((*reel)[0]->transform().localPosition(), where);
  EXPECT_EQ(m.count("reel_stop"), 0);
  EXPECT_EQ(m.sounds->playingCount("reel_spin"), 0) << "paused";

  paytable->OnClose();
  m.game.RunFor(0.35);
  EXPECT_EQ(Time::timeScale(), 0) << "frozen until the closing fade has ended";
  m.game.RunFor(0.1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(m.sounds->playingCount("reel_spin"), 1);
  EXPECT_NE((*reel)[0]->transform().localPosition(), where);
  // Game time resumed somewhere in the last 0.1 s, so up to that much is already used. Reel 0
  // therefore stops in the next 0.1 s step, and the 0.5 s after it cover the other four, which
  // follow at intervals of 0.1 s.
  m.game.RunFor(1.40);  // 1.5 s of game time were left to reel 0
  EXPECT_EQ(m.count("reel_stop"), 0);
  m.game.RunFor(0.1);
  EXPECT_EQ(m.count("reel_stop"), 1);
  m.game.RunFor(0.5);
  EXPECT_EQ(m.count("reel_stop"), 5);
}

}  // namespace
}  // namespace slots
