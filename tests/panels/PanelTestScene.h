#pragma once
// A machine screen's services for the panel and alert tests: the settings
// service over a fresh save file, and the sound service with the effects the
// panels play, recorded by the headless audio.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "core/CSSoundManager.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace slots::testing {

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CSSaveFile(SavePath()).Delete();
    rec = Audio::recorder();
    ASSERT_NE(rec, nullptr);
    rec->Clear();
    game.world().Build(
        [&] { settings = GameObject::Create("Settings")->AddComponent<CSGameSettings>(); });
    game.world().Build([&] {
      sound = GameObject::Create("Sound")->AddComponent<CSSoundManager>();
      for (const char* name : {"slot_coins", "Win_0", "Win_1", "levelup", "spin_start", "reel_stop",
                               "spin_stop", "move"})
        sound->sounds.push_back({name, false, 1.0f, {}});
      sound->sounds.push_back({"reel_spin", true, 1.0f, {}});
    });
    Debug::ClearCaptured();
  }

  // Objects made in `make` wake together once it returns, references set.
  void Build(const std::function<void()>& make) { game.world().Build(make); }

  static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return GameObject::Create(name, parent);
  }
  template <class T>
  static T* Make(const std::string& name, GameObject* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<T>();
  }

  HeadlessGame game;
  RecordingAudio* rec = nullptr;
  CSGameSettings* settings = nullptr;
  CSSoundManager* sound = nullptr;
};

}  // namespace slots::testing
