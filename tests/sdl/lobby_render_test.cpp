// The lobby drawn by the window backend off-screen: today's card lit, the last
// chosen tile marked, and the wheel's picture turned so the drawn sector is
// the one under the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "lobby/CSBonusWheel.h"
#include "platform/Input.h"
#include "scenes/Scenes.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

class LobbyRender : public SceneRenderTest {
 protected:
  // The lobby of a player past the welcome bonus who last played Classic Seven.
  void OpenLobby() {
    CSGameData data;
    data.coins = 50000;
    data.firstLunch = 2;
    data.selectedTheme = "SevenSlotsLoading";
    ASSERT_NO_FATAL_FAILURE(OpenOn(data, "GameLobby", 1280, 720, 1.5));
  }
  // Canvas units to window pixels around an object's centre.
  Vec2 At(const char* path, Vec2 offset) {
    const Vec2 c = Pixel(path);
    const Vec2 right = _world->system<PointerInput>().CanvasToScreen(
        _world->FindPath(path)->transform().WorldCenter() + offset);
    return right.x == c.x && right.y == c.y ? c : right;
  }
};

int Brightness(Rgb c) {
  return c.r + c.g + c.b;
}

TEST_F(LobbyRender, TodaysCardIsLitAndTheLastTileMarked) {
  ASSERT_NO_FATAL_FAILURE(OpenLobby());
  auto shot = Capture("lobby.png");
  const Rgb today = shot->mean(Pixel("Canvas/DailyReward/Day 0"), 8);
  const Rgb tomorrow = shot->mean(Pixel("Canvas/DailyReward/Day 1"), 8);
  EXPECT_GT(Brightness(today), Brightness(tomorrow) + 120) << today << " vs " << tomorrow;
  // The gold frame round the marked tile (its rim 248 units up, the row scaled by 0.9).
  const Rgb marked = shot->mean(At("Canvas/Themes/SevenSlots", {0, 223}), 2);
  const Rgb other = shot->mean(At("Canvas/Themes/Zombieland", {0, 223}), 2);
  EXPECT_GT(marked.r + marked.g, other.r + other.g + 150) << marked << " vs " << other;
}

TEST_F(LobbyRender, TheSectorUnderThePointerIsTheOneTheWheelIsTurnedTo) {
  ASSERT_NO_FATAL_FAILURE(OpenLobby());
  _world->FindPath("Canvas/Wheel")->GetComponent<CSBonusWheel>()->Appear();
  Run(1.0);
  GameObject* wheel = _world->FindPath("Canvas/Wheel/Content/Wheel");
  // Inside the top sector beside its amount: 85% out, 7 degrees off the middle.
  const float r = wheel->transform().size().x / 2 * 0.85f;
  const Vec2 spot{r * std::sin(7 * 3.14159265f / 180), r * std::cos(7 * 3.14159265f / 180)};
  struct Case {
    int sector;
    bool (*colour)(Rgb);
    const char* what;
  } cases[] = {
      {0, [](Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }, "red (100K)"},
      {1, [](Rgb c) { return c.r > 150 && c.g > 110 && c.b < c.g - 60; }, "gold (300K)"},
      {3, [](Rgb c) { return c.b > c.r + 40; }, "blue (10K)"},
      {2, [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30; }, "green (75K)"},
  };
  for (const Case& c : cases) {
    wheel->transform().localRotation(24.0f * static_cast<float>(c.sector));
    auto shot = Capture("lobby_wheel_" + std::to_string(c.sector) + ".png");
    const Rgb seen = shot->mean(At("Canvas/Wheel/Content/Wheel", spot), 2);
    EXPECT_TRUE(c.colour(seen)) << "sector " << c.sector << " should be " << c.what << ", is "
                                << seen;
  }
}

}  // namespace
}  // namespace slots
