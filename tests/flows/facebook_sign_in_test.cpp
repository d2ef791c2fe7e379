// The Facebook sign-in as a player meets it: promoted by the remote
// configuration, opened by the settings button, the store's paid packs and
// the first launch's offer, through the social network's own login screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "StandInCapture.h"
#include "accounts/LoopbackAccountServer.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSAlertWellcome.h"
#include "lobby/CSMessageBox.h"
#include "online/CSFacebookManager.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "online/SocialNetwork.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/Log.h"
#include "platform/ui/RichLabel.h"
#include "scenes/AuthPanels.h"
#include "store/StoreScene.h"
#include "ui/CSAuthFacebook.h"
#include "ui/CSSettingsAuthButton.h"
#include "ui/CSSettingsPanel.h"

namespace slots {
namespace {

constexpr const char* kButton = "Canvas/Settings/Board/Auth/Facebook";
constexpr const char* kLogin = "SocialLogin";

// A device that has never signed in to the social network either.
void ForgetTheNetwork() {
  SocialNetwork::SetDefaultInstance(nullptr);
  std::filesystem::remove(DataFile("social_session.json"));
}

// On the service inside the game (false) and on the account server (true).
class FacebookSignIn : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ForgetEverything();
    ForgetTheNetwork();
    if (GetParam()) {
      server = std::make_unique<accounts::LoopbackAccountServer>();
      AuthService::SetDefaultInstance(
          std::make_unique<AuthService>(HttpAccountTransport(server->url()), ""));
      SocialNetwork::SetDefaultInstance(
          std::make_unique<SocialNetwork>(HttpAccountTransport(server->url()), ""));
    }
    Debug::ClearCaptured();
    scene.Launch({}, {}, true, 1000);
    scene.game->world().Build([&] {
      GameObject* services = GameObject::Create("Social");
      config = services->AddComponent<CSFirebaseRemoteConfig>();
      facebook = services->AddComponent<CSFacebookManager>();
      GameObject* canvas = scene.store->gameObject()->parent();
      GameObject* bar = GameObject::Create("Bar", canvas);
      settings = BuildSettingsPanels(canvas, bar, {790, 2});
      button = BuildAuthPanels(canvas, settings, scene.bank);
    });
    config->Loaded(
        {{"config_auth_type", std::string("facebook")}, {"config_auth_reward", int32_t{3500}}});
    facebook->Init(nullptr);
    scene.auth->Loaded();
    scene.Started();
  }
  void TearDown() override {
    scene.Close();
    ForgetEverything();
    ForgetTheNetwork();
    CSFacebookManager::AuthStateChangeEvent.Clear();
    server.reset();
  }

  std::string Caption() {
    return scene.game->Find(kButton)->GetComponentInChildren<RichLabel>()->text();
  }
  template <class T>
  T* At(const std::string& path) {
    GameObject* go = scene.game->Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Both services' requests answered, and frames to hand the answers over.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(facebook->network()->Drain());
      ASSERT_TRUE(scene.auth->auth->Drain());
      scene.game->Step();
    }
  }
  // The network's login screen, filled in the way a player does.
  void LogInOnTheNetworkScreen() {
    ASSERT_NE(scene.game->Find(kLogin), nullptr) << "the network's login screen";
    ASSERT_TRUE(scene.game->Tap(std::string(kLogin) + "/Board/Email"));
    scene.game->Type("pat@example.com");
    ASSERT_TRUE(scene.game->Tap(std::string(kLogin) + "/Board/Password"));
    scene.game->Type("pat-secret");
    ASSERT_TRUE(scene.game->Tap(std::string(kLogin) + "/Board/LogIn"));
    ASSERT_NO_FATAL_FAILURE(Settle());
  }
  // Logged in to the network (as if kept from an earlier run), not signed in.
  void LogInToTheNetworkOnly() {
    facebook->network()->loginDialog = [](const std::vector<std::string>&,
                                          std::function<void(std::optional<SocialLoginForm>)> f) {
      f(SocialLoginForm{"pat@example.com", "pat-secret", "Pat"});
    };
    facebook->Login(nullptr);
    ASSERT_NO_FATAL_FAILURE(Settle());
    facebook->network()->loginDialog = nullptr;
  }
  void CancelTheNetworkScreen() {
    ASSERT_NE(scene.game->Find(kLogin), nullptr);
    ASSERT_TRUE(scene.game->Tap(std::string(kLogin) + "/Board/Cancel"));
    ASSERT_NO_FATAL_FAILURE(Settle());
  }
  void OpenSettingsAndTapTheButton() {
    settings->Appear();
    scene.game->RunFor(0.5);
    ASSERT_TRUE(scene.game->Tap(kButton));
    scene.game->RunFor(0.5);
  }
  // No panel of the game shows: the settings, the e-mail form, the waiting screen.
  bool AnyPanelOpen() {
    for (const char* path : {"Canvas/Settings", "Canvas/AuthEmail", "Canvas/AuthLoading"})
      if (At<CSAppear>(path) && At<CSAppear>(path)->active()) return true;
    return false;
  }

  std::unique_ptr<accounts::LoopbackAccountServer> server;
  StoreScene scene;
  CSFirebaseRemoteConfig* config = nullptr;
  CSFacebookManager* facebook = nullptr;
  CSSettingsPanel* settings = nullptr;
  CSSettingsAuthButton* button = nullptr;
};

