// Zombieland on the real screen: three or more scatters through the start alert,
// the graves and their picks, the win alert and its double, the free game at the
// picked multiplier plus one to the total-win alert; the gamble button's decision,
// the line frames on winning symbols, and leaving in the middle of it all.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MachineFlow.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSSymbol.h"
#include "lobby/CSAlertRewardAnim.h"
#include "machines/CSSettle.h"
#include "machines/cards/CSZLGamble.h"
#include "machines/lucky_farm/CSLFBGAlertBoard.h"
#include "machines/zombieland/CSZLBGGrave.h"
#include "machines/zombieland/CSZLBGStartAlert.h"
#include "machines/zombieland/CSZLBGWinAlert.h"
#include "machines/zombieland/CSZLBGZombieHand.h"
#include "machines/zombieland/CSZLBonusGame.h"
#include "machines/zombieland/CSZLBottomPanel.h"
#include "machines/zombieland/CSZLFreeGamePanel.h"
#include "machines/zombieland/CSZLReel.h"
#include "machines/zombieland/CSZLSymbol.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/Particles.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Toggle.h"
#include "ui/CSSettingsPanel.h"

namespace slots {
namespace {

using T = CSSymbolType;
using R = CSZLBGRewardTypes;
using grids::kNothing;
using grids::kZombies;  // 100 line bets, 1000 at the first bet

constexpr const char* kGamble = "Canvas/BottomPanel/Gamble";
constexpr const char* kStartCollect = "Canvas/StartAlert/Board/Panel/Layout/Collect";
constexpr const char* kBoard = "Canvas/GravesAnchor/Graves/Board";
constexpr float kStart = 100000;

// `count` scatters, spread over the grid: from three on the top row of reels 0, 2 and 4.
Grid SpreadScatters(Grid grid, int count) {
  const CSCell at[] = {{0, 2}, {2, 2}, {4, 2}, {1, 0}, {3, 0}, {3, 2}};
  for (int i = 0; i < count; ++i)
    grid[static_cast<size_t>(at[i].column)][static_cast<size_t>(at[i].row)] = T::SymbolScatter;
  return grid;
}

// The raw value that makes a uniform pick among `of` come out as `index`.
uint32_t Raw(int index, int of) {
  return static_cast<uint32_t>(((static_cast<uint64_t>(index) << 32) + (1u << 20)) /
                               static_cast<uint64_t>(of));
}

class ZombielandFlow : public MachineFlowOf<CSZLReel, CSZLBottomPanel> {
 protected:
  void TearDown() override {
    Random::SetSource(nullptr);
    MachineFlowOf::TearDown();
  }
  void Open(const CSGameData& data) {
    ASSERT_NO_FATAL_FAILURE(OpenScene("Zombieland", data));
    Parts();
  }
  // Again, on the save as leaving left it.
  void Reopen() {
    ASSERT_NO_FATAL_FAILURE(ReopenScene("Zombieland"));
    Parts();
  }
  void Parts() {
    start = Get<CSZLBGStartAlert>("Canvas/StartAlert");
    bonus = Get<CSZLBonusGame>(kBoard);
    alert = Get<CSZLBGWinAlert>("Canvas/WinAlert");
    freePanel = Get<CSZLFreeGamePanel>("Canvas/PagedView/Content/FreeGame");
    ASSERT_TRUE(start && bonus && alert && freePanel);
  }
  void OpenWithCoins(int32_t rewardAlertCount = 0) {
    CSGameData data;
    data.coins = kStart;
    data.rewardAlertCount = rewardAlertCount;
    Open(data);
  }
  void SetDoubleEffect(int32_t value) {
    ASSERT_NE(CSFirebaseRemoteConfig::instance, nullptr);
    CSFirebaseRemoteConfig::instance->Loaded({{"config_double_effect", value}});
  }
  // From the scatter spin through the start alert to the board taking picks.
  void OpenGraves(int scatters) {
    SpinTo(SpreadScatters(kZombies, scatters));
    ASSERT_TRUE(game->RunUntil([&] { return start->active(); }, 10));
    game->RunFor(2.5);
    ASSERT_TRUE(game->Tap(kStartCollect));
    ASSERT_TRUE(game->RunUntil([&] { return bonus->enable(); }, 3));
  }
  CSZLBGGrave* Grave(int i) {
    return game->Find(std::string(kBoard) + "/Grave " + std::to_string(i))
        ->GetComponent<CSZLBGGrave>();
  }
  // Opens grave `i` with the first hand template holding label `label` of its list.
  void Pick(int i, R want) {
    const auto& labels = kFirstHand;
    int label = 0;
    while (labels[static_cast<size_t>(label)] != want) ++label;
    Random::SetSource(
        std::make_unique<ScriptedRandom>(std::vector<uint32_t>{Raw(0, 2), Raw(label, 8)}));
    Grave(i)->gameObject()->GetComponent<Toggle>()->isOn(true);
    Random::SetSource(nullptr);
    ASSERT_NE(Grave(i)->hand(), nullptr);
    EXPECT_EQ(Grave(i)->hand()->RewardType(), want);
  }
  std::string Text(const std::string& path) {
    GameObject* go = game->Find(path);
    if (!go) return "<no " + path + ">";
    if (auto* rich = go->GetComponent<RichLabel>()) return rich->text();
    return go->GetComponent<Label>()->text();
  }

