// Classic Seven's scatter bonus and gamble on the real SevenSlots screen: three
// scatters, the win alert and its double effect, the free spins at their
// multiplier, the gamble button's decision and the card gamble from a win.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "MachineFlow.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "machines/CSSettle.h"
#include "machines/cards/CSCSGamble.h"
#include "machines/cards/CSCard.h"
#include "machines/cards/CSZLGambleContent.h"
#include "machines/classic_seven/CSCSBottomPanel.h"
#include "machines/classic_seven/CSCSFreeGamePanel.h"
#include "machines/classic_seven/CSCSReels.h"
#include "machines/classic_seven/CSCSWinAlert.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "online/LocalAds.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"

namespace slots {
namespace {

using T = CSSymbolType;
using grids::kCherries;  // 12 line bets, 60 at the first bet
using grids::kNothing;

constexpr const char* kGamble = "Canvas/BottomPanel/GambleSlot/Gamble";

class ClassicSevenFlow : public MachineFlowOf<CSCSReels, CSCSBottomPanel> {
 protected:
  void TearDown() override {
    unsetenv(LocalAdSettings::kNoFillVariable);
    MachineFlowOf::TearDown();
  }
  // The screen on a save of `data`; runs until the advertisements have loaded.
  void Open(const CSGameData& data) {
    ASSERT_NO_FATAL_FAILURE(OpenScene("SevenSlots", data));
    Parts();
  }
  void Reopen() {
    ASSERT_NO_FATAL_FAILURE(ReopenScene("SevenSlots"));
    Parts();
  }
  void Parts() {
    alert = Get<CSCSWinAlert>("Canvas/WinAlert");
    freePanel = Get<CSCSFreeGamePanel>("Canvas/PagedView/Content/FreeGame");
    gambleButton = game->Find(kGamble);
    ASSERT_TRUE(alert && freePanel && gambleButton);
  }

  void SetDoubleEffect(int32_t value) {
    ASSERT_NE(CSFirebaseRemoteConfig::instance, nullptr);
    CSFirebaseRemoteConfig::instance->Loaded({{"config_double_effect", value}});
  }

  // Three scatters on the top row of cherries: the free spins' win alert opens.
  void WinTheFreeSpins() {
    SpinTo(TopScatters(kCherries));
    ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 10));
  }
  float GambleY() const { return gambleButton->transform().localPosition().y; }
  bool GambleOffered() const {
    return bottom->showGamble() && gambleButton->GetComponent<Button>()->interactable();
  }

  CSCSWinAlert* alert = nullptr;
  CSCSFreeGamePanel* freePanel = nullptr;
  GameObject* gambleButton = nullptr;
};

