// The paytable of each machine: its words name the machine's own scatter, and its
// arrows go dark where they would do nothing.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessGame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PagedScrollView.h"

namespace slots {
namespace {

constexpr const char* kBoard = "Canvas/Paytable/Board";

TEST(Paytable, TheWildNamesThisMachinesScatterAndTheArrowsStopAtTheEnds) {
  const struct {
    const char* scene;
    const char* scatter;
  } machines[] = {{"SevenSlots", "star"}, {"LuckyFarm", "mill"}, {"Zombieland", "moon"}};
  for (const auto& [scene, scatter] : machines) {
    SCOPED_TRACE(scene);
    auto game = HeadlessGame::Open(scene);
    game->Step();
    GameObject* wild = game->Find(std::string(kBoard) + "/Pages/Content/Features/Wild/Text 1");
    ASSERT_NE(wild, nullptr);
    const std::string text = wild->GetComponent<Label>()->text();
    EXPECT_NE(text.find(scatter), std::string::npos) << text;
    EXPECT_EQ(text.rfind("Stands in for every symbol but the ", 0), 0u) << text;
    auto* pages = game->Find(std::string(kBoard) + "/Pages")->GetComponent<PagedScrollView>();
    auto* prev = game->Find(std::string(kBoard) + "/Prev")->GetComponent<Button>();
    auto* next = game->Find(std::string(kBoard) + "/Next")->GetComponent<Button>();
    EXPECT_FALSE(prev->interactable()) << "on the first page";
    EXPECT_TRUE(next->interactable());
    for (int i = 1; i < pages->pageCount(); ++i) pages->NextPage();
    game->RunFor(1);
    EXPECT_EQ(pages->currentPage(), pages->pageCount() - 1);
    EXPECT_FALSE(next->interactable()) << "on the last page";
    EXPECT_TRUE(prev->interactable());
  }
}

}  // namespace
}  // namespace slots
