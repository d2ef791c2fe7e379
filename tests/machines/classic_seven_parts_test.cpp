// Classic Seven's own parts and the pieces every machine shares, each on a small
// scene of its own: the multiplier free-game panels, the bonus
// board, the progress bar, the loading screens, the glint and the free-game picture.
#include <gtest/gtest.h>

#include <cmath>

#include "HeadlessGame.h"
#include "core/CSLoadingState.h"
#include "machines/classic_seven/CSCSBlock.h"
#include "machines/classic_seven/CSCSFreeGameInterface.h"
#include "machines/classic_seven/CSCSFreeGamePanel.h"
#include "machines/classic_seven/CSCSLoading.h"
#include "machines/lucky_farm/CSLFBGAlertBoard.h"
#include "machines/lucky_farm/CSLFProgressBar.h"
#include "machines/zombieland/CSZLLoading.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"

namespace slots {
namespace {

// A panel with all its labels.
struct PanelScene {
  // The raw pointers below refer to objects that the constructor builds inside this game's world,
  // so use them only while the scene lives.
  HeadlessGame game;
  CSCSFreeGamePanel* panel = nullptr;
  GameObject* multiplierObject = nullptr;
  RichLabel* multiplierLabel = nullptr;
  Label* totalBetLabel = nullptr;
  Label* winLabel = nullptr;

