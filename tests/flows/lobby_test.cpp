// The lobby's free coins over a player's first days, driven by the device
// clock: the daily card of each install day, the present every 30 minutes,
// the wheel once a day with its day multiplier, and the waits surviving a
// restart; the machine tiles and the clock set before the install date.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "core/CSTimerManager.h"
#include "flows/NoSignInOffer.h"
#include "lobby/CSAlertWellcome.h"
#include "lobby/CSAppear.h"
#include "lobby/CSBonusWheel.h"
#include "lobby/CSLobbyDailyReward.h"
#include "lobby/CSLobbyPresent.h"
#include "lobby/CSMessageBox.h"
#include "lobby/ICSAuthButton.h"
#include "machines/lucky_farm/CSLFLoading.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "scenes/Scenes.h"

namespace slots {
namespace {

constexpr float kDayRewards[] = {1000, 2000, 3000, 5000, 7500, 10000, 20000};
constexpr float kPresent = 500;
constexpr const char* kDaily = "Canvas/DailyReward";
constexpr const char* kDailyCollect = "Canvas/DailyReward/Collect";
constexpr const char* kWelcomeCollect = "Canvas/WelcomeAlert/Board/Panel/Layout/Collect";
constexpr const char* kWheelCollect = "Canvas/WheelAlert/Board/Panel/Layout/Collect";

class Lobby : public ::testing::Test {
 protected:
  void SetUp() override {
    CSSaveFile(SavePath()).Delete();  // and its backup: a fresh start
    DeviceClock::Set(HeadlessGame::DefaultStart());
    install = DeviceClock::Now();
  }
  void TearDown() override {
    game.reset();
    CSLFLoading::state = CSLoadingState::In;
  }

  // A fresh start of the game on the save in the data folder, the clock kept.
  void Launch() {
    const DateTime now = DeviceClock::Now();
    game.reset();
    game = std::make_unique<HeadlessGame>();
    DeviceClock::Set(now);
    RegisterScenes(game->world());
    game->world().LoadScene("GameLobby");
    WithoutSignInOffer();
    game->RunFor(2.0);  // alerts unroll, the present hops in
  }
  void At(TimeSpan sinceInstall) { DeviceClock::Set(install + sinceInstall); }