  // The first hand template of the shipped design data, in order.
  static constexpr std::array<R, 8> kFirstHand = {R::Coins_500,   R::Coins_1000,  R::Coins_2000,
                                                  R::FreeSpins_3, R::FreeSpins_5, R::Multiplier_1,
                                                  R::Coins_500,   R::FreeSpins_3};
  CSZLBGStartAlert* start = nullptr;
  CSZLBonusGame* bonus = nullptr;
  CSZLBGWinAlert* alert = nullptr;
  CSZLFreeGamePanel* freePanel = nullptr;
};

TEST_F(ZombielandFlow, ThreeScattersThroughTheGravesAndTheFreeGameToTheTotalWin) {
  OpenWithCoins();
  ASSERT_NO_FATAL_FAILURE(OpenGraves(3));
  EXPECT_FLOAT_EQ(bottom->win(), 1000);
  EXPECT_EQ(start->graveCount, 3);
  EXPECT_EQ(Text(std::string(kBoard) + "/Title"), "Graves left: 3");

  Pick(0, R::Coins_1000);
  EXPECT_EQ(Text(std::string(kBoard) + "/Title"), "Graves left: 2");
  // An opened grave takes no more taps.
  EXPECT_FALSE(Grave(0)->interactable());
  ASSERT_TRUE(game->Tap(std::string(kBoard) + "/Grave 0"));
  EXPECT_EQ(bonus->select(), 2);
  Pick(2, R::FreeSpins_3);
  Pick(4, R::Multiplier_1);
  EXPECT_EQ(Text(std::string(kBoard) + "/Title"), "Graves left: 0");
  EXPECT_FALSE(bonus->enable());
  EXPECT_EQ(bonus->result(), (CSZLBonusResult{1, 8, 1000}));

  ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 1.2));
  game->RunFor(2.5);
  EXPECT_FLOAT_EQ(alert->reward(), 1000);
  EXPECT_EQ(Text("Canvas/WinAlert/Board/Panel/Prize/FreeSpins/Text"), "8");
  // One multiplier pick: the free spins run at X2, and the board says so.
  EXPECT_EQ(Text("Canvas/WinAlert/Board/Panel/Prize/Multiplier/Text"), "X2");
  EXPECT_TRUE(game->Find("Canvas/WinAlert/Board/Panel/Prize/Multiplier")->activeSelf());
  // The board has closed behind the alert: graves shut and usable, the hands gone.
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(Grave(i)->enable()) << i;
    EXPECT_TRUE(Grave(i)->interactable()) << i;
    EXPECT_EQ(Grave(i)->hand(), nullptr) << i;
  }
  EXPECT_EQ(bonus->select(), 0) << "the closing graves changed nothing";
  EXPECT_EQ(bonus->result(), (CSZLBonusResult{1, 8, 1000}));
  EXPECT_FLOAT_EQ(bank->bank(), kStart - 250);

  ASSERT_TRUE(game->Tap(kWinCollect));
  ASSERT_TRUE(game->Tap(kWinCollect));  // a second tap while it fades pays nothing more
  EXPECT_FLOAT_EQ(Saved().coins, kStart - 250 + 1000 + 1000);
  EXPECT_TRUE(reels->freeGame());
  EXPECT_EQ(freePanel->multiplier(), 2) << "X1 picked: the free spins pay twice";
  EXPECT_EQ(freePanel->freeSpins(), 8);

  // Every free spin lands wilds everywhere: 25 lines of 5000 line bets, twice.
  Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<uint32_t>{0}));
  ASSERT_TRUE(game->RunUntil([&] { return !reels->freeGame(); }, 900));
  Random::SetSource(nullptr);
  EXPECT_FLOAT_EQ(freePanel->win(), 8 * 2 * 25 * 5000 * 10.0f);
  auto* total = game->Find("Canvas/RewardAlert")->GetComponent<CSAlertRewardAnim>();
  EXPECT_TRUE(total->active());
  EXPECT_FLOAT_EQ(total->reward(), freePanel->win());
  game->RunFor(2.5);
  ASSERT_TRUE(game->Tap("Canvas/RewardAlert/Board/Panel/Layout/Collect"));
  game->RunFor(2);
  EXPECT_FLOAT_EQ(Saved().coins, kStart - 250 + 1000 + 1000 + freePanel->win());
}