TEST_F(ClassicSevenFlow, ThreeScattersDoubledGiveSixteenFreeSpinsAtFour) {
  CSGameData data;
  data.coins = 10000;
  data.rewardAlertCount = 2;  // the next alert is the one that offers the double
  Open(data);
  RecordingAudio* sounds = Audio::recorder();
  ASSERT_NE(sounds, nullptr);

  Grid grid = kCherries;
  grid[0][2] = grid[2][2] = grid[4][2] = T::SymbolScatter;  // top row: S 4 S 6 S
  SpinTo(grid);
  EXPECT_FLOAT_EQ(bottom->win(), 60);
  ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 10));
  EXPECT_FALSE(reels->autoSpin());
  game->RunFor(2.5);  // the boards slide in, the coins count up
  EXPECT_FLOAT_EQ(alert->reward(), 1000);
  EXPECT_EQ(game->Find("Canvas/WinAlert/Board/Panel/Reward")->GetComponent<RichLabel>()->text(),
            "<sprite=0> 1000");
  auto text = [&](const char* path) { return game->Find(path)->GetComponent<RichLabel>()->text(); };
  EXPECT_EQ(text("Canvas/WinAlert/Board/Panel/Prize/FreeSpins/Text"), "8");
  EXPECT_EQ(text("Canvas/WinAlert/Board/Panel/Prize/Multiplier/Text"), "X2");
  EXPECT_FALSE(game->Find("Canvas/WinAlert/Board/Panel/Prize/ExpandWild")->activeSelf());
  ASSERT_TRUE(game->Find(kWinDouble)->activeInHierarchy());
  EXPECT_FLOAT_EQ(bank->bank(), 9900);  // nothing paid yet

  // Double: the rewarded video runs to its end (15 s, in real time) and pays.
  ASSERT_TRUE(game->Tap(kWinDouble));
  ASSERT_NE(game->Find("Advertisement"), nullptr);
  game->RunFor(16);
  EXPECT_FLOAT_EQ(alert->reward(), 2000);
  EXPECT_EQ(reels->settings()->freeSpins, 16);
  EXPECT_EQ(reels->settings()->multiplier, 4);
  EXPECT_EQ(reels->settings(), alert->settings());  // one record, doubled in place
  EXPECT_EQ(text("Canvas/WinAlert/Board/Panel/Prize/FreeSpins/Text"), "16");
  EXPECT_EQ(text("Canvas/WinAlert/Board/Panel/Prize/Multiplier/Text"), "X4");
  EXPECT_FALSE(game->Find(kWinDouble)->activeSelf());

  // Collect pays the line win and the coins and starts the free spins.
  ASSERT_TRUE(game->Tap(kWinCollect));
  ASSERT_TRUE(game->Tap(kWinCollect));  // a second tap while it fades pays nothing more
  EXPECT_FLOAT_EQ(bottom->win(), 0);
  EXPECT_FLOAT_EQ(bank->bank(), 9900 + 60 + 2000);
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + 60 + 2000);
  EXPECT_TRUE(reels->freeGame());
  EXPECT_EQ(freePanel->multiplier(), 4);
  EXPECT_EQ(freePanel->freeSpins(), 16);
  EXPECT_EQ(freePanel->totalBet(), 100);
  EXPECT_EQ(game->Find("Canvas/PagedView/Content/FreeGame/Multiplier/Text")
                ->GetComponent<RichLabel>()
                ->text(),
            "X4");
  EXPECT_EQ(
      game->Find("Canvas/PagedView/Content/FreeGame/FreeSpins/Text")->GetComponent<Label>()->text(),
      "16");
  EXPECT_EQ(game->Find("Canvas/Background")->GetComponent<Image>()->sprite()->name,
            "classic_seven/background_free");

  // The first free spin lands the cherries: 60 counts four times.
  const int spins = sounds->count("spin_start");
  ASSERT_TRUE(game->RunUntil([&] { return sounds->count("spin_start") > spins; }, 3));
  EXPECT_FALSE(alert->active());
  EXPECT_EQ(freePanel->freeSpins(), 15);
  Land(kCherries);
  EXPECT_FLOAT_EQ(freePanel->win(), 240);
  EXPECT_FALSE(bottom->showGamble());  // free-spin wins are not the bar's to gamble

  ASSERT_TRUE(game->RunUntil([&] { return !reels->freeGame(); }, 300));
  EXPECT_EQ(sounds->count("spin_start"), spins + 16);
  auto* total = game->Find("Canvas/RewardAlert")->GetComponent<CSAlertRewardAnim>();
  EXPECT_TRUE(total->active());
  EXPECT_GE(freePanel->win(), 240);
  EXPECT_FLOAT_EQ(total->reward(), freePanel->win());
  EXPECT_EQ(game->Find("Canvas/Background")->GetComponent<Image>()->sprite()->name,
            "classic_seven/background");
  const float freeWin = freePanel->win();
  game->RunFor(2.5);
  ASSERT_TRUE(game->Tap("Canvas/RewardAlert/Board/Panel/Layout/Collect"));
  game->Step();
  // A second tap while it fades out pays nothing more.
  ASSERT_TRUE(game->Tap("Canvas/RewardAlert/Board/Panel/Layout/Collect"));
  game->RunFor(2);
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + 60 + 2000 + freeWin);

  // The line win of the scatter spin was paid once: the next spin does not pay it again.
  SpinTo(kNothing);
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + 60 + 2000 + freeWin - 100);
}