TEST_P(FacebookSignIn, PromotedTheButtonLogsInThroughTheNetworkPaysAndSignsOutOfBoth) {
  EXPECT_EQ(Caption(), "<sprite name=icon_set_3> Connect To Facebook");
  EXPECT_FALSE(scene.game->Find("Canvas/Settings/Board/Auth/Email")->activeSelf());

  ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
  EXPECT_FALSE(AnyPanelOpen()) << "the settings close and no panel of ours appears";
  for (const char* line : {"on register facebook", "instance: CSFacebookManager", "facebook 1"})
    EXPECT_TRUE(Debug::Contains(line)) << line;
  ASSERT_NO_FATAL_FAILURE(LogInOnTheNetworkScreen());
  EXPECT_TRUE(Debug::Contains("facebook state: True"));
  EXPECT_TRUE(Debug::Contains("Facebook State Changed: True"));
  EXPECT_EQ(scene.game->Find(kLogin), nullptr);
  ASSERT_TRUE(CSFirebaseAuth::SignedIn()) << "the token signed in to the account service";
  EXPECT_EQ(scene.auth->user->displayName, "pat") << "named after the network account";
  EXPECT_EQ(Saved().authenticationType, 1);
  EXPECT_EQ(Caption(), "<sprite name=icon_set_3> Logout From Facebook");
  auto* reward = At<CSAlertRewardAnim>("Canvas/AuthReward");
  scene.game->RunFor(2.0);
  ASSERT_TRUE(reward->active());
  EXPECT_EQ(reward->reward(), 3500.0f) << "the configured sign-in reward";
  reward->OnCollect();
  scene.game->RunFor(2.0);
  EXPECT_EQ(scene.bank->bank(), 4500);

  ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
  EXPECT_EQ(Saved().authenticationType, -1);
  EXPECT_FALSE(CSFirebaseAuth::SignedIn());
  EXPECT_FALSE(facebook->IsLoggedIn()) << "signed out of the network too";
  EXPECT_EQ(Caption(), "<sprite name=icon_set_3> Connect To Facebook");
  EXPECT_TRUE(Debug::Contains("Facebook State Changed: False"));
  EXPECT_EQ(scene.game->Find(kLogin), nullptr) << "signing out opens nothing";
}

TEST_P(FacebookSignIn, APaidPackWhenThePlayerCancelsTheNetworkLoginSellsNothing) {
  scene.store->Appear();
  scene.game->RunFor(0.5);
  const std::string pack = "Canvas/Store/Board/Packs/Pack 1";
  ASSERT_TRUE(scene.game->Tap(pack));
  scene.game->RunFor(0.5);
  EXPECT_FALSE(scene.Sheet()) << "not signed in: no purchase";
  ASSERT_NO_FATAL_FAILURE(CancelTheNetworkScreen());
  EXPECT_TRUE(Debug::Contains("facebook state: False"));
  EXPECT_FALSE(CSFirebaseAuth::SignedIn());
  EXPECT_EQ(Saved().authenticationType, -1);
  scene.game->RunFor(1.0);
  EXPECT_FALSE(At<CSAlertRewardAnim>("Canvas/AuthReward")->active()) << "no reward";
  EXPECT_FALSE(scene.Sheet());
  EXPECT_EQ(scene.service->Charged().size(), 0u);
}