  PanelScene() {
    game.world().Build([&] {
      GameObject* go = GameObject::Create("FreeGame");
      multiplierObject = GameObject::Create("Multiplier", go);
      multiplierLabel = multiplierObject->AddComponent<RichLabel>();
      totalBetLabel = GameObject::Create("TotalBet", go)->AddComponent<Label>();
      winLabel = GameObject::Create("Win", go)->AddComponent<Label>();
      panel = go->AddComponent<CSCSFreeGamePanel>();
      panel->multiplierObject = Ref<GameObject>(multiplierObject);
      panel->multiplierLabel = Ref<RichLabel>(multiplierLabel);
      panel->totalBetLabel = Ref<Label>(totalBetLabel);
      panel->winLabel = Ref<Label>(winLabel);
    });
  }
};

// SetWin adds win times multiplier to what the panel already holds, and a multiplier of 0 counts
// as 1 although the label still reads X0. With 3 and a win of 40 the total goes from 100 to 220;
// with 4 and 12.5 it goes to 150.
TEST(MultiplierFreeGamePanel, EachWinCountsTimesTheMultiplier) {
  struct Case {
    int32_t multiplier;
    float win, adds;
    const char* label;
  };
  for (const Case& c : {Case{0, 40, 40, "X0"}, Case{1, 40, 40, "X1"}, Case{3, 40, 120, "X3"},
                        Case{4, 12.5f, 50, "X4"}}) {
    // A new scene for each case, so that no total or label carries over from the one before.
    PanelScene s;
    s.panel->multiplier(c.multiplier);
    // Starting from 100 instead of 0 tells adding a win apart from replacing the total.
    s.panel->win(100);
    s.panel->SetWin(c.win);
    EXPECT_FLOAT_EQ(s.panel->win(), 100 + c.adds) << c.multiplier;
    EXPECT_EQ(s.multiplierLabel->text(), c.label);
  }
}

TEST(MultiplierFreeGamePanel, TotalBetAndTheMultiplierSwitch) {
  PanelScene s;
  // A text the panel would not write itself, so a skipped update can be told from a label
  // rewritten with 0.
  s.totalBetLabel->text("unchanged");
  s.panel->totalBet(0);  // the value it starts with: nothing shown
  EXPECT_EQ(s.totalBetLabel->text(), "unchanged");
  s.panel->totalBet(2500);
  EXPECT_EQ(s.totalBetLabel->text(), "2500");
  EXPECT_EQ(s.panel->totalBet(), 2500);

  s.panel->muliplierEnable(false);
  EXPECT_FALSE(s.multiplierObject->activeSelf());
  s.panel->muliplierEnable(true);
  EXPECT_TRUE(s.multiplierObject->activeSelf());
}

// All three parts are filled first and emptied afterwards, so the second half proves that a part
// is hidden again and not merely that it was never shown.
TEST(BonusWinBoard, PartsShowOnlyWhileTheyHoldSomething) {
  HeadlessGame game;
  CSLFBGAlertBoard* board = nullptr;
  GameObject *mult = nullptr, *spins = nullptr, *wild = nullptr;
  RichLabel *multText = nullptr, *spinsText = nullptr;
  game.world().Build([&] {
    GameObject* go = GameObject::Create("Board");
    mult = GameObject::Create("Multiplier", go);
    multText = mult->AddComponent<RichLabel>();
    spins = GameObject::Create("FreeSpins", go);
    spinsText = spins->AddComponent<RichLabel>();
    wild = GameObject::Create("ExpandWild", go);
    board = go->AddComponent<CSLFBGAlertBoard>();
    board->multiplierObject = Ref<GameObject>(mult);
    board->multiplierLabel = Ref<RichLabel>(multText);
    board->freeSpinsObject = Ref<GameObject>(spins);
    board->freeSpinsLabel = Ref<RichLabel>(spinsText);
    board->expandWildObject = Ref<GameObject>(wild);
  });
  board->multiplier(4);
  board->freeSpins(16);
  board->expandWild(true);
  EXPECT_TRUE(mult->activeSelf() && spins->activeSelf() && wild->activeSelf());
  EXPECT_EQ(multText->text(), "X4");
  EXPECT_EQ(spinsText->text(), "16");
  // Zero is how the two numeric parts say they hold nothing: it hides the object, and the
  // multiplier's getter still reports 0.
  board->multiplier(0);
  board->freeSpins(0);
  board->expandWild(false);
  EXPECT_FALSE(mult->activeSelf() || spins->activeSelf() || wild->activeSelf());
  EXPECT_EQ(board->multiplier(), 0);
}

// The fill moves sideways instead of being scaled: x is (value - 1) times its width. With a width
// of 400, 0.425 gives -0.575 * 400 = -230, and a full bar rests at 0. Values outside 0 to 1 are
// clamped, and NaN is stored as 0.
TEST(ProgressBar, FillSlidesInAndTheLabelReadsThePercentage) {
  HeadlessGame game;
  CSLFProgressBar* bar = nullptr;
  GameObject* fill = nullptr;
  Label* text = nullptr;
  game.world().Build([&] {
    GameObject* go = GameObject::Create("Progress");
    fill = GameObject::Create("Bar", go);
    // The x positions expected below all follow from this width of 400.
    fill->transform().size({400, 40});
    text = GameObject::Create("Text", go)->AddComponent<Label>();
    bar = go->AddComponent<CSLFProgressBar>();
    bar->bar = Ref<GameObject>(fill);
    bar->text = Ref<Label>(text);
  });
  struct Case {
    float value, stored, x;
    const char* label;
  };
  // One bar goes through all the cases in order, so each must also undo the last: NaN comes
  // straight after a full bar and has to bring it back to empty.
  for (const Case& c :
       {Case{0, 0, -400, "0.0%"}, Case{0.425f, 0.425f, -230, "42.5%"}, Case{1, 1, 0, "100.0%"},
        Case{-0.5f, 0, -400, "0.0%"}, Case{7, 1, 0, "100.0%"}, Case{NAN, 0, -400, "0.0%"}}) {
    bar->value(c.value);
    EXPECT_FLOAT_EQ(bar->value(), c.stored) << c.value;
    EXPECT_NEAR(fill->transform().localPosition().x, c.x, 1e-3) << c.value;
    EXPECT_EQ(text->text(), c.label) << c.value;
  }
}

// The loading scene of the real game, in either direction.
class LoadingScreen : public ::testing::Test {
 protected:
  // The direction is static and outlives a test, so it is put back to In; otherwise a test that
  // ends with Out would change what the next one loads.
  void TearDown() override { CSLFLoading::state = CSLoadingState::In; }
};

TEST_F(LoadingScreen, TheDirectionPicksTheScene) {
  // One value for the whole game: the loading screen's and the top bar's.
  EXPECT_EQ(&CSLFLoading::state, &CSLoadingDirection::state);
  struct Case {
    CSLoadingState state;
    const char* scene;
  };
  for (const Case& c :
       {Case{CSLoadingState::In, "SevenSlots"}, Case{CSLoadingState::Out, "GameLobby"}}) {
    // Set before the scene opens; it is the only thing that differs between the two runs.
    CSLFLoading::state = c.state;
    auto game = HeadlessGame::Open("SevenSlotsLoading");
    auto* bar = game->Find("Canvas/Progress")->GetComponent<CSLFProgressBar>();
    ASSERT_NE(bar, nullptr);
    game->RunFor(0.95);  // the second before the load
    EXPECT_EQ(bar->value(), 0);
    // This is 1.45 seconds after opening. The bounds on the bar are wide, so the test does not
    // depend on the exact curve of the fill.
    game->RunFor(0.5);  // half way through the fill
    EXPECT_GT(bar->value(), 0.3f);
    EXPECT_LT(bar->value(), 0.8f);
    EXPECT_EQ(game->world().activeScene(), "SevenSlotsLoading");  // held until full
    EXPECT_TRUE(game->RunUntil([&] { return game->world().activeScene() == c.scene; }, 1))
        << c.scene;
  }
}

// Loading screens for scenes the game does not have yet stay put with a full bar.
TEST_F(LoadingScreen, AMissingSceneLeavesTheScreenAsItIs) {
  HeadlessGame game;
  CSLFLoading* farm = nullptr;
  CSZLLoading* zombies = nullptr;
  CSLFProgressBar* bar = nullptr;
  game.world().Build([&] {
    GameObject* go = GameObject::Create("Loading");
    bar = go->AddComponent<CSLFProgressBar>();
    farm = go->AddComponent<CSLFLoading>();
    farm->progressBar = Ref<CSLFProgressBar>(bar);
    farm->machineScene = "LuckyFarm";
    // This screen gets no progress bar, and must reach the same log line without one.
    zombies = GameObject::Create("Zombies")->AddComponent<CSZLLoading>();
    zombies->machineScene = "Zombieland";
  });
  // Long enough for the first second's wait and the whole fill to pass, so the load has been tried
  // by the time the checks run.
  game.RunFor(2.5);
  EXPECT_FLOAT_EQ(bar->value(), 1);
  EXPECT_TRUE(farm->loading().empty());  // no "LuckyFarm" to load
  EXPECT_TRUE(zombies->loading().empty());
  EXPECT_TRUE(game.Logged("loading: no scene LuckyFarm"));
  EXPECT_TRUE(game.Logged("loading: no scene Zombieland"));

  // The lobby is registered only now, so the same screen that has just failed to load gets a scene
  // it can find.
  game.world().RegisterScene("GameLobby", {[] {}, {}});
  CSLFLoading::state = CSLoadingState::Out;
  // Without an argument Load goes by the direction: Out leads to the lobby and machineScene is not
  // used.
  farm->Load();
  EXPECT_EQ(farm->loading(), "GameLobby");
  farm->Load("GameLobby");  // a second load while one runs changes nothing
  game.RunFor(1.0);
  EXPECT_EQ(game.world().activeScene(), "GameLobby");
}

// One way takes four seconds and a round trip eight. The glint runs between 350 and -350, that is
// 100 past half the block's height of 500 on either side.
TEST(DecorativeBlock, TheGlintSweepsDownAndBackForever) {
  HeadlessGame game;
  CSCSBlock* block = nullptr;
  GameObject* blick = nullptr;
  game.world().Build([&] {
    GameObject* go = GameObject::Create("Block");
    go->transform().size({250, 500});
    blick = GameObject::Create("Blick", go);
    blick->transform().localPosition({0, 350, 0});
    block = go->AddComponent<CSCSBlock>();
    block->blick = Ref<GameObject>(blick);
  });
  // The test never switches the animation on: after one step the block is already running it.
  game.Step();
  EXPECT_TRUE(block->animate());
  game.RunFor(2.0);
  EXPECT_NEAR(blick->transform().localPosition().y, 0, 5);  // half way, eased both ends
  game.RunFor(2.0);
  EXPECT_NEAR(blick->transform().localPosition().y, -350, 1);  // -(100 + 500 / 2)
  game.RunFor(4.0);
  EXPECT_NEAR(blick->transform().localPosition().y, 350, 1);  // and back
  // Forty seconds are five whole round trips, so a sweep that is still running is at the top
  // again.
  game.RunFor(40.0);
  EXPECT_NEAR(blick->transform().localPosition().y, 350, 1);  // still going
  // Stopped at the top on purpose: two seconds later a running sweep would be near 0, so staying
  // at 350 proves that it stopped.
  block->animate(false);
  game.RunFor(2.0);
  EXPECT_NEAR(blick->transform().localPosition().y, 350, 1);
}

}  // namespace
}  // namespace slots