// A bonus that pays no coins says what it gave instead of "YOU WIN! 0", also
// once the video has doubled it; coins count up as before.
TEST_F(ClassicSevenFlow, ABonusWithoutCoinsSaysWhatItWonInsteadOfZero) {
  CSGameData data;
  data.coins = 10000;
  auto reward = [&] {
    return game->Find("Canvas/WinAlert/Board/Panel/Reward")->GetComponent<RichLabel>()->text();
  };
  const struct {
    int32_t spins;
    float coins;
    int32_t multiplier;
    const char* shown;
  } cases[] = {{8, 0, 2, "8 FREE SPINS AT X2"},
               {1, 0, 1, "1 FREE SPIN"},
               {10, 0, 0, "10 FREE SPINS"},
               {0, 0, 3, "X3"},
               {8, 500, 2, "<sprite=0> 500"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Open(data);
    alert->Appear(std::make_shared<CSCSBonusGameSettings>(c.spins, c.coins, c.multiplier), nullptr);
    game->RunFor(2.5);
    EXPECT_EQ(reward(), c.shown);
  }
  data.rewardAlertCount = 2;  // the next alert offers the double
  Open(data);
  alert->Appear(std::make_shared<CSCSBonusGameSettings>(8, 0, 2), nullptr);
  game->RunFor(2.5);
  ASSERT_TRUE(game->Tap(kWinDouble));
  game->RunFor(16);
  EXPECT_EQ(reward(), "16 FREE SPINS AT X4");
}

// Leaving in the middle of the free spins pays what they have won so far, and
// the spins left are played out as a kill would have them. Before they start,
// the open alert's coins are paid.
TEST_F(ClassicSevenFlow, LeavingDuringTheFreeSpinsPaysTheirWinSoFar) {
  CSGameData data;
  data.coins = 10000;
  Open(data);
  ASSERT_NO_FATAL_FAILURE(WinTheFreeSpins());
  game->RunFor(2.5);
  ASSERT_TRUE(game->Tap(kWinCollect));
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + 60 + 1000);
  ASSERT_TRUE(game->RunUntil([&] { return !reels->enable(); }, 3));
  Land(kCherries);
  ASSERT_TRUE(game->RunUntil([&] { return freePanel->win() > 0; }, 3));
  EXPECT_FLOAT_EQ(freePanel->win(), 120);  // 60 at multiplier 2
  EXPECT_EQ(freePanel->freeSpins(), 7);
  ASSERT_TRUE(CSGameSettings::instance->journal.freeGame());
  EXPECT_EQ(CSGameSettings::instance->journal.freeGame()->spinsLeft, 7);
  EXPECT_EQ(CSGameSettings::instance->journal.freeGame()->multiplier, 2);
  const float rest = PlayOutOnLeaving(CSGameSettings::instance->journal);
  game.reset();  // the game closes mid free game
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + 60 + 1000 + 120 + rest);
  Reopen();
  EXPECT_FLOAT_EQ(CSGameSettings::instance->coins(), 9900 + 60 + 1000 + 120 + rest) << "once";
}

TEST_F(ClassicSevenFlow, QuittingWithTheWinAlertOpenPaysItsCoins) {
  CSGameData data;
  data.coins = 10000;
  Open(data);
  ASSERT_NO_FATAL_FAILURE(WinTheFreeSpins());
  game->RunFor(1.0);
  game.reset();
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + 60 + 1000);
}