// Logged in to the network already (its session kept from an earlier run), a
// paid pack signs in with the token at once, pays the reward, and then sells.
TEST_P(FacebookSignIn, APaidPackWithTheNetworkLoggedInSignsInAtOnceThenSells) {
  ASSERT_NO_FATAL_FAILURE(LogInToTheNetworkOnly());
  ASSERT_TRUE(facebook->IsLoggedIn());
  ASSERT_FALSE(CSFirebaseAuth::SignedIn());

  scene.store->Appear();
  scene.game->RunFor(0.5);
  const std::string pack = "Canvas/Store/Board/Packs/Pack 1";
  ASSERT_TRUE(scene.game->Tap(pack));
  ASSERT_NO_FATAL_FAILURE(Settle());
  EXPECT_TRUE(Debug::Contains("facebook 0"));
  ASSERT_TRUE(CSFirebaseAuth::SignedIn());
  scene.game->RunFor(2.5);
  auto* reward = At<CSAlertRewardAnim>("Canvas/AuthReward");
  ASSERT_TRUE(reward->active());
  reward->OnCollect();
  scene.game->RunFor(2.5);
  EXPECT_EQ(scene.bank->bank(), 4500);

  ASSERT_TRUE(scene.game->Tap(pack));
  scene.game->Step();
  ASSERT_TRUE(scene.Sheet());
  scene.game->Tap("PurchaseSheet/Board/Buy");
  scene.game->Step();
  EXPECT_EQ(scene.service->Charged().size(), 1u);
}

// A close callback given to the panel runs however the attempt ends: the
// first launch's daily card hangs on it.
TEST_P(FacebookSignIn, TheCloseCallbackRunsWhenTheAttemptEndsEitherWay) {
  for (const bool logIn : {false, true}) {
    SCOPED_TRACE(logIn ? "signed in" : "cancelled");
    CSAppear* panel = button->LunchRegisterPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(dynamic_cast<CSAuthFacebook*>(panel), nullptr);
    int closed = 0;
    panel->SetCloseCallback([&] { ++closed; });
    if (logIn) {
      ASSERT_NO_FATAL_FAILURE(LogInOnTheNetworkScreen());
      EXPECT_TRUE(CSFirebaseAuth::SignedIn());
    } else {
      ASSERT_NO_FATAL_FAILURE(CancelTheNetworkScreen());
    }
    scene.game->RunFor(0.5);
    EXPECT_EQ(closed, 1);
  }
}

// A refused token: the error in the message box, and the panel closes too.
TEST_P(FacebookSignIn, ARefusedTokenShowsTheErrorAndClosesThePanel) {
  facebook->network()->loginDialog = nullptr;
  auto* panel = At<CSAuthFacebook>("Canvas/AuthFacebook");
  int closed = 0;
  panel->SetCloseCallback([&] { ++closed; });
  scene.auth->SignInWithFacebookCredentialAsync("sn.forged");
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(0.5);
  auto* box = At<CSMessageBox>("Canvas/MessageBox");
  ASSERT_TRUE(box->active());
  EXPECT_EQ(box->title->text(), "Invalid Credential") << "the error's name, apart from its message";
  EXPECT_FALSE(box->body->text().empty());
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(CSFirebaseAuth::SignedIn());
}

// An alert's share button: there only for a player logged in to the network;
// it posts the screen with the brag, and the message box tells how it went.
TEST_P(FacebookSignIn, TheAlertsShareButtonPostsTheScreenAndSaysHowItWent) {
  auto* alert = At<CSAlertRewardAnim>("Canvas/AuthReward");
  const std::string share = "Canvas/AuthReward/Board/Panel/Share";
  auto* box = At<CSMessageBox>("Canvas/MessageBox");
  auto open = [&] {
    alert->AppearWithReward(500, nullptr);
    scene.game->RunFor(2.0);
  };
  open();
  EXPECT_FALSE(scene.game->Find(share)->activeSelf()) << "logged out: nothing to share with";
  alert->OnShare();  // reached anyway: told, not posted
  scene.game->RunFor(0.5);
  ASSERT_TRUE(box->active());
  EXPECT_EQ(box->body->text(), "Connect to Facebook to share your win.");
  box->OnClose();
  alert->OnCollect();
  scene.game->RunFor(1.0);

  ASSERT_NO_FATAL_FAILURE(LogInToTheNetworkOnly());
  open();
  ASSERT_TRUE(scene.game->Find(share)->activeSelf());
  ASSERT_TRUE(scene.game->Tap(share));  // headless: there is no screen to read
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(0.5);
  ASSERT_TRUE(box->active());
  EXPECT_EQ(box->title->text(), "Share");
  EXPECT_EQ(box->body->text(), "Your win could not be shared: there is no screen to capture.");
  box->OnClose();
  scene.game->RunFor(0.5);

  StandInCapture capture;
  ASSERT_TRUE(scene.game->Tap(share));
  scene.game->Tap(share);  // a second tap while the first is on its way posts nothing more
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(0.5);
  EXPECT_EQ(capture.asked, 1);
  ASSERT_TRUE(box->active());
  EXPECT_EQ(box->title->text(), "Shared");
  EXPECT_EQ(box->body->text(), "Your win is on your Facebook page.");
  EXPECT_TRUE(alert->active()) << "the alert stays to be collected";
  if (server) {
    const auto owner = server->service.social().Owner(facebook->TokenString());
    ASSERT_TRUE(owner.ok());
    const auto posts = server->store->Posts(owner.value().id);
    ASSERT_EQ(posts.size(), 1u) << "one post for two taps";
    EXPECT_EQ(posts[0].message, CSFacebookManager::kBrag);
    EXPECT_EQ(posts[0].image, capture.png);
  }
}

