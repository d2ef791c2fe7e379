// One modal at a time, on the real screens: what the game opens by itself waits
// for the board on screen, autospin and free spins wait under any of them, and
// nothing beneath a modal takes a tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "lobby/CSAlert.h"
#include "lobby/CSAppear.h"
#include "machines/zombieland/CSZLBGStartAlert.h"
#include "machines/zombieland/CSZLBonusGame.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSExperiencePanel.h"
#include "panels/CSLevelUpAlert.h"
#include "platform/Time.h"
#include "platform/ui/ModalQueue.h"
#include "store/CSGameStore.h"

namespace slots {
namespace {

constexpr const char* kSpin = "Canvas/BottomPanel/Spin";
constexpr const char* kBuy = "Canvas/TopPanel/BuyCoins";

template <class T>
T* At(HeadlessGame& game, const char* path) {
  GameObject* go = game.Find(path);
  return go ? go->GetComponent<T>() : nullptr;
}

std::unique_ptr<HeadlessGame> OpenMachine(const char* scene, float coins) {
  CSGameData data;
  data.coins = coins;
  EXPECT_TRUE(CSSaveFile(SavePath()).Save(data));
  auto game = HeadlessGame::Open(scene);
  game->Step();
  return game;
}

// Experience just short of the next level: the next paid spin levels up.
void NearALevel(HeadlessGame& game) {
  auto* xp = At<CSExperiencePanel>(game, "Canvas/TopPanel/Experience");
  ASSERT_NE(xp, nullptr);
  xp->xp(xp->max() - 1);
}

TEST(ModalQueue, ALevelUpDuringAutospinHoldsTheSpinsUntilItIsCollected) {
  auto game = OpenMachine("SevenSlots", 1000000);
  ASSERT_NO_FATAL_FAILURE(NearALevel(*game));
  auto* reels = At<CSReels>(*game, "Canvas/ReelsFrame/Reels");
  auto* level = At<CSLevelUpAlert>(*game, "Canvas/LevelUpAlert");
  ASSERT_TRUE(reels && level);
  reels->SetAutoSpin(true);
  ASSERT_TRUE(game->RunUntil([&] { return level->active(); }, 5));
  // The spin under way ends; no other starts while the alert is up.
  game->RunFor(4);
  const float balance = CSGameSettings::instance->coins();
  bool turned = false;
  for (int i = 0; i < 600; ++i, game->Step()) turned = turned || !reels->enable();
  EXPECT_FALSE(turned) << "no spin under the alert";
  EXPECT_EQ(CSGameSettings::instance->coins(), balance);
  EXPECT_TRUE(reels->autoSpin()) << "paused, not stopped";
  EXPECT_FALSE(game->Tap(kBuy) && At<CSGameStore>(*game, "Canvas/Store")->active())
      << "the bar beneath takes no tap";

  level->OnCollect();
  EXPECT_TRUE(game->RunUntil([&] { return !reels->enable(); }, 3)) << "autospin goes on after";
}

TEST(ModalQueue, ABonusAlertWaitsBehindTheLevelUpAlertOnScreen) {
  auto game = OpenMachine("Zombieland", 1000000);
  auto* level = At<CSLevelUpAlert>(*game, "Canvas/LevelUpAlert");
  auto* start = At<CSZLBGStartAlert>(*game, "Canvas/StartAlert");
  ASSERT_TRUE(level && start);
  level->Appear(5, nullptr);
  start->graveCount = 3;
  start->Appear(nullptr);
  game->RunFor(2);
  EXPECT_TRUE(level->active());
  EXPECT_FALSE(start->active()) << "one board at a time";
  EXPECT_EQ(ModalQueue::Current().waiting(), 1u);

  level->OnCollect();
  game->RunFor(0.5);
  EXPECT_FALSE(level->active());
  EXPECT_TRUE(start->active()) << "its turn once the level-up has gone";
}

TEST(ModalQueue, TapsWhileTheGravesSlideInOpenNoStoreBeneathThem) {
  auto game = OpenMachine("Zombieland", 1000000);
  auto* start = At<CSZLBGStartAlert>(*game, "Canvas/StartAlert");
  auto* graves = At<CSZLBonusGame>(*game, "Canvas/GravesAnchor/Graves/Board");
  auto* store = At<CSGameStore>(*game, "Canvas/Store");
  ASSERT_TRUE(start && graves && store);
  start->graveCount = 3;
  start->Appear(nullptr);
  game->RunFor(1.6);
  start->OnCollect();
  // Two quick taps on the store's button, and on Spin, while the board slides in.
  for (int i = 0; i < 2; ++i) {
    game->Tap(kBuy);
    game->Tap(kSpin);
  }
  EXPECT_FALSE(store->active()) << "nothing beneath the board takes a tap";
  game->RunFor(1.5);
  EXPECT_TRUE(graves->enable()) << "the graves take their picks";
  EXPECT_FALSE(store->active());
  EXPECT_EQ(ModalQueue::Current().top(), graves->gameObject());
}

// A restart that pays an interrupted game (its notice) and offers a level reward
// again: both are answered, one after the other, and the machine plays on.
TEST(ModalQueue, ARestartWithANoticeAndALevelRewardShowsThemInTurn) {
  {
    auto game = OpenMachine("SevenSlots", 50000);
    auto& journal = CSGameSettings::instance->journal;
    // A spin that won 1,200, not yet credited, and a level reached, not yet collected.
    ASSERT_TRUE(journal.BetTaken({"classic_seven", 100, 7, false, {}}));
    ASSERT_TRUE(journal.ResultDecided(1200));
    ASSERT_TRUE(journal.LevelRewardOwed(4, CSLevelUpAlert::RewardFor(4)));
    CSGameSettings::instance->JournalChanged();
    CSGameSettings::instance->FlushJournal();
    // Killed here: the files as they stand, not what leaving would write.
    std::filesystem::copy_file(SavePath(), SavePath() + ".kill",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(CSGameSettings::instance->JournalPath(),
                               SavePath() + ".journal.kill",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::rename(SavePath() + ".kill", SavePath());
  std::filesystem::rename(SavePath() + ".journal.kill", SavePath() + ".journal");

  auto game = HeadlessGame::Open("SevenSlots");
  game->RunFor(2);
  auto* notice = At<CSAppear>(*game, "Notices/MessageBox");
  auto* level = At<CSLevelUpAlert>(*game, "Canvas/LevelUpAlert");
  ASSERT_TRUE(notice && level);
  ASSERT_TRUE(notice->active()) << "the notice tells what the restart paid";
  ASSERT_TRUE(game->Tap("Notices/MessageBox/Board/OK")) << "its OK takes the tap";
  game->RunFor(1.5);
  EXPECT_FALSE(notice->active());
  ASSERT_TRUE(level->active()) << "then the level reward is offered";
  ASSERT_TRUE(game->Tap("Canvas/LevelUpAlert/Board/Panel/Layout/Collect"));
  game->RunFor(1.5);
  EXPECT_FALSE(level->active());
  EXPECT_TRUE(ModalQueue::Current().Idle());
  auto* reels = At<CSReels>(*game, "Canvas/ReelsFrame/Reels");
  ASSERT_TRUE(game->Tap(kSpin));
  EXPECT_FALSE(reels->enable()) << "the machine plays on";
}

}  // namespace
}  // namespace slots
