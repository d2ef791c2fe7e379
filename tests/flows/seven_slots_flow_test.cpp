// The SevenSlots screen end to end, through the headless driver on the real scene.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessGame.h"
#include "engine/CSMachineData.h"

namespace slots {
namespace {

// The paths that tests and scripts tap, as the scene file documents them.
TEST(SevenSlotsFlow, TheScreenHasItsDocumentedObjects) {
  auto game = HeadlessGame::Open("SevenSlots");
  game->Step();
  for (const char* path :
       {"Canvas/Background", "Canvas/PagedView/Content/Game", "Canvas/PagedView/Content/FreeGame",
        "Canvas/ReelsFrame/Reels/Line", "Canvas/TopPanel/Lobby", "Canvas/TopPanel/Coins/Text",
        "Canvas/TopPanel/BuyCoins", "Canvas/TopPanel/Experience/Level", "Canvas/TopPanel/Info",
        "Canvas/BottomPanel/Win/Text", "Canvas/BottomPanel/BetMinus", "Canvas/BottomPanel/BetPlus",
        "Canvas/BottomPanel/BetMax", "Canvas/BottomPanel/TotalBet/Text", "Canvas/BottomPanel/Spin",
        "Canvas/Paytable/Board"})
    EXPECT_NE(game->Find(path), nullptr) << path;

  // The paytable is built from the shipped design data: a cell per paying kind and
  // a small grid per line.
  const CSMachineLoad load = CSMachineData::LoadMachine("classic_seven");
  ASSERT_TRUE(load) << load.error;
  GameObject* pays = game->Find("Canvas/Paytable/Board/Pages/Content/Pays");
  GameObject* lines = game->Find("Canvas/Paytable/Board/Pages/Content/Lines");
  ASSERT_NE(pays, nullptr);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->childCount(), load.data->lines.size());
  EXPECT_NE(pays->Find("Symbol_3/Pay 5"), nullptr);
}

TEST(SevenSlotsFlow, ThePlaceholderLobbyLeadsBack) {
  auto game = HeadlessGame::Open("GameLobby");
  game->Step();
  ASSERT_TRUE(game->Tap("Canvas/Board/SevenSlots"));
  game->Step();
  EXPECT_EQ(game->world().activeScene(), "SevenSlots");
}

}  // namespace
}  // namespace slots
