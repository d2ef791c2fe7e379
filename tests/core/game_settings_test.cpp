/*
 * Runs the settings service against a real file in the test data folder and checks what it loads,
 * when it writes and how it counts days and frequencies. A test starts the service in a headless
 * world, changes it through its setters or the coin helper, then compares memory with the record
 * read back from disk. Restarting replaces the world but leaves the file, so whatever survives
 * must have been saved. Each test begins with no settings files, since they would otherwise share
 * one path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Coins.h"
#include "HeadlessGame.h"
#include "core/CSGameSettings.h"
#include "core/CSTimer.h"
#include "platform/Application.h"
#include "platform/Audio.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

class GameSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The prefix also catches the ".bak" copy; left behind, it could be loaded in place of a new
    // record.
    for (const auto& e : fs::directory_iterator(Application::persistentDataPath()))
      if (e.path().filename().string().starts_with("settings.dat")) fs::remove_all(e.path());
    game = std::make_unique<HeadlessGame>();
  }
  void TearDown() override { game.reset(); }

  CSGameSettings* Start() {
    auto* s = GameObject::Create("Settings")->AddComponent<CSGameSettings>();
    // The record is already loaded or created when AddComponent returns, so these values affect
    // only later EnableGamble and EnableDouble calls.
    s->gambleFrequency = 4;
    s->doubleFrequency = 3;
    return s;
  }
  std::string Path() const {
    return (fs::path(Application::persistentDataPath()) / "settings.dat").string();
  }
  // Reads the file afresh each time, so it shows only what was saved, not what the service holds
  // in memory.
  CSGameData OnDisk() const { return CSSaveFile::Read(Path()); }
  // Restarts the game on the same device: a new world that loads the file.
  CSGameSettings* Restart() {
    // Without this reset the new world would be built while the old one still exists, as
    // assignment destroys the old one last. Pointers from the earlier Start belong to the old
    // world, so callers take the returned one.
    game.reset();
    game = std::make_unique<HeadlessGame>();
    return Start();
  }

  std::unique_ptr<HeadlessGame> game;
};

TEST_F(GameSettings, FirstLaunchWritesANewRecordAtOnce) {
  CSGameSettings* s = Start();
  ASSERT_EQ(CSGameSettings::instance, s);
  EXPECT_EQ(s->FilePath(), Path());
  CSGameData expected;  // made now, on the pinned clock
  expected.playcount = 0;
  EXPECT_EQ(OnDisk(), expected);
  EXPECT_EQ(s->playcount(), 1u) << "counted in memory, saved with the next change";
  EXPECT_EQ(s->coins(), 0);
  EXPECT_TRUE(s->AvalibleDailyReward());
  EXPECT_EQ(s->RewardDay(7), 0);
}

// The run count reaches disk only with another save: the first run stores 1 through its changes,
// the second shows 2 but saves nothing, so the third shows 2 again. Balance(1) then stores that 2,
// and the next run shows 3.
TEST_F(GameSettings, LaterRunsUseTheStoredRecordAndApplyItsVolume) {
  CSGameSettings* s = Start();
  Balance(1500);
  s->volume(0.4f);
  s = Restart();
  EXPECT_EQ(s->coins(), 1500);
  EXPECT_EQ(s->playcount(), 2u);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
  s = Restart();
  EXPECT_EQ(s->playcount(), 2u) << "the second run saved nothing";
  Balance(1);
  s = Restart();
  EXPECT_EQ(s->playcount(), 3u);
}

TEST_F(GameSettings, ASecondCopyDestroysItself) {
  CSGameSettings* first = Start();
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<CSGameSettings>();
  EXPECT_EQ(CSGameSettings::instance, first);
  // The whole object goes, not just its component, so `other` must not be used from here on.
  EXPECT_EQ(game->Find("Other"), nullptr);
}

TEST_F(GameSettings, DailyRewardFollowsWholeDaysSinceInstall) {
  CSGameSettings* s = Start();
  s->DailyRewardCollected();
  EXPECT_FALSE(s->AvalibleDailyReward()) << "collected twice on the install day";
  EXPECT_EQ(OnDisk().installDays, 0);
  // Still day 0 after 23 hours; the next hour completes 24 and opens day 1.
  game->AdvanceClock(TimeSpan::FromHours(23));
  EXPECT_FALSE(s->AvalibleDailyReward());
  game->AdvanceClock(TimeSpan::FromHours(1));
  EXPECT_TRUE(s->AvalibleDailyReward());
  // One day plus seven makes 8, and the reward day is the remainder: 8 % 7 = 1, 8 % 3 = 2.
  game->AdvanceClock(TimeSpan::FromDays(7));
  EXPECT_EQ(s->RewardDay(7), 1) << "8 full days";
  EXPECT_EQ(s->RewardDay(3), 2);
  EXPECT_EQ(s->RewardDay(0), 0);
  EXPECT_TRUE(Debug::Contains("RewardDay needs at least one day entry, got 0"));
}

// A count of 0 qualifies, then each multiple of the frequency: 0 and 3 for doubling every 3, 0 and
// 8 for gambling every 4, but not 1 or 2.
TEST_F(GameSettings, FrequenciesCountFromZero) {
  CSGameSettings* s = Start();
  EXPECT_TRUE(s->EnableDouble());
  EXPECT_TRUE(Debug::Contains("rewardAlertCount 0"));
  EXPECT_TRUE(Debug::Contains("EnableDouble True"));
  s->rewardAlertCount(1);
  Debug::ClearCaptured();
  EXPECT_FALSE(s->EnableDouble());
  EXPECT_TRUE(Debug::Contains("EnableDouble False"));
  s->rewardAlertCount(3);
  EXPECT_TRUE(s->EnableDouble());
  EXPECT_TRUE(s->EnableGamble());
  s->winCount(2);
  EXPECT_FALSE(s->EnableGamble());
  s->winCount(8);
  EXPECT_TRUE(s->EnableGamble());
  // Zero has no multiples, so the answer is false with a logged message.
  s->gambleFrequency = 0;
  EXPECT_FALSE(s->EnableGamble());
  EXPECT_TRUE(Debug::Contains("gambleFrequency must be greater than 0"));
}

// Which writes reach the file: the file is removed, the property written, and
// the file's presence tells.
TEST_F(GameSettings, SettersSaveAsTheirRuleSays) {
  CSGameSettings* s = Start();
  struct Case {
    const char* name;
    std::function<void(CSGameSettings*)> write;
    bool saves;
  };
  // Order matters, as the cases share one service: each "unchanged" row relies on the value left
  // by the rows before it. Coins, xp and level save even when the value stays the same.
  const Case cases[] = {
      {"music unchanged", [](auto* s) { s->music(true); }, false},
      {"music changed", [](auto* s) { s->music(false); }, true},
      {"sound unchanged", [](auto* s) { s->sound(true); }, false},
      {"ads changed", [](auto* s) { s->ads(false); }, true},
      {"highscore lower", [](auto* s) { s->highscore(-1); }, false},
      {"highscore higher", [](auto* s) { s->highscore(10); }, true},
      {"playcount unchanged", [](auto* s) { s->playcount(s->playcount()); }, false},
      {"theme unchanged", [](auto* s) { s->selectedTheme(""); }, false},
      {"theme changed", [](auto* s) { s->selectedTheme("LuckyFarm"); }, true},
      {"no coins paid", [](auto* s) { s->ledger.Apply(s->ledger.Fresh(CSCoinReason::Reward, 0)); },
       true},
      {"xp unchanged", [](auto* s) { s->xp(s->xp()); }, true},
      {"level unchanged", [](auto* s) { s->level(s->level()); }, true},
      {"bet step", [](auto* s) { s->luckyFarmBetStep(3); }, true},
      {"timer not stored removed", [](auto* s) { s->RemoveTimer("present"); }, false},
      {"no timer added", [](auto* s) { s->AddTimer(nullptr); }, false},
      {"no timer removed", [](auto* s) { s->RemoveTimer(static_cast<const CSTimer*>(nullptr)); },
       false},
  };
  for (const Case& c : cases) {
    fs::remove(Path());
    c.write(s);
    EXPECT_EQ(fs::exists(Path()), c.saves) << c.name;
  }
  // The last cases write nothing, so the file is absent here; an explicit Save puts back
  // everything the earlier cases set.
  s->Save();
  EXPECT_EQ(OnDisk().luckyFarmBetStep, 3);
  EXPECT_EQ(OnDisk().highscore, 10);
  EXPECT_EQ(OnDisk().selectedTheme, "LuckyFarm");
}

TEST_F(GameSettings, ADamagedFileFallsBackToTheBackupThenToANewRecord) {
  CSGameSettings* s = Start();
  // Two saves are needed: the second moves the 100 record into the backup and leaves 200 in the
  // main file.
  Balance(100);
  Balance(200);
  std::ofstream(Path(), std::ios::trunc) << "garbage";
  s = Restart();
  EXPECT_EQ(s->coins(), 100) << "the backup holds the save before the last";
  std::ofstream(Path(), std::ios::trunc) << "garbage";
  std::ofstream(Path() + ".bak", std::ios::trunc) << "garbage";
  s = Restart();
  EXPECT_EQ(s->coins(), 0);
  EXPECT_TRUE(Debug::Contains("starting a new record"));
  EXPECT_EQ(OnDisk().coins, 0) << "the new record is written at once";
}

}  // namespace
}  // namespace slots