TEST_F(ZombielandFlow, WithoutAMultiplierPickTheFreeGamePaysPlainAndTheDoubleKeepsItAtNone) {
  OpenWithCoins(2);  // the next alert offers the double
  ASSERT_NO_FATAL_FAILURE(OpenGraves(3));
  Pick(1, R::Coins_500);
  Pick(2, R::FreeSpins_5);
  Pick(3, R::Coins_2000);
  ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 1.2));
  game->RunFor(2.5);
  EXPECT_FLOAT_EQ(alert->reward(), 2500);
  EXPECT_FALSE(game->Find("Canvas/WinAlert/Board/Panel/Prize/Multiplier")->activeSelf());
  EXPECT_EQ(Text("Canvas/WinAlert/Board/Panel/Prize/FreeSpins/Text"), "10");

  ASSERT_TRUE(game->Tap(kWinDouble));
  game->RunFor(16);  // the rewarded video to its end
  EXPECT_FLOAT_EQ(alert->reward(), 5000);
  EXPECT_EQ(bonus->multiplier, 0) << "0 doubled";
  EXPECT_EQ(bonus->freeSpins, 20);
  EXPECT_FALSE(game->Find("Canvas/WinAlert/Board/Panel/Prize/Multiplier")->activeSelf());
  EXPECT_EQ(Text("Canvas/WinAlert/Board/Panel/Prize/FreeSpins/Text"), "20");
  ASSERT_TRUE(game->Tap(kWinCollect));
  EXPECT_FLOAT_EQ(Saved().coins, kStart - 250 + 1000 + 5000);
  EXPECT_EQ(freePanel->multiplier(), 1);
  EXPECT_EQ(freePanel->freeSpins(), 20);
  const float before = freePanel->win();
  freePanel->SetWin(40);
  EXPECT_FLOAT_EQ(freePanel->win(), before + 40) << "plain wins";
}

TEST_F(ZombielandFlow, SixScattersOpenFiveGraves) {
  OpenWithCoins();
  ASSERT_NO_FATAL_FAILURE(OpenGraves(6));
  EXPECT_EQ(start->graveCount, 5);
  EXPECT_EQ(Text("Canvas/StartAlert/Board/Panel/Count"), "Open 5 graves!");
  EXPECT_EQ(Text(std::string(kBoard) + "/Title"), "Graves left: 5");
  // The top bar has moved down by half its height over the board.
  EXPECT_NEAR(bonus->hud->transform().localPosition().y, 540 - 50 - 50, 1);
}