TEST_F(ClassicSevenFlow, AWatchedVideoIsNeededForTheDouble) {
  CSGameData data;
  data.coins = 10000;
  data.rewardAlertCount = 2;
  Open(data);
  Grid grid = kNothing;
  grid[0][0] = grid[1][1] = grid[2][2] = grid[3][0] = T::SymbolScatter;
  SpinTo(grid);
  ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 10));
  game->RunFor(2.5);
  EXPECT_FLOAT_EQ(alert->reward(), 2500);
  ASSERT_TRUE(game->Tap(kWinDouble));
  game->RunFor(3);
  ASSERT_TRUE(game->Tap("Advertisement/Board/Close"));  // closed early: no reward
  game->RunFor(2);
  EXPECT_FLOAT_EQ(alert->reward(), 2500);
  EXPECT_EQ(reels->settings()->freeSpins, 12);
  EXPECT_EQ(reels->settings()->multiplier, 3);
  EXPECT_TRUE(game->Find(kWinDouble)->activeSelf());
  ASSERT_TRUE(game->Tap(kWinCollect));
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + 2500);
  EXPECT_EQ(freePanel->freeSpins(), 12);
  EXPECT_EQ(freePanel->multiplier(), 3);
}

// Without a video the double comes after an interstitial; with no advertisement
// at all the double does nothing.
TEST_F(ClassicSevenFlow, TheDoubleWithOnlyAnInterstitialOrNoAdvertisement) {
  struct Case {
    const char* noFill;
    float reward;
    int32_t freeSpins;
  };
  for (const Case& c : {Case{"rewardedVideo", 2000, 16}, Case{"all", 1000, 8}}) {
    setenv(LocalAdSettings::kNoFillVariable, c.noFill, 1);
    CSGameData data;
    data.coins = 10000;
    data.rewardAlertCount = 2;
    Open(data);
    Grid grid = kNothing;
    grid[0][2] = grid[2][2] = grid[4][2] = T::SymbolScatter;
    SpinTo(grid);
    ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 10)) << c.noFill;
    game->RunFor(2.5);
    ASSERT_TRUE(game->Tap(kWinDouble)) << c.noFill;
    game->RunFor(6);  // an interstitial closes at the end of its 5 s
    EXPECT_FLOAT_EQ(alert->reward(), c.reward) << c.noFill;
    EXPECT_EQ(reels->settings()->freeSpins, c.freeSpins) << c.noFill;
    ASSERT_TRUE(game->Tap(kWinCollect));
    EXPECT_FLOAT_EQ(Saved().coins, 9900 + c.reward) << c.noFill;
    EXPECT_EQ(freePanel->freeSpins(), c.freeSpins) << c.noFill;
  }
}

// A saved step out of the machine's range (a hand-edited or damaged save) is
// brought back into it when the bar loads.
TEST_F(ClassicSevenFlow, TheSavedBetStepIsKeptWithinTheMachine) {
  struct Case {
    int32_t saved, totalBet;
  };
  for (const Case& c :
       {Case{99, 1000}, Case{10, 1000}, Case{4, 400}, Case{0, 100}, Case{-3, 100}}) {
    CSGameData data;
    data.coins = 10000;
    data.classicSevenBetStep = c.saved;
    Open(data);
    EXPECT_EQ(bottom->totalBet(), c.totalBet) << c.saved;
    EXPECT_FALSE(GambleOffered()) << "hidden from the start";
  }
}

// With the double effect off, the gamble comes every third win; the count is
// saved and goes on after a restart.
TEST_F(ClassicSevenFlow, WithoutTheDoubleEffectTheGambleComesEveryThirdWin) {
  CSGameData data;
  data.coins = 10000;
  Open(data);
  SetDoubleEffect(0);
  // Hidden at load: one button height below its place in the slot.
  const float height = gambleButton->transform().size().y;
  const float shown = GambleY() + height;
  EXPECT_FALSE(GambleOffered());

  struct Step {
    const Grid* grid;
    int32_t count;
    bool offered;
  };
  const Step first[] = {{&kCherries, 1, false}, {&kNothing, 1, false}, {&kCherries, 2, false},
                        {&kCherries, 3, true},  {&kNothing, 3, false}, {&kCherries, 4, false}};
  bool wasOffered = false;
  for (const Step& s : first) {
    ASSERT_TRUE(game->Tap(kSpin));  // every spin clears the win: the button goes
    if (wasOffered) {
      game->RunFor(0.15);  // half way down its 0.3 s slide
      EXPECT_GT(GambleY(), shown - height + 1);
      EXPECT_LT(GambleY(), shown - 1);
      game->RunFor(0.2);
      EXPECT_NEAR(GambleY(), shown - height, 0.01f);
    }
    Land(*s.grid);
    EXPECT_EQ(Saved().winCount, s.count);
    EXPECT_EQ(GambleOffered(), s.offered) << s.count;
    if (s.offered) {
      game->RunFor(0.15);  // and up again
      EXPECT_GT(GambleY(), shown - height + 1);
      EXPECT_LT(GambleY(), shown - 1);
    }
    game->RunFor(0.3);
    EXPECT_NEAR(GambleY(), s.offered ? shown : shown - height, 0.01f) << s.count;
    wasOffered = s.offered;
  }

  Reopen();
  SetDoubleEffect(0);
  EXPECT_EQ(CSGameSettings::instance->winCount(), 4);
  SpinTo(kCherries);
  EXPECT_FALSE(GambleOffered());
  SpinTo(kCherries);
  EXPECT_TRUE(GambleOffered());  // the sixth win
  EXPECT_EQ(Saved().winCount, 6);
}

