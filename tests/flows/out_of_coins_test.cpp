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

// Classic Seven on a save of `coins` at bet step `step`.
std::unique_ptr<HeadlessGame> OpenSevenSlots(float coins, int32_t step) {
  CSGameData data;
  data.coins = coins;
  data.classicSevenBetStep = step;
  EXPECT_TRUE(CSSaveFile(SavePath()).Save(data));
  auto game = HeadlessGame::Open("SevenSlots");
  game->Step();
  return game;
}

TEST(OutOfCoins, AtEveryBetStepTheStoreSaysWhyAndOffersTheBetThatCanBePaid) {
  auto game = OpenSevenSlots(0, 1);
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

// A rectangle in canvas units, of an object drawn without rotation.
struct Box {
  float left, bottom, right, top;
  bool Inside(const Box& o) const {
    return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
  }
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

Box BoxOf(const GameObject* go) {
  const Vec3 c = go->transform().position();
  const Vec3 s = go->transform().lossyScale();
  const Vec2 half{go->transform().size().x * s.x / 2, go->transform().size().y * s.y / 2};
  return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
}

// The section's words and the packs share the board without covering each other or
// its frame: "Not enough coins" under the title, the free coins under the packs.
TEST(OutOfCoins, TheSectionFitsOnTheBoardBesideThePacks) {
  auto game = OpenSevenSlots(150, 2);
  ASSERT_TRUE(game->Tap("Canvas/BottomPanel/Spin"));
  game->RunFor(1);
  const std::string board = "Canvas/Store/Board/";
  Box frame = BoxOf(game->Find(board));
  const float rim = 40 * game->Find(board)->transform().lossyScale().x;  // the gold frame
  frame = {frame.left + rim, frame.bottom + rim, frame.right - rim, frame.top - rim};
  std::vector<std::pair<std::string, Box>> parts;
  for (const char* path : {"Title", "Coins", "Close", "OutOfCoins/TitlePlate", "OutOfCoins/Bet",
                           "OutOfCoins/FreeCoins"})
    parts.emplace_back(path, BoxOf(game->Find(board + path)));
  GameObject* packs = game->Find(board + "Packs");
  for (size_t i = 0; i < packs->childCount(); ++i)
    parts.emplace_back(packs->child(i)->name(), BoxOf(packs->child(i)));
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].first != "Close" && parts[i].first != "Title") {
      EXPECT_TRUE(parts[i].second.Inside(frame)) << parts[i].first << " runs over the frame";
    }
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second))
          << parts[i].first << " covers " << parts[j].first;
  }
  const Box why = BoxOf(game->Find(board + "OutOfCoins/TitlePlate"));
  EXPECT_LT(why.top, BoxOf(game->Find(board + "Title")).bottom + 1) << "under the title";
  EXPECT_LT(BoxOf(game->Find(board + "OutOfCoins/FreeCoins")).top,
            BoxOf(packs->child(packs->childCount() - 1)).bottom)
      << "under the packs";
  // Closed and opened from the buy button, the store has its own layout back.
  game->Find("Canvas/Store")->GetComponent<CSGameStore>()->OnClose();
  game->RunFor(1);
  game->Find("Canvas/Store")->GetComponent<CSGameStore>()->Appear();
  game->RunFor(1);
  EXPECT_FALSE(game->Find(board + "OutOfCoins")->activeSelf());
  EXPECT_EQ(packs->transform().localScale().x, 1);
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
