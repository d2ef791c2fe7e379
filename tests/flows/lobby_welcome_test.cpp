// The first launch in the lobby: the welcome bonus is offered until it is paid,
// once, and the coins reach the save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "flows/NoSignInOffer.h"
#include "lobby/CSAlertWellcome.h"
#include "panels/CSBankCoinPanel.h"

namespace slots {
namespace {

constexpr const char* kAlert = "Canvas/WelcomeAlert";
constexpr const char* kCollect = "Canvas/WelcomeAlert/Board/Panel/Layout/Collect";

class LobbyWelcome : public ::testing::Test {
 protected:
  void SetUp() override { CSSaveFile(SavePath()).Delete(); }
  void Launch() {
    game.reset();
    game = HeadlessGame::Open("GameLobby");
    WithoutSignInOffer();
    game->RunFor(2.0);  // the alert unrolls and counts its amount up
  }
  bool AlertOpen() { return game->Find(kAlert)->GetComponent<CSAlertWellcome>()->active(); }
  std::unique_ptr<HeadlessGame> game;
};

TEST_F(LobbyWelcome, FirstLaunchPaysTheSceneAmountOnceAndNeverOffersItAgain) {
  Launch();
  ASSERT_TRUE(AlertOpen());
  EXPECT_FALSE(game->Find("Canvas/WelcomeAlert/Board/Panel/Layout/Double")->activeSelf())
      << "no double without the advertising switch in the save";
  ASSERT_TRUE(game->Tap(kCollect));
  game->Tap(kCollect);  // a second tap while it closes pays nothing more
  game->RunFor(1.5);
  EXPECT_FALSE(AlertOpen());
  EXPECT_EQ(Saved().coins, 20000.0f);
  EXPECT_EQ(Saved().firstLunch, 1);

  Launch();
  EXPECT_FALSE(AlertOpen());
  EXPECT_EQ(game->Find("Canvas/TopPanel/Coins")->GetComponent<CSBankCoinPanel>()->bank(), 20000.0f);
}

TEST_F(LobbyWelcome, LeavingBeforeCollectingOffersTheBonusAgain) {
  Launch();
  ASSERT_TRUE(AlertOpen());
  Launch();  // the player quit with the alert open
  EXPECT_TRUE(AlertOpen());
  EXPECT_EQ(Saved().coins, 0.0f);
  EXPECT_EQ(Saved().firstLunch, 0);
}

}  // namespace
}  // namespace slots
