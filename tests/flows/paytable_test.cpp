// The paytable of each machine: its words name the machine's own scatter, and its
// arrows go dark where they would do nothing.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessGame.h"
#include "core/CSUtilities.h"
#include "engine/CSMachineData.h"
#include "machines/MachineCatalog.h"
#include "panels/CSBottomPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PagedScrollView.h"

namespace slots {
namespace {

// Opens each machine's scene and compares the labels and arrows of its paytable with the machine
// itself. The first test reads the wild's text, then pages from the first page to the last. The
// second loads the machine's data through MachineCatalog, works out the expected coins on its own
// and compares them with the labels at several bet steps.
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
    // A search backwards from position 0 can match only at the start, so 0 means that the text
    // begins with these words.
    EXPECT_EQ(text.rfind("Stands in for every symbol but the ", 0), 0u) << text;
    auto* pages = game->Find(std::string(kBoard) + "/Pages")->GetComponent<PagedScrollView>();
    auto* prev = game->Find(std::string(kBoard) + "/Prev")->GetComponent<Button>();
    auto* next = game->Find(std::string(kBoard) + "/Next")->GetComponent<Button>();
    EXPECT_FALSE(prev->interactable()) << "on the first page";
    EXPECT_TRUE(next->interactable());
    // The count starts at 1 because the first page is already showing: 4 pages take 3 calls and
    // end on index 3.
    for (int i = 1; i < pages->pageCount(); ++i) pages->NextPage();
    game->RunFor(1);
    EXPECT_EQ(pages->currentPage(), pages->pageCount() - 1);
    EXPECT_FALSE(next->interactable()) << "on the last page";
    EXPECT_TRUE(prev->interactable());
  }
}

// Every pay reads in coins at the bet being played, and follows the bet as it
// changes: the pay in line bets times the whole line bet, as a win is counted.
TEST(Paytable, PaysShowInCoinsAtTheCurrentBetAndFollowIt) {
  const struct {
    const char* scene;
    const char* machine;
  } machines[] = {
      {"SevenSlots", "classic_seven"}, {"LuckyFarm", "lucky_farm"}, {"Zombieland", "zombieland"}};
  for (const auto& [scene, machine] : machines) {
    SCOPED_TRACE(scene);
    const CSMachineLoad load = MachineCatalog::Load(machine);
    // A failed load tests false and carries its error, so it is checked before being dereferenced.
    ASSERT_TRUE(load) << load.error();
    const CSMachineData& data = *load;
    const auto* kind = data.Find(CSSymbolType::Symbol_3);
    // A pay of zero would make the comparison below say nothing about the bet.
    ASSERT_TRUE(kind && kind->rule.Win(5) > 0);
    const auto lines = static_cast<int32_t>(data.lines.size());
    auto game = HeadlessGame::Open(scene);
    game->Step();
    auto* bottom = game->Find("Canvas/BottomPanel")->GetComponent<CSBottomPanel>();
    ASSERT_NE(bottom, nullptr);
    auto text = [&](const std::string& path) {
      return game->Find(std::string(kBoard) + "/Pages/Content/" + path)
          ->GetComponent<Label>()
          ->text();
    };
    // One step alone would pass with labels that never change.
    for (int32_t step : {1, 2, bottom->maxStep}) {
      SCOPED_TRACE("bet step " + std::to_string(step));
      // The argument is a difference, not a step: going from step 2 to step 5 passes 3.
      bottom->OnChangeMultipiler(step - bottom->currentStep());
      game->Step();
      // A total bet of 100 on 20 lines gives a line bet of 5, and a pay of 50 line bets then reads
      // as 250 coins. A bet smaller than the number of lines would divide to 0, which the next
      // check catches.
      const int32_t lineBet = bottom->totalBet() / lines;
      ASSERT_GT(lineBet, 0);
      EXPECT_EQ(text("Pays/Symbol_3/Pay 5"),
                CSUtilities::Currency(static_cast<double>(kind->rule.Win(5)) * lineBet, 0));
      EXPECT_NE(text("Pays/Note").find(CSUtilities::Currency(bottom->totalBet(), 0)),
                std::string::npos)
          << text("Pays/Note");
      // The sentence on five wilds is checked only where the machine has a wild with a pay of its
      // own.
      if (const auto* wild = data.Find(CSSymbolType::SymbolWild); wild && wild->rule.Win(5) > 0) {
        EXPECT_NE(
            text("Features/Wild/Text 2")
                .find("5 wilds pay " +
                      CSUtilities::Currency(static_cast<double>(wild->rule.Win(5)) * lineBet, 0)),
            std::string::npos)
            << text("Features/Wild/Text 2");
      }
    }
  }
}

}  // namespace
}  // namespace slots