TEST_F(ClassicSevenFlow, WithTheDoubleEffectOnEveryWinOffersTheGamble) {
  for (int32_t effect : {1, 2, -1}) {
    CSGameData data;
    data.coins = 10000;
    data.winCount = 5;
    Open(data);
    SetDoubleEffect(effect);
    SpinTo(kCherries);
    EXPECT_TRUE(GambleOffered()) << effect;
    SpinTo(kCherries);
    EXPECT_TRUE(GambleOffered()) << effect;
    SpinTo(kNothing);
    EXPECT_FALSE(GambleOffered()) << effect;
    EXPECT_EQ(Saved().winCount, 5) << effect;  // nothing counted
  }
}

TEST_F(ClassicSevenFlow, TheGambleTakesThePendingWinAsItsStake) {
  CSGameData data;
  data.coins = 10000;
  Open(data);
  SpinTo(kCherries);
  ASSERT_TRUE(GambleOffered());
  game->RunFor(0.4);
  auto* gamble = game->Find("Canvas/Gamble")->GetComponent<CSCSGamble>();
  ASSERT_NE(gamble, nullptr);
  ASSERT_TRUE(game->Tap(kGamble));
  EXPECT_FLOAT_EQ(gamble->bet(), 60);
  EXPECT_TRUE(GambleOffered());  // until the panel has opened
  ASSERT_TRUE(game->RunUntil([&] { return gamble->content() && gamble->content()->enable(); }, 3));
  EXPECT_FALSE(GambleOffered());

  // The deal is decided by the cards on the table: an ace beats any first card.
  CSCard* ace = gamble->content()->card(2);
  ASSERT_NE(ace, nullptr);
  ace->cardValue(CSCardValue(CSSuit::Spade, CSRank::Ace));
  CSZLGambleContent* deal = gamble->content();
  ASSERT_TRUE(game->Tap("Canvas/Gamble/Board/Cards/Deal/Card 2"));
  ASSERT_TRUE(game->RunUntil([&] { return gamble->content() != deal; }, 3));
  EXPECT_FLOAT_EQ(gamble->bet(), 120);
  EXPECT_FLOAT_EQ(bottom->win(), 60);  // still the machine's until the gamble closes
  ASSERT_TRUE(game->RunUntil([&] { return gamble->content() && gamble->content()->enable(); }, 3));

  ASSERT_TRUE(game->Tap("Canvas/Gamble/Board/Collect"));
  EXPECT_FLOAT_EQ(bottom->win(), 0);
  EXPECT_FALSE(GambleOffered());
  game->RunFor(2.5);
  ASSERT_TRUE(game->Tap("Canvas/GambleAlert/Board/Panel/Layout/Collect"));
  game->RunFor(2);
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + 120);

  // The next spin credits no pending win: the gamble took it.
  SpinTo(kNothing);
  EXPECT_FLOAT_EQ(Saved().coins, 9900 + 120 - 100);
}

}  // namespace
}  // namespace slots
