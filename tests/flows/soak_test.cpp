// 20,000 paid spins on Classic Seven, headless, with every alert collected: the
// process's memory stays flat, and the balance at the end is the balance at the
// start less the bets plus the wins and rewards that were paid (the sums printed).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "engine/CSReels.h"
#include "lobby/CSAlertRewardAnim.h"
#include "machines/classic_seven/CSCSBottomPanel.h"
#include "machines/classic_seven/CSCSReels.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/Application.h"

namespace slots {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSpins = 2000;  // the sanitizers' bookkeeping grows by itself: sums only
#else
constexpr int kSpins = 20000;
#endif

// Resident memory in KB.
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4;
}

TEST(Soak, TwentyThousandSpinsKeepMemoryFlatAndTheBalanceAddsUp) {
  // The disk is not what is soaked here: 50,000 saves with their flushes, links and
  // renames would make the run minutes long. A folder in memory when there is one.
  CSSaveFile::syncByDefault = false;
  const std::string dataDir = Application::persistentDataPath();
  std::string memory = "/dev/shm/slots-soak-XXXXXX";
  if (std::filesystem::is_directory("/dev/shm") && ::mkdtemp(memory.data()))
    ::setenv("SLOTS_DATA_DIR", memory.c_str(), 1);
  CSSaveFile(SavePath()).Delete();
  CSGameData start;
  start.coins = 1000000;
  ASSERT_TRUE(CSSaveFile(SavePath()).Save(start));
  auto game = HeadlessGame::Open("SevenSlots", 20261225);
  auto* reels = game->Find("Canvas/ReelsFrame/Reels")->GetComponent<CSCSReels>();
  auto* bottom = game->Find("Canvas/BottomPanel")->GetComponent<CSCSBottomPanel>();
  auto* bank = game->Find("Canvas/TopPanel/Coins")->GetComponent<CSBankCoinPanel>();
  ASSERT_TRUE(reels && bottom && bank);
  const char* const alerts[] = {"Canvas/WinAlert", "Canvas/LevelUpAlert", "Canvas/RewardAlert"};

  double bets = 0, wins = 0, rewards = 0;
  float balance = bank->bank();
  const double first = balance;
  long memoryAt1000 = 0;
  int spins = 0, frames = 0;
  // Every change of the balance is a bet, a credited win or a paid reward.
  bank->bankValueChanged.Add([&](CSBankCoinPanel& b) {
    const double change = static_cast<double>(b.bank()) - balance;
    balance = b.bank();
    if (change < 0) bets -= change;
  });
  while (spins < kSpins) {
    bool alert = false;
    for (const char* path : alerts) {
      auto* a = game->Find(path)->GetComponent<CSAlertRewardAnim>();
      if (!a->active()) continue;
      alert = true;
      if (frames % 10 == 0) {
        const float before = bank->bank();
        a->OnCollect();
        rewards += bank->bank() - before;
      }
    }
    if (!alert && reels->enable() && !reels->freeGame()) {
      const float pending = bottom->win();
      const float before = bank->bank();
      reels->Spin();
      if (!reels->enable()) {
        ++spins;
        wins += pending;
        (void)before;
      }
      if (spins == 1000) memoryAt1000 = ResidentKb();
    }
    game->Step(0.1);
    ++frames;
    Debug::ClearCaptured();
  }
  const long memoryAtEnd = ResidentKb();
  const double end = bank->bank();
  std::printf(
      "%d paid spins in %d frames: start %.0f, bets %.0f, wins %.0f, rewards %.0f; end %.0f "
      "(start - bets + wins + rewards = %.0f); resident memory %ld KB after 1,000 spins, %ld KB "
      "at the end\n",
      spins, frames, first, bets, wins, rewards, end, first - bets + wins + rewards, memoryAt1000,
      memoryAtEnd);
  EXPECT_NEAR(end, first - bets + wins + rewards, 1.0);
  EXPECT_GT(wins, 0);
  EXPECT_GT(rewards, 0);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(memoryAtEnd - memoryAt1000, 4096) << "memory grew over the run";
#endif
  CSSaveFile::syncByDefault = true;
  game.reset();
  ::setenv("SLOTS_DATA_DIR", dataDir.c_str(), 1);
  if (memory.find("XXXXXX") == std::string::npos) std::filesystem::remove_all(memory);
}

}  // namespace
}  // namespace slots
