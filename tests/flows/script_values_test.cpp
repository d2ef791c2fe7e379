/*
 * Checks that script values read the settings record afresh on each request, and give a
 * placeholder text until the settings service exists. The values are registered before that
 * service is built, so registration can't depend on it.
 */
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "core/CSGameSettings.h"
#include "platform/script/Script.h"
#include "scenes/Scenes.h"

namespace slots {
namespace {

TEST(ScriptValues, GameStateReadsTheLiveSaveRecord) {
  HeadlessGame game;
  RegisterGameValues();
  EXPECT_EQ(ScriptValues::Get("coins"), "(no game data)") << "before the settings service exists";
  CSGameSettings* settings = nullptr;
  game.world().Build(
      [&] { settings = GameObject::Create("Settings")->AddComponent<CSGameSettings>(); });
  ASSERT_EQ(CSGameSettings::instance, settings);
  settings->data.coins = 1500.5f;
  settings->data.level = 7;
  settings->data.sound = false;
  EXPECT_EQ(ScriptValues::Get("coins"), "1500.5");
  EXPECT_EQ(ScriptValues::Get("level"), "7");
  EXPECT_EQ(ScriptValues::Get("sound"), "false");
  // A whole float prints without a decimal part.
  settings->data.coins = 20;
  EXPECT_EQ(ScriptValues::Get("coins"), "20") << "read at the moment of asking";
}

}  // namespace
}  // namespace slots
