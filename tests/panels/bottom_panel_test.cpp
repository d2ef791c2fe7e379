/*
 * Checks the betting bar of the machine screen together with the bank, experience panel and top
 * bar it shares. One fixture wires both bars in a single build and runs a frame; tests then change
 * the bet, switch buttons, write wins or open the store. A second fixture adds a lobby scene and
 * leaves the machine while a win is pending. The rule there is that the win reaches the saved
 * balance exactly once, whether it was collected before or is credited on leaving.
 */
#include <string>
#include <vector>

#include "Coins.h"
#include "PanelTestScene.h"
#include "core/CSLoadingState.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "panels/CSExperiencePanel.h"
#include "panels/CSTopPanel.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/RichLabel.h"
#include "scenes/MachineScreen.h"
#include "store/CSGameStore.h"

namespace slots::testing {
namespace {

// A bar that records what it was told about wins.
class RecordingBottomPanel : public CSBottomPanel {
 public:
  std::vector<float> amounts;
  // Zeros are recorded too, so a test can see that the machine was told a win has been cleared.
  void WinAmount(float value) override { amounts.push_back(value); }
};

// The machine screen's two bars, as a scene would wire them.
class BetPanel : public PanelTest {
 protected:
  // By default the bet runs from 100 to 10 x 100 = 1000. The hidden button is deactivated inside
  // the build, so it is already inactive when the bar wakes and gathers its buttons.
  void Open(float coins, int32_t minBet = 100, int32_t maxStep = 10) {
    Balance(coins);
    Build([&] {
      GameObject* canvas = Make("Canvas");
      GameObject* top = Make("TopPanel", canvas);
      bank = Make<CSBankCoinPanel>("Coins", top);
      bank->text = Make<Label>("Text", bank->gameObject());
      xp = Make<CSExperiencePanel>("Experience", top);
      topPanel = top->AddComponent<CSTopPanel>();
      topPanel->coinPanel = bank;
      topPanel->xpPanel = xp;
      GameObject* bottom = Make("BottomPanel", canvas);
      panel = bottom->AddComponent<RecordingBottomPanel>();
      panel->coins = bank;
      panel->xp = xp;
      panel->minBet = minBet;
      panel->maxStep = maxStep;
      panel->spinButton = Make<Button>("Spin", bottom);
      panel->betLabel = Make<Label>("Bet", bottom);
      panel->winLabel = Make<Label>("Win", bottom);
      betMinus = Make<Button>("BetMinus", bottom);
      gamble = Make<Button>("Gamble", bottom);
      gamble->gameObject()->tag(CSBottomPanel::kGambleTag);
      hidden = Make<Button>("Hidden", bottom);
      hidden->gameObject()->SetActive(false);
    });
    game.Step();
  }