TEST_F(ZombielandFlow, WithoutTheDoubleEffectTheGambleComesEverySecondWin) {
  OpenWithCoins();
  SetDoubleEffect(0);
  CSGameSettings::instance->gambleFrequency = 2;
  auto* button = game->Find(kGamble)->GetComponent<Button>();
  const Vec3 place = button->gameObject()->transform().localPosition();
  EXPECT_FALSE(button->interactable());
  struct Step {
    const Grid* grid;
    bool usable;
    int32_t winCount;
  };
  for (const Step& s :
       {Step{&kZombies, false, 1}, Step{&kNothing, false, 1}, Step{&kZombies, true, 2},
        Step{&kNothing, false, 2}, Step{&kZombies, false, 3}, Step{&kZombies, true, 4}}) {
    ASSERT_TRUE(game->RunUntil([&] { return reels->enable(); }, 10));
    SpinTo(*s.grid);
    EXPECT_EQ(button->interactable(), s.usable) << Saved().winCount;
    EXPECT_EQ(bottom->gamebleInteractable(), s.usable);
    EXPECT_EQ(Saved().winCount, s.winCount);
    EXPECT_EQ(button->gameObject()->transform().localPosition(), place) << "it never moves";
  }
  // The gamble takes the pending win as its stake; the button goes once it has opened.
  ASSERT_TRUE(game->Tap(kGamble));
  auto* gamble = game->Find("Canvas/Gamble")->GetComponent<CSZLGamble>();
  EXPECT_FLOAT_EQ(gamble->bet(), 1000);
  EXPECT_TRUE(button->interactable());
  game->RunFor(0.7);
  EXPECT_FALSE(button->interactable());

  // With the double effect on, every win offers it and none is counted.
  Reopen();
  SetDoubleEffect(1);
  const int32_t counted = Saved().winCount;
  SpinTo(kZombies);
  button = game->Find(kGamble)->GetComponent<Button>();
  EXPECT_TRUE(button->interactable());
  EXPECT_EQ(Saved().winCount, counted);
}

// A kill with the graves' result on show: the next start pays the pending win and
// the result's coins, and plays its free spins out at its multiplier.
TEST_F(ZombielandFlow, AKillWithTheGravesResultShownPaysItAtTheNextStart) {
  OpenWithCoins();
  ASSERT_NO_FATAL_FAILURE(OpenGraves(3));
  Pick(0, R::Coins_1000);
  Pick(2, R::FreeSpins_3);
  Pick(4, R::Multiplier_1);
  ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 1.2));
  game->RunFor(2.5);
  ASSERT_TRUE(CSGameSettings::instance->journal.bonus());
  EXPECT_EQ(CSGameSettings::instance->journal.bonus()->freeSpins, 8);
  EXPECT_EQ(CSGameSettings::instance->journal.bonus()->coins, 1000);
  Kill();

  const uint64_t before = LastSettlement().serial;
  game = HeadlessGame::Open("Zombieland");
  ASSERT_NE(LastSettlement().serial, before) << "settled at the start";
  const CSSettlement& settled = LastSettlement();
  EXPECT_FLOAT_EQ(settled.paid - settled.playedOut, 1000 + 1000) << "the line win and the coins";
  EXPECT_GE(settled.playedOut, 0);
  EXPECT_FLOAT_EQ(CSGameSettings::instance->coins(), kStart - 250 + settled.paid);
  EXPECT_TRUE(CSGameSettings::instance->journal.empty());
  // Once: the start after it pays nothing more.
  game.reset();
  game = HeadlessGame::Open("Zombieland");
  EXPECT_FLOAT_EQ(CSGameSettings::instance->coins(), kStart - 250 + settled.paid);
}

