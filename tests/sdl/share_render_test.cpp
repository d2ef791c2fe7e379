// An alert's share button in the window: shown to a player logged in to the
// social network, and a tap posts the frame as the window drew it.
#include <gtest/gtest.h>

#include <filesystem>

#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSMessageBox.h"
#include "online/AccountTransport.h"
#include "online/CSFacebookManager.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "online/SocialNetwork.h"
#include "platform/ScreenCapture.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"
#include "sdl/RenderShot.h"
#include "ui/CSSettingsAuthButton.h"
#include "ui/CSSettingsPanel.h"

namespace slots {
namespace {

// Logs a player in to a social network kept in local files, then checks what the window draws and
// what a share does. LogIn installs the network as the default, initialises the Facebook manager
// on it and answers its login dialog at once. Requests are settled with Drain, and the world must
// then run on before their results are read. The scene has to be open before LogIn, which uses the
// manager's instance.
class ShareRender : public SceneRenderTest {
 protected:
  // The default network and the event's subscribers are static and would outlive the fixture,
  // carrying one test's login into the next.
  void TearDown() override {
    SceneRenderTest::TearDown();
    SocialNetwork::SetDefaultInstance(nullptr);
    CSFacebookManager::AuthStateChangeEvent.Clear();
  }
  // The player logged in to the network on this device's own account service.
  void LogIn() {
    const std::filesystem::path dir = Application::persistentDataPath();
    // Starts without accounts left by an earlier test; removing a file that does not exist is no
    // error.
    std::filesystem::remove(dir / "social.db");
    SocialNetwork::SetDefaultInstance(std::make_unique<SocialNetwork>(
        LocalAccountTransport((dir / "social.db").string(), (dir / "social_outbox.txt").string()),
        ""));
    auto* facebook = CSFacebookManager::instance;
    ASSERT_NE(facebook, nullptr);
    facebook->Init(nullptr);
    ASSERT_NE(facebook->network(), nullptr);
    // Must be set before Login: it replies immediately with a filled-in form, so no panel has to
    // be typed into.
    facebook->network()->loginDialog = [](const std::vector<std::string>&,
                                          std::function<void(std::optional<SocialLoginForm>)> f) {
      f(SocialLoginForm{"pat@example.com", "pat-secret", "Pat"});
    };
    facebook->Login(nullptr);
    ASSERT_TRUE(facebook->network()->Drain());
    Run(0.1);
    ASSERT_TRUE(facebook->IsLoggedIn());
  }
};

TEST_F(ShareRender, TheWinAlertsShareButtonPostsTheDrawnFrame) {
  ASSERT_NO_FATAL_FAILURE(Open("SevenSlots"));
  ASSERT_NO_FATAL_FAILURE(LogIn());
  EXPECT_EQ(ScreenCapture::Current(), _backend.get()) << "the window reads its frames";
  auto* alert = _world->FindPath("Canvas/RewardAlert")->GetComponent<CSAlertRewardAnim>();
  alert->AppearWithReward(12500, nullptr);
  Run(2.5);
  auto shot = Capture("share-alert.png");
  const Rgb button = shot->mean(Pixel("Canvas/RewardAlert/Board/Panel/Share") + Vec2{0, 22}, 5);
  EXPECT_GT(button.b, button.r + 30) << "the blue share button at the board's corner, " << button;

  // The frame the loop draws next is what is posted.
  std::string png, error;
  int answers = 0;
  // The callback writes to this test's locals by reference, so it has to run before they go out of
  // scope. The counter shows both when it ran and that it ran once.
  _backend->CapturePng([&](bool ok, std::string bytes, std::string why) {
    ++answers;
    EXPECT_TRUE(ok) << why;
    png = std::move(bytes);
    error = std::move(why);
  });
  EXPECT_EQ(answers, 0) << "not before the frame is drawn";
  ASSERT_TRUE(_backend->Frame(*_world));
  ASSERT_EQ(answers, 1);
  // The stream reads the bytes in place, so the string must outlive it. Loading does not close the
  // stream, hence the explicit close, placed before the assertion so that a failed decode does not
  // leak it.
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  SDL_Surface* read = IMG_LoadPNG_RW(rw);
  SDL_RWclose(rw);
  ASSERT_NE(read, nullptr) << IMG_GetError();
  EXPECT_EQ(read->w, _backend->pixelWidth());
  EXPECT_EQ(read->h, _backend->pixelHeight());
  SDL_FreeSurface(read);

  alert->OnShare();
  // Sharing needs a drawn frame first, so frames come before Drain; the frames after it let the
  // world act on the answer and open the message box.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(_backend->Frame(*_world));
  ASSERT_TRUE(CSFacebookManager::instance->network()->Drain());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(_backend->Frame(*_world));
  auto* box = _world->FindPath("Canvas/MessageBox")->GetComponent<CSMessageBox>();
  ASSERT_TRUE(box->active());
  EXPECT_EQ(box->title->text(), "Shared");
  Run(0.5);
  Capture("share-done.png");
}

// With Facebook promoted the settings carry its button; logged in, its logout.
TEST_F(ShareRender, TheSettingsShowTheFacebookButtonInBothStates) {
  ASSERT_NO_FATAL_FAILURE(Open("SevenSlots"));
  std::map<std::string, ConfigDefault> defaults(CSFirebaseRemoteConfig::Defaults().begin(),
                                                CSFirebaseRemoteConfig::Defaults().end());
  // Changes one key in a copy of the defaults, so the other settings keep their usual values.
  defaults["config_auth_type"] = std::string("facebook");
  CSFirebaseRemoteConfig::instance->Loaded(defaults);
  auto* button =
      _world->FindPath("Canvas/Settings/Board/Auth")->GetComponent<CSSettingsAuthButton>();
  button->UpdateButton();
  _world->FindPath("Canvas/Settings")->GetComponent<CSSettingsPanel>()->Appear();
  Run(1.0);
  auto out = Capture("settings-facebook.png");
  const std::string caption = "Canvas/Settings/Board/Auth/Facebook";
  EXPECT_EQ(_world->FindPath(caption)->GetComponentInChildren<RichLabel>()->text(),
            "<sprite name=icon_set_3> Connect To Facebook");
  ASSERT_NO_FATAL_FAILURE(LogIn());
  // The button is refreshed by hand after the login, as it was after the configuration loaded,
  // before its caption is read.
  button->UpdateButton();
  Run(0.2);
  auto in = Capture("settings-facebook-in.png");
  EXPECT_EQ(_world->FindPath(caption)->GetComponentInChildren<RichLabel>()->text(),
            "<sprite name=icon_set_3> Logout From Facebook");
  const Vec2 at = Pixel(caption.c_str());
  // Compares a strip of 600 by 80 pixels around the caption with the logged-out picture, so a text
  // changed in the label but not on screen would fail.
  EXPECT_GT(in->differing(*out, at - Vec2{300, 40}, at + Vec2{300, 40}), 200)
      << "the caption drawn anew";
}

}  // namespace
}  // namespace slots
