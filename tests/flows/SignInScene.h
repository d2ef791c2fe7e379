#pragma once
// A screen with the coin store, the settings overlay and the sign-in panels,
// on the device's own account service, and the player's ways through them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSAppear.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "platform/Input.h"
#include "platform/ui/RichLabel.h"
#include "scenes/AuthPanels.h"
#include "store/StoreScene.h"
#include "ui/CSSettingsPanel.h"

namespace slots {

constexpr const char* kButton = "Canvas/Settings/Board/Auth/Email";
constexpr const char* kEmail = "Canvas/AuthEmail";

class SignInPanels : public testing::Test {
 protected:
  void SetUp() override {
    ForgetEverything();
    scene.Launch({}, {}, true, 1000);
    CSFirebaseRemoteConfig* remote = nullptr;
    scene.game->world().Build([&] {
      if (!config.empty())
        remote = GameObject::Create("RemoteConfig")->AddComponent<CSFirebaseRemoteConfig>();
      GameObject* canvas = scene.store->gameObject()->parent();
      GameObject* bar = GameObject::Create("Bar", canvas);
      settings = BuildSettingsPanels(canvas, bar, {790, 2});
      button = BuildAuthPanels(canvas, settings, scene.bank);
    });
    if (remote) {
      std::map<std::string, ConfigDefault> values(config.begin(), config.end());
      for (const auto& [key, value] : CSFirebaseRemoteConfig::Defaults())
        values.emplace(key, value);
      remote->Loaded(values);
    }
    UseService();
    scene.auth->Loaded();
    scene.Started();
  }
  // Puts another account service in place before the game loads the default one.
  virtual void UseService() {}
  void TearDown() override {
    scene.Close();
    ForgetEverything();
  }

  std::string Caption(const char* path = kButton) {
    return scene.game->Find(path)->GetComponentInChildren<RichLabel>()->text();
  }
  template <class T>
  T* At(const std::string& path) {
    GameObject* go = scene.game->Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  bool Open(const char* path) { return At<CSAppear>(path)->active(); }
  // Types into the form the way a player does: the e-mail, tab, the password.
  void Fill(const std::string& email, const std::string& password) {
    ASSERT_TRUE(scene.game->Tap(std::string(kEmail) + "/Board/Email"));
    scene.game->Step();
    scene.game->Type(email);
    scene.game->pointer().Tab();
    scene.game->Type(password);
  }
  // The requests in flight answered, and a frame to hand the answers over.
  void Settle() {
    ASSERT_TRUE(scene.auth->auth->Drain());
    scene.game->Step();
  }
  void OpenSettingsAndTapTheButton(const char* path = kButton) {
    settings->Appear();
    scene.game->RunFor(0.5);
    ASSERT_TRUE(scene.game->Tap(path));
    scene.game->RunFor(0.5);
  }

  // The sign-in reward is up with its 2000 coins; collected, it is in the bank.
  void CollectTheReward(float bankAfter) {
    auto* reward = At<CSAlertRewardAnim>("Canvas/AuthReward");
    ASSERT_TRUE(reward->active());
    EXPECT_EQ(reward->reward(), 2000.0f);
    scene.game->RunFor(2.0);
    reward->OnCollect();
    scene.game->RunFor(2.0);
    EXPECT_EQ(scene.bank->bank(), bankAfter);
  }

  // Remote values in place of the built-in ones, set before SetUp.
  std::map<std::string, ConfigDefault> config;
  StoreScene scene;
  CSSettingsPanel* settings = nullptr;
  CSSettingsAuthButton* button = nullptr;
};

}  // namespace slots