 public:
  // These are public because the leaving functions below reach them through a BetPanel reference,
  // which protected access from a derived test would not allow.
  RecordingBottomPanel* panel = nullptr;
  CSBankCoinPanel* bank = nullptr;
  CSExperiencePanel* xp = nullptr;
  CSTopPanel* topPanel = nullptr;
  Button* betMinus = nullptr;
  Button* gamble = nullptr;
  Button* hidden = nullptr;
};

TEST_F(BetPanel, BetStepsAreClampedAndNeverWrap) {
  Open(0);
  EXPECT_EQ(panel->totalBet(), 100) << "Loaded sets the bet before the first frame";
  struct Step {
    int32_t change;  // 0: the maximum-bet button
    int32_t totalBet;
  };
  // From 100, three single steps reach 400 and the maximum button jumps to 1000, where one more
  // step changes nothing. Then -1 gives 900, -20 stops at the lowest step, 100, and +25 stops at
  // 1000 again.
  for (const Step& s : {Step{1, 200}, Step{1, 300}, Step{1, 400}, Step{0, 1000}, Step{1, 1000},
                        Step{-1, 900}, Step{-20, 100}, Step{-1, 100}, Step{25, 1000}}) {
    if (s.change == 0)
      panel->OnBetMax();
    else
      panel->OnChangeMultipiler(s.change);
    EXPECT_EQ(panel->totalBet(), s.totalBet) << "after a change of " << s.change;
    // The bet is a whole number of steps of the minimum bet, also after a clamped change.
    EXPECT_EQ(panel->totalBet(), panel->currentStep() * panel->minBet);
  }
}

TEST_F(BetPanel, TheBetLabelCountsToANewBetOnly) {
  Open(0);
  // Lets the first count, to the opening bet of 100, finish so that it cannot mix with the next
  // one.
  game.RunFor(0.3);
  EXPECT_EQ(panel->betLabel->text(), "100");
  panel->OnChangeMultipiler(1);
  game.RunFor(0.1);
  const int mid = std::stoi(panel->betLabel->text());
  EXPECT_GT(mid, 100);
  EXPECT_LT(mid, 200);
  // At 0.25 s in total the count has ended, while at 0.1 s it was still between the two bets.
  game.RunFor(0.15);
  EXPECT_EQ(panel->betLabel->text(), "200");
  panel->totalBet(200);
  EXPECT_FALSE(Tween::IsTweening(panel->betLabel->gameObject())) << "same bet: no count";
}

TEST_F(BetPanel, CanSpinWhenTheBalanceCoversTheBet) {
  // Half a coin short is not enough, so the balance is not rounded up; a balance equal to the bet
  // is.
  Open(399.5f);
  panel->totalBet(400);
  EXPECT_FALSE(panel->CanSpin());
  Balance(400);
  EXPECT_TRUE(panel->CanSpin());
}

TEST_F(BetPanel, SwitchingTheButtonsSparesTheGambleButton) {
  Open(0);
  EXPECT_FALSE(panel->enable());
  // The gamble button is tried in both directions: on, it stays on while the others are switched
  // off; off, it stays off while they are switched on.
  gamble->interactable(true);
  panel->SetEnable(true);
  panel->SetEnable(false);
  EXPECT_FALSE(panel->spinButton->interactable());
  EXPECT_FALSE(betMinus->interactable());
  EXPECT_TRUE(gamble->interactable());
  gamble->interactable(false);
  panel->SetEnable(true);
  EXPECT_TRUE(betMinus->interactable());
  EXPECT_FALSE(gamble->interactable());
  // Buttons inactive when the bar was made are not its buttons.
  hidden->interactable(false);
  // Switching off and then on would leave the hidden button interactable if the bar had gathered
  // it.
  panel->SetEnable(false);
  panel->SetEnable(true);
  EXPECT_FALSE(hidden->interactable());
}

TEST_F(BetPanel, SpinButtonFollowsEnableSpin) {
  Open(0);
  EXPECT_TRUE(panel->enableSpin());
  panel->enableSpin(false);
  EXPECT_FALSE(panel->spinButton->interactable());
  panel->enableSpin(true);
  EXPECT_TRUE(panel->spinButton->interactable());
}

TEST_F(BetPanel, WritingTheWinTellsTheMachineAndShowsIt) {
  Open(0);
  panel->win(157.5f);
  panel->win(0);
  EXPECT_EQ(panel->amounts, (std::vector<float>{157.5f, 0}));
  EXPECT_EQ(panel->winLabel->text(), "0");
  // A float holds 1234567 exactly, so the label can be compared digit for digit; it is neither
  // shortened nor given decimals.
  panel->win(1234567);
  EXPECT_EQ(panel->winLabel->text(), "1234567");
  EXPECT_EQ(bank->bank(), 0) << "writing the win credits nothing";
}

TEST_F(BetPanel, EachPaidSpinGivesTheBetAsExperience) {
  Open(0);
  // Two steps up from the first make the bet 3 x 100, and a spin gives one point for each coin
  // bet.
  panel->OnChangeMultipiler(2);
  panel->AddXP();
  EXPECT_EQ(xp->xp(), 300);
  EXPECT_EQ(Saved().xp, 300);
}

TEST_F(BetPanel, TopBarAddsCoinsWithTheCountAndExperienceWithoutParticle) {
  Open(100);
  topPanel->AddCoins(Coins(50));
  EXPECT_EQ(bank->bank(), 150);
  EXPECT_EQ(rec->count("slot_coins"), 1);
  topPanel->AddXPValue(40);
  EXPECT_EQ(xp->xp(), 40);
}

TEST_F(BetPanel, BuyCoinsOpensTheStoreShowingTheBalance) {
  Open(0);
  CSGameStore* store = nullptr;
  RichLabel* coins = nullptr;
  Build([&] {
    GameObject* go = Make("Store");
    go->AddComponent<Image>();
    go->AddComponent<CanvasGroup>();
    store = go->AddComponent<CSGameStore>();
    store->board = Ref<GameObject>(Make("Board", go));
    coins = Make<RichLabel>("Coins", store->board.get());
    store->coinsLabel = coins;
    store->coinPanel = bank;
  });
  WireStore(topPanel, store);
  topPanel->OnBuyCoins();
  EXPECT_TRUE(store->active());
  // The label returns its raw markup, so the sprite tag is part of the expected text.
  EXPECT_EQ(coins->text(), "You already have <sprite=0> 0 coins");
}

// --- leaving the machine with a win not yet collected

class LeavingTheMachine : public BetPanel {
 protected:
  // Stays null until the lobby scene is built, so a non-null value also shows that the scene
  // loaded.
  CSBankCoinPanel* lobbyBank = nullptr;