  float coins() const { return CSGameSettings::instance->coins(); }
  template <class T>
  T* Get(const char* path) {
    GameObject* go = game->Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Which day cards are lit.
  std::vector<int> Lit() {
    std::vector<int> lit;
    auto* daily = Get<CSLobbyDailyReward>(kDaily);
    for (size_t i = 0; i < daily->days.size(); ++i)
      if (daily->days[i]->gameObject()->GetComponent<Toggle>()->isOn())
        lit.push_back(static_cast<int>(i));
    return lit;
  }
  bool Collectable() { return Get<Button>(kDailyCollect)->interactable(); }
  bool WheelAvailable() { return Get<CSLobbyWheel>("Canvas/WheelButton")->enable(); }
  CSBonusWheel* Wheel() { return Get<CSBonusWheel>("Canvas/Wheel"); }
  // Opens the wheel, spins and collects; returns what it paid.
  float SpinTheWheel() {
    const float before = coins();
    EXPECT_TRUE(game->Tap("Canvas/WheelButton"));
    game->RunFor(0.6);
    EXPECT_TRUE(game->Tap("Canvas/Wheel/Content/Spin"));
    game->RunFor(6.0);  // five seconds of turning, half a second, the alert
    EXPECT_TRUE(Get<CSLobbyWheelAlert>("Canvas/WheelAlert")->active());
    EXPECT_TRUE(game->Tap(kWheelCollect));
    game->RunFor(2.0);
    return coins() - before;
  }
  GameObject* Box() { return game->Find("Canvas/Present/Box"); }

  DateTime install;
  std::unique_ptr<HeadlessGame> game;
};

TEST_F(Lobby, APlayersFirstEightDays) {
  for (int day = 0; day <= 8; ++day) {
    SCOPED_TRACE(day);
    // One visit a day, a minute later each day, so the 24-hour wheel wait has passed.
    At(TimeSpan::FromDays(day) + TimeSpan::FromHours(1) + TimeSpan::FromMinutes(day));
    Launch();
    if (day == 0) {
      ASSERT_TRUE(game->Tap(kWelcomeCollect));
      game->RunFor(1.5);
      EXPECT_EQ(coins(), 20000);
      EXPECT_EQ(Lit(), std::vector<int>{0}) << "no sign-in offer: the card waits on its button";
    }
    // The card of the install day, cycling through the seven.
    EXPECT_EQ(Lit(), std::vector<int>{day % 7});
    ASSERT_TRUE(Collectable());
    float before = coins();
    ASSERT_TRUE(game->Tap(kDailyCollect));
    game->Tap(kDailyCollect);  // a second press pays nothing
    game->RunFor(1.5);
    EXPECT_EQ(coins() - before, kDayRewards[day % 7]);
    EXPECT_TRUE(Lit().empty());

    // The wheel: the multiplier is the day of the cycle, back to 1 after the seventh.
    ASSERT_TRUE(WheelAvailable());
    const float paid = SpinTheWheel();
    EXPECT_EQ(Wheel()->multiplier(), day % 7 + 1);
    EXPECT_EQ(paid, Wheel()->reward() * static_cast<float>(day % 7 + 1));
    EXPECT_GT(paid, 0);
    game->Step();
    EXPECT_FALSE(WheelAvailable());
    EXPECT_TRUE(game->Find("Canvas/WheelButton/Timer")->activeSelf());

    // Coming back the same day: nothing more to collect, the wheel still waits.
    game->AdvanceClock(TimeSpan::FromHours(2));
    Launch();
    EXPECT_TRUE(Lit().empty());
    EXPECT_FALSE(Collectable());
    EXPECT_FALSE(WheelAvailable());
    EXPECT_EQ(Get<Label>("Canvas/WheelButton/Timer/Text")->text().substr(0, 2), "21");
    before = coins();
    game->Tap(kDailyCollect);
    game->RunFor(1.0);
    EXPECT_EQ(coins(), before);
  }
}

// With the lobby left open across the days: each new install day lights its card as
// it begins, an uncollected day gives way to the next, and the card collected last
// keeps its tick until its cycle of seven ends.
TEST_F(Lobby, TheDaysCardsFollowTheClockWhileTheLobbyStaysOpen) {
  At(TimeSpan::FromHours(1));
  Launch();
  ASSERT_TRUE(game->Tap(kWelcomeCollect));
  game->RunFor(1.5);
  auto* daily = Get<CSLobbyDailyReward>(kDaily);
  auto ticked = [&] {
    std::vector<int> on;
    for (size_t i = 0; i < daily->days.size(); ++i)
      if (daily->days[i]->claimed->activeSelf()) on.push_back(static_cast<int>(i));
    return on;
  };
  // Steps the clock to `sinceInstall` (from the save's own install date) and a few frames on.
  const DateTime installed = CSGameSettings::instance->data.installDate;
  auto openAt = [&](TimeSpan sinceInstall) {
    game->AdvanceClock(installed + sinceInstall - DeviceClock::Now());
    game->RunFor(0.1);
  };
  ASSERT_EQ(Lit(), std::vector<int>{0});
  EXPECT_TRUE(ticked().empty()) << "nothing collected yet";
  ASSERT_TRUE(game->Tap(kDailyCollect));
  game->RunFor(1.5);
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(ticked(), std::vector<int>{0}) << "collected: marked, not like a card to come";

  const struct {
    TimeSpan at;
    bool collect;
    std::vector<int> lit, tick;
  } days[] = {
      {TimeSpan::FromHours(23.99), false, {}, {0}},   // not yet the next day
      {TimeSpan::FromHours(24.01), true, {1}, {0}},   // day 1 lights at its start
      {TimeSpan::FromHours(48.01), false, {2}, {1}},  // day 2, left uncollected
      {TimeSpan::FromHours(72.01), true, {3}, {1}},   // gives way to day 3
      {TimeSpan::FromDays(6) + TimeSpan::FromHours(1), true, {6}, {3}},
      {TimeSpan::FromDays(7) + TimeSpan::FromHours(1), false, {0}, {}},  // a new cycle
  };
  for (const auto& d : days) {
    SCOPED_TRACE(std::to_string(d.at.TotalSeconds() / 3600) + " h");
    openAt(d.at);
    EXPECT_EQ(Lit(), d.lit);
    EXPECT_EQ(Collectable(), !d.lit.empty());
    EXPECT_EQ(ticked(), d.tick);
    if (!d.collect) continue;
    const float before = coins();
    ASSERT_TRUE(game->Tap(kDailyCollect));
    game->RunFor(1.5);
    EXPECT_EQ(coins() - before, kDayRewards[static_cast<size_t>(d.lit.front())]);
    EXPECT_TRUE(Lit().empty());
    EXPECT_EQ(ticked(), d.lit);
  }
}

TEST_F(Lobby, APresentEveryThirtyMinutesThroughRestartsAndAKill) {
  Launch();
  game->Tap(kWelcomeCollect);
  game->RunFor(1.5);
  auto* present = Get<CSLobbyPresent>("Canvas/Present");
  ASSERT_TRUE(present->active());
  ASSERT_NE(Box(), nullptr);
  EXPECT_FALSE(game->Find("Canvas/Present/Timer")->activeSelf()) << "no countdown on offer";
  float before = coins();
  ASSERT_TRUE(game->Tap("Canvas/Present/Box"));
  game->Tap("Canvas/Present/Box");  // again while it fades: the wait already runs
  game->RunFor(0.5);
  EXPECT_EQ(coins() - before, kPresent);
  EXPECT_FALSE(present->active());
  auto* label = Get<Label>("Canvas/Present/Timer/Text");
  auto* bar = Get<Image>("Canvas/Present/Bar");
  EXPECT_EQ(label->text(), "29:59");
  EXPECT_TRUE(game->Find("Canvas/Present/Timer")->activeSelf());
  EXPECT_LT(bar->fillAmount(), 0.01f);

  // The file as a kill during the wait leaves it: every change is already saved.
  game->AdvanceClock(TimeSpan::FromMinutes(10));
  game->Step();
  const std::filesystem::path save = SavePath(), copy = SavePath() + ".killed";
  std::filesystem::copy_file(save, copy, std::filesystem::copy_options::overwrite_existing);
  game.reset();
  std::filesystem::rename(copy, save);
  Launch();
  present = Get<CSLobbyPresent>("Canvas/Present");
  EXPECT_FALSE(present->active()) << "the wait goes on";
  EXPECT_EQ(Get<Label>("Canvas/Present/Timer/Text")->text().substr(0, 2), "19");
  before = coins();
  game->Tap("Canvas/Present/Box");  // nothing there to take
  game->RunFor(0.5);
  EXPECT_EQ(coins(), before);

  // Just before the end the bar is full; then a new box hops in.
  game->AdvanceClock(CSTimerManager::instance->GetPresentTimer()->DeltaNow() -
                     TimeSpan::FromSeconds(2));
  game->Step();
  EXPECT_GT(Get<Image>("Canvas/Present/Bar")->fillAmount(), 0.99f);
  EXPECT_FALSE(present->active());
  game->AdvanceClock(TimeSpan::FromSeconds(4));
  game->RunFor(1.5);
  EXPECT_TRUE(present->active());
  EXPECT_EQ(Get<Image>("Canvas/Present/Bar")->fillAmount(), 0);
  EXPECT_EQ(Get<Label>("Canvas/Present/Timer/Text")->text(), "");

  // A wait that passed while the game was closed offers a box at once.
  ASSERT_TRUE(game->Tap("Canvas/Present/Box"));
  game->RunFor(0.5);
  game.reset();
  DeviceClock::Advance(TimeSpan::FromHours(3));
  before = Saved().coins;
  Launch();
  EXPECT_TRUE(Get<CSLobbyPresent>("Canvas/Present")->active());
  ASSERT_TRUE(game->Tap("Canvas/Present/Box"));
  game->RunFor(0.5);
  EXPECT_EQ(coins() - before, kPresent);
}

TEST_F(Lobby, TheWheelStopsOnTheDrawnSectorWhateverItsAngle) {
  Launch();
  game->Tap(kWelcomeCollect);
  game->RunFor(1.5);
  GameObject* wheel = game->Find("Canvas/Wheel/Content/Wheel");
  wheel->transform().localRotation(123);
  const float paid = SpinTheWheel();
  const float angle = wheel->transform().localRotation();
  const int sector = static_cast<int>(std::lround(angle / 24)) % 15;
  EXPECT_NEAR(angle, sector * 24.0f, 1e-3);
  EXPECT_EQ(CSBonusWheel::Rewards()[static_cast<size_t>(sector)], Wheel()->reward());
  EXPECT_EQ(paid, Wheel()->reward());  // install day 0: times 1
  EXPECT_TRUE(game->Find("Canvas/Wheel/Content/Days/Day 0")->GetComponent<Toggle>()->isOn());
  // The wait survives a restart and ends after 24 hours.
  game->AdvanceClock(TimeSpan::FromHours(23));
  Launch();
  EXPECT_FALSE(WheelAvailable());
  EXPECT_EQ(Get<Label>("Canvas/WheelButton/Timer/Text")->text().substr(0, 5), "00:59");
  game->AdvanceClock(TimeSpan::FromHours(1));
  game->RunFor(0.2);
  EXPECT_TRUE(WheelAvailable());
  EXPECT_TRUE(game->Find("Canvas/WheelButton/SpinIt")->activeSelf());
  EXPECT_FALSE(game->Find("Canvas/WheelButton/Timer")->activeSelf());
}

TEST(BonusWheel, PrizesAndMultipliers) {
  const auto& prizes = CSBonusWheel::Rewards();
  EXPECT_EQ(std::count(prizes.begin(), prizes.end(), 1500.0f), 2);
  EXPECT_EQ(std::count(prizes.begin(), prizes.end(), 10000.0f), 2);
  EXPECT_EQ(*std::max_element(prizes.begin(), prizes.end()), 300000);
  EXPECT_EQ(prizes[0], 100000);
  EXPECT_EQ(prizes[14], 50000);
  struct Case {
    int32_t days, markers, multiplier;
  } cases[] = {{0, 7, 1},  {1, 7, 2},   {6, 7, 7},         {7, 7, 1}, {15, 7, 2},
               {-1, 7, 1}, {-30, 7, 1}, {INT32_MIN, 7, 1}, {3, 0, 1}, {3, -2, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(CSBonusWheel::Multiplier(c.days, c.markers), c.multiplier)
        << c.days << " days, " << c.markers << " markers";
}

// The device clock a day or more before the install date: no card out of
// range, no prize of nothing, no reward below zero.
TEST_F(Lobby, AClockBeforeTheInstallDateLightsNothingAndTheWheelPaysDayZero) {
  Launch();
  game->Tap(kWelcomeCollect);
  game->RunFor(1.5);
  game->Tap(kDailyCollect);
  game->RunFor(1.5);
  for (int back : {1, 3, 40}) {
    SCOPED_TRACE(back);
    At(-TimeSpan::FromDays(back) - TimeSpan::FromHours(1));
    Launch();
    EXPECT_TRUE(Lit().empty());
    EXPECT_FALSE(Collectable());
    EXPECT_EQ(CSGameSettings::instance->RewardDay(7), 0);
  }
  // A fresh record installed "in the future" of the clock, with the wheel free.
  CSSaveFile(SavePath()).Delete();  // and its backup: a fresh record
  At({});
  Launch();
  At(-TimeSpan::FromDays(5));
  Launch();
  game->Tap(kWelcomeCollect);
  game->RunFor(1.5);
  EXPECT_TRUE(Lit().empty());
  ASSERT_TRUE(WheelAvailable());
  const float paid = SpinTheWheel();
  EXPECT_EQ(Wheel()->multiplier(), 1);
  EXPECT_TRUE(game->Find("Canvas/Wheel/Content/Days/Day 0")->GetComponent<Toggle>()->isOn());
  EXPECT_GT(paid, 0);
  EXPECT_EQ(paid, Wheel()->reward());
}

TEST_F(Lobby, TheComingSoonTileAnswersATap) {
  Launch();
  game->Tap(kWelcomeCollect);
  game->RunFor(1.5);
  auto* box = Get<CSMessageBox>("Canvas/MessageBox");
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->active());
  ASSERT_TRUE(game->Tap("Canvas/Themes/ComingSoon"));
  game->RunFor(0.5);
  EXPECT_TRUE(box->active());
  EXPECT_EQ(box->title->text(), "COMING SOON");
}

TEST_F(Lobby, TheLastChosenTileIsMarkedAndAnyTileOpensItsMachine) {
  Launch();
  auto tile = [&](const char* name) {
    return game->Find(std::string("Canvas/Themes/") + name)->GetComponent<Toggle>();
  };
  EXPECT_FALSE(tile("SevenSlots")->isOn()) << "a first launch marks no tile";
  EXPECT_FALSE(tile("LuckyFarm")->isOn());
  game->Tap(kWelcomeCollect);
  game->RunFor(1.5);
  ASSERT_TRUE(game->Tap("Canvas/Themes/SevenSlots/Image"));
  game->Step();
  EXPECT_EQ(game->world().activeScene(), "SevenSlotsLoading");
  EXPECT_EQ(Saved().selectedTheme, "SevenSlotsLoading");
  ASSERT_TRUE(game->RunUntil([&] { return game->world().activeScene() == "SevenSlots"; }, 3));
  game->RunFor(0.5);
  ASSERT_TRUE(game->Tap("Canvas/TopPanel/Lobby"));
  ASSERT_TRUE(game->RunUntil([&] { return game->world().activeScene() == "GameLobby"; }, 3));
  game->RunFor(0.5);
  EXPECT_TRUE(tile("SevenSlots")->isOn()) << "marked, not opened again";
  EXPECT_EQ(game->world().activeScene(), "GameLobby");

  // The marked tile opens at once; another is marked and opens.
  ASSERT_TRUE(game->Tap("Canvas/Themes/LuckyFarm/Image"));
  game->Step();
  EXPECT_EQ(game->world().activeScene(), "LuckyFarmLoading");
  EXPECT_EQ(Saved().selectedTheme, "LuckyFarmLoading");
  Launch();
  EXPECT_TRUE(tile("LuckyFarm")->isOn());
  EXPECT_FALSE(tile("SevenSlots")->isOn());
  // Switching the toggle off opens nothing.
  tile("LuckyFarm")->isOn(false);
  game->Step();
  EXPECT_EQ(game->world().activeScene(), "GameLobby");
  ASSERT_TRUE(game->Tap("Canvas/Themes/ComingSoon"));
  game->Step();
  EXPECT_EQ(game->world().activeScene(), "GameLobby");
}

// A sign-in button on screen: the welcome flow offers its panel once, and
// closing that panel collects the first daily reward.
class FakeAuthButton : public Component, public ICSAuthButton {
 public:
  Ref<CSAppear> panel;
  int opened = 0;
  CSAppear* LunchRegisterPanel() override {
    ++opened;
    if (panel) panel->Appear();
    return panel.get();
  }
};

TEST_F(Lobby, TheWelcomeOffersTheSignInPanelAndItsClosingCollectsTheDay) {
  Launch();
  FakeAuthButton* auth = nullptr;
  CSAppear* panel = nullptr;
  game->world().Build([&] {
    GameObject* canvas = game->Find("Canvas");
    GameObject* go = GameObject::Create("SignIn", canvas);
    go->AddComponent<CanvasGroup>();
    GameObject::Create("Board", go)->AddComponent<CanvasGroup>();
    panel = go->AddComponent<CSAppear>();
    GameObject* button = GameObject::Create("AuthButton", canvas);
    button->tag(ICSAuthButton::kTag);
    auth = button->AddComponent<FakeAuthButton>();
    auth->panel = Ref<CSAppear>(panel);
  });
  ASSERT_TRUE(game->Tap(kWelcomeCollect));
  game->RunFor(1.5);
  EXPECT_EQ(auth->opened, 1);
  EXPECT_EQ(Saved().firstLunch, 2);
  EXPECT_EQ(coins(), 20000) << "the day waits for the panel to close";
  panel->OnClose();
  game->RunFor(1.5);
  EXPECT_EQ(coins(), 20000 + kDayRewards[0]);
  EXPECT_FALSE(Collectable());
}

}  // namespace
}  // namespace slots
