// Lucky Sevens, the test programs' fourth machine (lucky_sevens/LuckySevens.cpp): its
// catalog row alone brings it to the par sheet, the simulator, the lobby and a screen.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "MachineFlow.h"
#include "lobby/CSGameBack.h"
#include "machines/MachineCatalog.h"
#include "machines/lucky_farm/CSLFLoading.h"
#include "machines/math/ParSheet.h"
#include "machines/zombieland/CSZLFreeGamePanel.h"
#include "panels/CSFreeGamePanel.h"
#include "platform/Application.h"

namespace slots {
namespace {

// Follows Lucky Sevens from its catalog row to the places that use it. The par sheet and simulator
// run as separate programs through Command, and their printed output is checked; the lobby,
// loading screen and machine screen run in a headless game. The expected figures come from the
// machine's own prize rule, while its reels must give the same base return as Classic Seven's.
struct Output {
  // Stays -1 when the command could not be started; a real exit status is never negative.
  int status = -1;
  std::string out;
};

// The command's standard output (its errors too) and exit status.
Output Command(const std::string& command) {
  Output run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  // Reads until the pipe closes, before pclose waits for the command, so long output cannot leave
  // it blocked on a full pipe.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

nlohmann::json ParSheet(const std::string& machine) {
  const Output run = Command(std::string(SLOTS_PAR_BINARY) + " --json " + machine);
  EXPECT_EQ(run.status, 0) << run.out;
  // With exceptions off, bad JSON comes back as a discarded value, which callers must check before
  // indexing. Error output is mixed in, so a stray message there also spoils the parse.
  return nlohmann::json::parse(run.out, nullptr, false);
}

TEST(LuckySevens, TheParSheetTakesItsOwnBonusOverClassicSevensReels) {
  const nlohmann::json lucky = ParSheet("lucky_sevens");
  const nlohmann::json classic = ParSheet("classic_seven");
  ASSERT_FALSE(lucky.is_discarded());
  ASSERT_FALSE(classic.is_discarded());
  EXPECT_EQ(lucky["machine"], "lucky_sevens");
  const auto& l = lucky["steps"][0];
  const auto& c = classic["steps"][0];
  EXPECT_DOUBLE_EQ(l["baseReturn"].get<double>(), c["baseReturn"].get<double>())
      << "the same reels and lines";
  EXPECT_EQ(l["scatterReturn"].get<double>(), 0) << "its bonus pays no coins";
  EXPECT_GT(l["freeSpinReturn"].get<double>(), c["freeSpinReturn"].get<double>())
      << "more free spins than Classic Seven's";
  // The bonus changes what scatters pay, not how often the shared reels show them.
  EXPECT_EQ(lucky["bonusFrequency"], classic["bonusFrequency"]);

  // The tool's figure is the one its catalog rule gives in-process.
  const CSMachineLoad load = MachineCatalog::Load("lucky_sevens");
  ASSERT_TRUE(load) << load.error();
  // Lucky Sevens' rule ignores the flag, so both arguments give the same prizes here.
  const math::ParResult par =
      math::ComputeParSheet(*load, *BonusRuleFor(*load), *BonusRuleFor(*load, true));
  ASSERT_TRUE(par) << par.error();
  EXPECT_NEAR(l["totalReturn"].get<double>(), par->steps.front().totalReturn, 1e-12);
}

TEST(LuckySevens, TheSimulatorPlaysItsRoundsInsideTheParSheetsIntervals) {
  // The seed is fixed because a random sample can fall outside an interval by chance.
  const Output run = Command(std::string(SLOTS_SIM_BINARY) +
                             " --machine lucky_sevens --spins 1000000 --threads 4 --seed 1");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("lucky_sevens, bet step 1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("all agree"), std::string::npos) << run.out;
  const size_t total = run.out.find("total return");
  ASSERT_NE(total, std::string::npos);
  // Cuts out the one line, so that "inside" on another figure's line cannot satisfy the check.
  const std::string line = run.out.substr(total, run.out.find('\n', total) - total);
  EXPECT_NE(line.find("inside"), std::string::npos) << line;
}

TEST(LuckySevens, TheLobbyShowsItsTileAfterTheShippedOnes) {
  auto game = HeadlessGame::Open("GameLobby");
  game->Step();
  GameObject* themes = game->Find("Canvas/Themes");
  ASSERT_NE(themes, nullptr);
  const auto& machines = MachineCatalog::All();
  ASSERT_EQ(machines.back().name, "lucky_sevens");
  // Starts far to the left so that the first tile passes; after the loop it holds the last
  // machine's position.
  float x = -1e9f;
  for (const MachineRow& row : machines) {
    GameObject* tile = game->Find("Canvas/Themes/" + row.scene);
    ASSERT_NE(tile, nullptr) << row.scene;
    EXPECT_GT(tile->transform().localPosition().x, x) << "side by side, in the catalog's order";
    x = tile->transform().localPosition().x;
    // A tile leads to the loading scene, which then opens the machine's screen.
    EXPECT_EQ(tile->GetComponent<CSGameBack>()->data.sceneName, row.loadingScene);
  }
  GameObject* soon = game->Find("Canvas/Themes/ComingSoon");
  ASSERT_NE(soon, nullptr);
  EXPECT_GT(soon->transform().localPosition().x, x) << "the coming-soon tile last";
}

// The loading state is static and outlives a game, so it is put back to In after each test, before
// the base class tears down.
class LuckySevensFlow : public MachineFlow {
 protected:
  void TearDown() override {
    CSLFLoading::state = CSLoadingState::In;
    MachineFlow::TearDown();
  }
};

TEST_F(LuckySevensFlow, ItsLoadingScreenOpensItsScreen) {
  CSLFLoading::state = CSLoadingState::In;
  game = HeadlessGame::Open("LuckySevensLoading");
  EXPECT_TRUE(game->RunUntil([&] { return game->world().activeScene() == "LuckySevens"; }, 3));
  // The scene's name alone would not show that its builder had put the reels in place.
  EXPECT_NE(game->Find("Canvas/ReelsFrame/Reels"), nullptr);
}

TEST_F(LuckySevensFlow, ThreeScattersPlayItsEightFreeSpinsAtX2) {
  CSGameData data;
  data.coins = 10000;
  OpenScene("LuckySevens", data);
  auto* panel = Get<CSZLFreeGamePanel>("Canvas/PagedView/Content/FreeGame");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(bottom->totalBet(), 100) << "no saved step: the first";
  // Three scatters on a grid otherwise meant to win nothing: only the bet of 100 moves the bank,
  // from 10000 to 9900.
  SpinTo(WithScatters(grids::kNothing, 3));
  EXPECT_FLOAT_EQ(bank->bank(), 9900);
  // The reels controller starts the free spins 1.5 seconds after the bonus, so they must be waited
  // for. The panel is read as soon as they start, while it still shows the full prize of 8 at X2.
  ASSERT_TRUE(game->RunUntil([&] { return reels->freeGame(); }, 5));
  EXPECT_EQ(panel->multiplier(), 2);
  EXPECT_EQ(panel->freeSpins(), 8);
  // Allows 5 for each of the 8 spins, 40 in all.
  ASSERT_TRUE(game->RunUntil([&] { return !reels->freeGame(); }, 8 * 5.0));
  EXPECT_EQ(panel->freeSpins(), 0);
  // Not an exact figure, because the free spins may win; a bet charged without a win to cover it
  // would drop the bank below 9900.
  EXPECT_GE(bank->bank(), 9900) << "free spins take no bet";
}

}  // namespace
}  // namespace slots