  void SetUp() override {
    BetPanel::SetUp();
    game.world().RegisterScene(
        "GameLobby",
        {[this] { lobbyBank = GameObject::Create("Lobby")->AddComponent<CSBankCoinPanel>(); }, {}});
  }
};

TEST_F(LeavingTheMachine, TheLobbyButtonCreditsThePendingWinOnce) {
  Open(1000);
  // Starts from the opposite state, so that Out below can only come from leaving.
  CSLoadingDirection::state = CSLoadingState::In;
  panel->win(250);
  topPanel->OnLobby("GameLobby");
  game.Step();
  EXPECT_EQ(SceneManager::activeScene(), "GameLobby");
  EXPECT_EQ(CSLoadingDirection::state, CSLoadingState::Out);
  EXPECT_EQ(settings->coins(), 1250);
  EXPECT_EQ(Saved().coins, 1250);
  ASSERT_NE(lobbyBank, nullptr);
  EXPECT_EQ(lobbyBank->bank(), 1250) << "the lobby's bank reads the credited balance";
  // Further frames give a second payment the chance to happen; it would make 1500.
  game.RunFor(0.5);
  EXPECT_EQ(Saved().coins, 1250) << "paid once";
}

TEST_F(LeavingTheMachine, AnyWayOutCreditsItExactlyOnce) {
  struct Way {
    const char* name;
    std::function<void(BetPanel&)> leave;
  };
  const std::vector<Way> ways = {
      {"a scene change", [](BetPanel&) { SceneManager::LoadScene("GameLobby"); }},
      {"the bar destroyed first", [](BetPanel& t) { GameObject::Destroy(t.panel->gameObject()); }},
      {"the bank destroyed first",
       [](BetPanel& t) {
         // The bank goes at once but the bar only at the end of the frame, so the credit has to
         // reach the balance without the bank panel.
         GameObject::DestroyImmediate(t.bank->gameObject());
         GameObject::Destroy(t.panel->gameObject());
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Open(1000);
    panel->win(250);
    way.leave(*this);
    game.Step();
    // The first step carries out the deferred destruction or scene load; the second would expose a
    // late repeat.
    game.Step();
    EXPECT_EQ(settings->coins(), 1250);
    EXPECT_EQ(Saved().coins, 1250);
    Balance(0);
  }
}

// A world of its own: the services are the first of their kind in it.
TEST(LeavingTheMachineBy, QuittingTheGameCreditsIt) {
  // Removes what earlier tests saved, so the 100 read at the end can only come from this session.
  CSSaveFile(SavePath()).Delete();
  {
    // The inner block bounds the game's life: its destructor at the closing brace plays the part
    // of quitting, and the file is read only after that. The settings are built first, then the
    // balance is set to 10, then the panels wake and read it. The win of 90 makes 100.
    HeadlessGame session;
    CSGameSettings* service = nullptr;
    CSBottomPanel* bar = nullptr;
    session.world().Build(
        [&] { service = GameObject::Create("Settings")->AddComponent<CSGameSettings>(); });
    Balance(10);
    session.world().Build([&] {
      auto* b = GameObject::Create("Coins")->AddComponent<CSBankCoinPanel>();
      bar = GameObject::Create("BottomPanel")->AddComponent<CSBottomPanel>();
      bar->coins = b;
    });
    session.Step();
    bar->win(90);
  }  // the world goes away as on quitting
  auto loaded = CSSaveFile(SavePath()).Load();
  ASSERT_TRUE(loaded.data);
  EXPECT_EQ(loaded.data->coins, 100);
}

TEST_F(LeavingTheMachine, AWinCollectedByABonusAlertIsNotPaidAgain) {
  Open(1000);
  panel->win(250);
  // Collecting returns the win, adds it to the bank and clears it in one call, so a second call
  // returns 0 and leaving finds nothing to pay.
  EXPECT_EQ(panel->CollectWin(), 250);
  EXPECT_EQ(panel->win(), 0);
  EXPECT_EQ(panel->amounts.back(), 0) << "the machine hears the win is gone";
  EXPECT_EQ(panel->CollectWin(), 0);
  EXPECT_EQ(bank->bank(), 1250);
  SceneManager::LoadScene("GameLobby");
  game.Step();
  EXPECT_EQ(Saved().coins, 1250);
}

TEST_F(LeavingTheMachine, ACollectedOrEmptyWinIsNotPaidAgain) {
  Open(1000);
  panel->win(250);
  // The next spin collects it, as the reels do, and takes the bet.
  bank->Add(Coins(panel->win()), false);
  // Clearing the win is what marks it as collected. The sum is 1000 + 250 - 100 = 1150; a second
  // payment on leaving would make 1400.
  panel->win(0);
  bank->Add(Coins(-100), false);
  EXPECT_EQ(bank->bank(), 1150);
  SceneManager::LoadScene("GameLobby");
  game.Step();
  EXPECT_EQ(Saved().coins, 1150);
  EXPECT_FALSE(game.Logged("pending win credited on leaving: 250"));
}

}  // namespace
}  // namespace slots::testing
