// A spin that cannot be paid opens the store, which now says why, offers the
// highest bet the balance covers in one tap, and lists every free coin source
// with its state. Played at every bet step of the machine.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "core/CSLedger.h"
#include "core/CSSaveFile.h"
#include "core/CSTimerManager.h"
#include "core/CSUtilities.h"
#include "engine/CSReels.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"
#include "store/CSGameStore.h"
#include "store/CSOutOfCoins.h"

namespace slots {
namespace {

constexpr const char* kSection = "Canvas/Store/Board/OutOfCoins";

TEST(OutOfCoins, AtEveryBetStepTheStoreSaysWhyAndOffersTheBetThatCanBePaid) {
  CSGameData data;
  data.coins = 0;
  data.classicSevenBetStep = 1;
  ASSERT_TRUE(CSSaveFile(SavePath()).Save(data));
  auto game = HeadlessGame::Open("SevenSlots");
  game->Step();
  auto* bottom = game->Find("Canvas/BottomPanel")->GetComponent<CSBottomPanel>();
  auto* bank = game->Find("Canvas/TopPanel/Coins")->GetComponent<CSBankCoinPanel>();
  auto* store = game->Find("Canvas/Store")->GetComponent<CSGameStore>();
  auto* section = game->Find(kSection)->GetComponent<CSOutOfCoins>();
  ASSERT_TRUE(bottom && bank && store && section);
  for (int32_t step = 1; step <= bottom->maxStep; ++step) {
    SCOPED_TRACE("bet step " + std::to_string(step));
    bottom->OnChangeMultipiler(step - bottom->currentStep());
    ASSERT_EQ(bottom->totalBet(), bottom->minBet * step);
    // One coin short of this bet: every lower bet can be paid.
    const float target = static_cast<float>(bottom->minBet * step - 1);
    bank->Add(CSLedger::instance()->Fresh(CSCoinReason::Reward, target - bank->bank()), false);
    ASSERT_EQ(bank->bank(), target);
    ASSERT_TRUE(game->Tap("Canvas/BottomPanel/Spin"));
    game->RunFor(0.5);
    ASSERT_TRUE(store->active()) << "the store still opens";
    ASSERT_TRUE(section->shown());
    EXPECT_EQ(section->title->text(), "Not enough coins");
    const std::string strip = section->strip->text();
    for (const char* source : {"Present", "Wheel", "Video", "Daily card"})
      EXPECT_NE(strip.find(source), std::string::npos) << source << " in " << strip;
    GameObject* lower = game->Find(std::string(kSection) + "/Bet");
    if (step == 1) {
      EXPECT_FALSE(lower->activeSelf()) << "no bet is covered";
      store->OnClose();
      game->RunFor(0.6);
      continue;
    }
    ASSERT_TRUE(lower->activeSelf());
    EXPECT_NE(section->betLabel->text().find(
                  CSUtilities::FormatNumber(static_cast<float>(bottom->minBet * (step - 1)))),
              std::string::npos)
        << section->betLabel->text();
    ASSERT_TRUE(game->Tap(std::string(kSection) + "/Bet"));
    game->RunFor(0.6);
    EXPECT_FALSE(store->active()) << "one tap, and back to the machine";
    EXPECT_EQ(bottom->currentStep(), step - 1);
    EXPECT_EQ(CSGameSettings::instance->data.classicSevenBetStep, step - 1) << "saved";
    const float before = bank->bank();
    ASSERT_TRUE(game->Tap("Canvas/BottomPanel/Spin"));
    EXPECT_EQ(bank->bank(), before - static_cast<float>(bottom->totalBet())) << "it spins";
    game->RunFor(6);
    bottom->win(0);  // this round's win stays out of the next step's balance
  }
}

TEST(OutOfCoins, TheFreeCoinsStripTellsEachSourcesCountdown) {
  CSGameData data;
  data.coins = 0;
  data.installDate = HeadlessGame::DefaultStart();
  data.installDays = -1;  // nothing collected yet
  ASSERT_TRUE(CSSaveFile(SavePath()).Save(data));
  auto game = HeadlessGame::Open("SevenSlots");
  game->Step();
  // Day 0 of a new install: the daily card is there to collect; nothing runs yet.
  std::string strip = CSOutOfCoins::FreeCoinsText();
  EXPECT_NE(strip.find("Present ready in the lobby"), std::string::npos) << strip;
  EXPECT_NE(strip.find("Wheel ready in the lobby"), std::string::npos) << strip;
  EXPECT_NE(strip.find("Daily card ready in the lobby"), std::string::npos) << strip;
  CSTimerManager::instance->CreatePresentTimer(30);
  CSTimerManager::instance->CreateWheelTimer(24);
  CSTimerManager::instance->CreateTimerHour(4, "limitvideo");
  CSGameSettings::instance->DailyRewardCollected();
  game->Step();
  game->AdvanceClock(TimeSpan::FromMinutes(10));  // (the frames since add a moment)
  strip = CSOutOfCoins::FreeCoinsText();
  EXPECT_NE(strip.find("Present in 00:19:5"), std::string::npos) << strip;
  EXPECT_NE(strip.find("Wheel in 23:49:5"), std::string::npos) << strip;
  EXPECT_NE(strip.find("Video in 03:49:5"), std::string::npos) << strip;
  EXPECT_NE(strip.find("Daily card in 23:49:5"), std::string::npos) << strip;
}

}  // namespace
}  // namespace slots