INSTANTIATE_TEST_SUITE_P(Services, FacebookSignIn, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "AccountServer" : "InTheGame");
                         });

// The first launch with Facebook promoted: collecting the welcome bonus opens
// the network's login; a player who cancels it still gets the day's card, and
// so does one whose network never started (the login fails at once, before
// the offer has given the panel its close callback).
TEST(FacebookFirstLaunch, AnOfferedLoginThatEndsLoggedOutStillPaysTheDay) {
  for (const bool networkUp : {true, false}) {
    SCOPED_TRACE(networkUp ? "cancelled" : "no network");
    ForgetEverything();
    ForgetTheNetwork();
    auto game = HeadlessGame::Open("GameLobby");
    std::map<std::string, ConfigDefault> defaults(CSFirebaseRemoteConfig::Defaults().begin(),
                                                  CSFirebaseRemoteConfig::Defaults().end());
    defaults["config_auth_type"] = std::string("facebook");
    ASSERT_NE(CSFirebaseRemoteConfig::instance, nullptr);
    CSFirebaseRemoteConfig::instance->Loaded(defaults);
    if (networkUp) CSFacebookManager::instance->Init(nullptr);
    game->RunFor(2.0);
    auto* coins = game->Find("Canvas/TopPanel/Coins")->GetComponent<CSBankCoinPanel>();
    ASSERT_TRUE(game->Tap("Canvas/WelcomeAlert/Board/Panel/Layout/Collect"));
    game->RunFor(1.5);
    EXPECT_EQ(Saved().firstLunch, 2);
    const float welcome = coins->bank();
    if (networkUp) {
      ASSERT_NE(game->Find(kLogin), nullptr) << "the offer opens the network's login";
      EXPECT_EQ(welcome, 20000.0f) << "the day waits for the login to end";
      ASSERT_TRUE(game->Tap(std::string(kLogin) + "/Board/Cancel"));
      ASSERT_TRUE(CSFacebookManager::instance->network()->Drain());
      game->RunFor(1.5);
    }
    EXPECT_GT(coins->bank(), 20000.0f) << "the day's card paid when the offer ended";
    game.reset();
    ForgetEverything();
    ForgetTheNetwork();
    CSFacebookManager::AuthStateChangeEvent.Clear();
  }
}

// The first launch's offer opens the e-mail panel; a player who switches to
// another method there and then leaves it still gets the day's card.
TEST(FirstLaunchOffer, SwitchingMethodsThenLeavingStillPaysTheDay) {
  for (const std::string other : {"Phone", "Facebook"}) {
    SCOPED_TRACE(other);
    ForgetEverything();
    ForgetTheNetwork();
    auto game = HeadlessGame::Open("GameLobby");
    CSFacebookManager::instance->Init(nullptr);
    game->RunFor(2.0);
    auto* coins = game->Find("Canvas/TopPanel/Coins")->GetComponent<CSBankCoinPanel>();
    ASSERT_TRUE(game->Tap("Canvas/WelcomeAlert/Board/Panel/Layout/Collect"));
    game->RunFor(1.5);
    ASSERT_TRUE(game->Find("Canvas/AuthEmail")->GetComponent<CSAppear>()->active());
    ASSERT_TRUE(game->Tap("Canvas/AuthEmail/Board/" + other));
    game->RunFor(1.0);
    EXPECT_FALSE(game->Find("Canvas/AuthEmail")->GetComponent<CSAppear>()->active());
    if (other == "Phone") {
      ASSERT_TRUE(game->Find("Canvas/AuthPhone")->GetComponent<CSAppear>()->active());
      ASSERT_TRUE(game->Tap("Canvas/AuthPhone/Board/Close"));
    } else {
      ASSERT_TRUE(game->Tap(std::string(kLogin) + "/Board/Cancel"));
      ASSERT_TRUE(CSFacebookManager::instance->network()->Drain());
    }
    game->RunFor(1.5);
    EXPECT_EQ(coins->bank(), 20000.0f + 1000.0f) << "the welcome bonus and the day's card";
    game.reset();
    ForgetEverything();
    ForgetTheNetwork();
    CSFacebookManager::AuthStateChangeEvent.Clear();
  }
}

}  // namespace
}  // namespace slots