// The winning symbol's effect shows its line's frame, upright; the scatter record the first.
TEST_F(ZombielandFlow, AWinOnLineSevenShowsTheSeventhFrame) {
  OpenWithCoins();
  Grid grid = kNothing;
  // Line 7 runs over rows 0, 0, 1, 2, 2.
  grid[0][0] = grid[1][0] = grid[2][1] = T::Symbol_3;
  grid[2][0] = T::Symbol_9;
  SpinTo(grid);
  EXPECT_FLOAT_EQ(bottom->win(), 1000);
  for (CSCell c : {CSCell{0, 0}, CSCell{1, 0}, CSCell{2, 1}}) {
    GameObject* effect = reels->CellToSymbol(c)->particle();
    ASSERT_NE(effect, nullptr) << c.column;
    const Sprite& frame = effect->GetComponent<ParticleSystem>()->sprite;
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->name, "zombieland/line_frame_7");
  }
  // Drawn upright, as a frame is, not at a particle's random angle.
  game->Step();
  for (CSCell c : {CSCell{0, 0}, CSCell{1, 0}, CSCell{2, 1}}) {
    const auto* ps = reels->CellToSymbol(c)->particle()->GetComponent<ParticleSystem>();
    ASSERT_FALSE(ps->particles().empty()) << c.column;
    for (const Particle& p : ps->particles()) EXPECT_EQ(p.rotation, 0) << c.column;
  }
  auto* symbol = dynamic_cast<CSZLSymbol*>(reels->CellToSymbol({3, 2}));
  ASSERT_NE(symbol, nullptr);
  const CSPayline scatter(nullptr);
  ASSERT_TRUE(symbol->FrameForPayline(scatter));
  EXPECT_EQ(symbol->FrameForPayline(scatter)->name, "zombieland/line_frame_1");
}

TEST_F(ZombielandFlow, LeavingDuringTheGravesOrTheGambleLosesNoCoins) {
  OpenWithCoins();
  ASSERT_NO_FATAL_FAILURE(OpenGraves(3));
  Pick(0, R::Coins_2000);
  game->world().LoadScene("GameLobby");
  game->RunFor(0.5);
  // The scatter spin's line win and the coins the opened grave showed.
  EXPECT_FLOAT_EQ(Saved().coins, kStart - 250 + 1000 + 2000);

  OpenWithCoins();
  SetDoubleEffect(1);
  SpinTo(kZombies);
  ASSERT_TRUE(game->Tap(kGamble));
  game->RunFor(1.5);
  EXPECT_FLOAT_EQ(Saved().coins, kStart - 250);
  game->world().LoadScene("GameLobby");
  game->RunFor(0.5);
  EXPECT_FLOAT_EQ(Saved().coins, kStart - 250 + 1000) << "the stake, once";
}

// Opening the gamble stops autospin: its next spin would pay the stake while the
// gamble still plays for it.
TEST_F(ZombielandFlow, TheGambleHoldsItsStakeWhileAutospinWaits) {
  OpenWithCoins();
  SetDoubleEffect(1);
  ASSERT_TRUE(game->PressFor(kSpin, 1.2));
  ASSERT_TRUE(reels->autoSpin());
  Land(kZombies);
  ASSERT_FLOAT_EQ(bottom->win(), 1000);
  ASSERT_TRUE(game->Tap(kGamble));
  EXPECT_FALSE(reels->autoSpin());
  game->RunFor(10);
  auto* gamble = game->Find("Canvas/Gamble")->GetComponent<CSZLGamble>();
  EXPECT_FLOAT_EQ(gamble->bet(), 1000);
  EXPECT_FLOAT_EQ(bottom->win(), 1000) << "still the gamble's stake";
  EXPECT_FLOAT_EQ(Saved().coins, kStart - 250) << "no spin has paid the stake";
}

TEST_F(ZombielandFlow, TheBetStepIsSavedAndKeptWithinTheMachine) {
  CSGameData data;
  data.coins = kStart;
  data.zombielandBetStep = 14;
  Open(data);
  EXPECT_EQ(bottom->totalBet(), 2500);
  ASSERT_TRUE(game->Tap("Canvas/BottomPanel/BetMinus"));
  EXPECT_EQ(Saved().zombielandBetStep, 9);
  ASSERT_TRUE(game->Tap("Canvas/BottomPanel/BetMax"));
  EXPECT_EQ(Saved().zombielandBetStep, 10);
  EXPECT_EQ(Saved().classicSevenBetStep, 1) << "each machine its own";
  ASSERT_TRUE(game->Tap("Canvas/TopPanel/Settings"));
  game->RunFor(0.5);
  EXPECT_TRUE(game->Find("Canvas/Settings")->GetComponent<CSSettingsPanel>()->active())
      << "the top bar opens the full settings";
}

}  // namespace
}  // namespace slots
