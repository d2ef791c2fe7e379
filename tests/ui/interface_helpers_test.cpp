// The small interface components: tap sounds, the scaler, the frame-time
// display, drop-down sorting and linked sliders.
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSSoundManager.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "ui/CSFPSDisplay.h"
#include "ui/CSInterfaceHelpers.h"
#include "ui/CSSliderGroup.h"

namespace slots {
namespace {

// Counts playbacks of the "move" clip, which the recorder adds up, so each expected number
// includes the taps before it: two buttons make 2, and the menu switch going on and off makes 4.
// The save is deleted at both ends so that a stored sound setting neither reaches this test nor
// outlives it.
TEST(TapSounds, EveryButtonAndSwitchOfAScreenClicks) {
  CSSaveFile(SavePath()).Delete();
  auto game = HeadlessGame::Open("SevenSlots");
  game->RunFor(0.5);
  // Drops whatever played while the screen was starting, so the counts below begin at zero.
  Audio::recorder()->Clear();
  ASSERT_TRUE(game->Tap("Canvas/TopPanel/BuyCoins"));
  game->Step();
  EXPECT_EQ(Audio::recorder()->count("move"), 1);
  game->RunFor(0.5);
  ASSERT_TRUE(game->Tap("Canvas/Store/Board/Close"));
  game->RunFor(0.6);
  EXPECT_EQ(Audio::recorder()->count("move"), 2);
  ASSERT_TRUE(game->Tap("Canvas/TopPanel/Menu"));  // a switch, on
  game->RunFor(0.5);
  ASSERT_TRUE(game->Tap("Canvas/TopPanel/Menu"));  // and off
  game->Step();
  EXPECT_EQ(Audio::recorder()->count("move"), 4);
  // Sound off: the taps are silent.
  CSSoundManager::instance->sound(false);
  // The tap still lands, so only the sound switch can keep the running count at 4.
  ASSERT_TRUE(game->Tap("Canvas/TopPanel/Menu"));
  game->Step();
  EXPECT_EQ(Audio::recorder()->count("move"), 4);
  CSSaveFile(SavePath()).Delete();
}

TEST(GameScaler, TheDeviceChoosesTheAxisOthersKeepTheScreensOwn) {
  const std::pair<const char*, float> cases[] = {
      {"iPad8,1", 0.0f}, {"iPhone12,3", 1.0f}, {"Desktop Linux", 0.5f}, {"ipad", 0.5f}};
  for (const auto& [model, match] : cases) {
    // Installed before the canvas is built, so the model is in place whenever the component reads
    // it. The lambda holds its own copy of the string.
    Application::Install(
        {.deviceModel = [m = std::string(model)] { return m; }, .openUrl = {}, .quit = {}});
    HeadlessGame game;
    CanvasScaler* scaler = nullptr;
    game.world().Build([&] {
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      scaler = canvas->AddComponent<CanvasScaler>();
      // Set before CSGameScaler is added; written later, it could overwrite the component's
      // choice.
      scaler->matchWidthOrHeight(0.5f);
      canvas->AddComponent<CSGameScaler>();
    });
    EXPECT_EQ(scaler->matchWidthOrHeight(), match) << model;
  }
  // Repeats the setup of test_main, since the loop left application hooks with an empty openUrl
  // and quit.
  HeadlessBackend::Install();
}

// The average starts at 0 and moves a tenth of the way to each new frame time, and a key press
// flips the display on and off.
TEST(FPSDisplay, SmoothsTheRealFrameTimeAndShowsItOnAKey) {
  EXPECT_EQ(CSFPSDisplay::Format(1.0f / 60), "16.7 ms (60 fps)");
  EXPECT_EQ(CSFPSDisplay::Format(0.05f), "50.0 ms (20 fps)");
  HeadlessGame game;
  CSFPSDisplay* fps = CSFPSDisplay::Create();
  EXPECT_FALSE(fps->shown());
  // With scaled time stopped, the values below can only come from real frame time.
  game.world().time().timeScale = 0;  // the game's time scale does not matter
  game.Step(0.02);
  // One frame from zero: 0 + 0.1 * (0.02 - 0) = 0.002.
  EXPECT_FLOAT_EQ(fps->deltaTime(), 0.002f);
  // Each frame leaves nine tenths of the gap, so after 200 more it is far below the tolerance.
  for (int i = 0; i < 200; ++i) game.Step(0.02);
  EXPECT_NEAR(fps->deltaTime(), 0.02f, 1e-4);
  game.pointer().KeyDown(CSFPSDisplay::kKey);
  game.Step(0.02);
  EXPECT_TRUE(fps->shown());
  EXPECT_EQ(fps->text(), "20.0 ms (50 fps)");
  GameObject* text = game.Find("FPSDisplay/Text");
  // 1080 / 50 is 21.6, cut to a whole 21. The canvas has its origin in the middle and its top edge
  // at 540, so a text 21 high touching that edge has its centre at 529.5.
  EXPECT_EQ(text->transform().size().y, 21) << "a fiftieth of 1080 pixels";
  EXPECT_EQ(text->GetComponent<Label>()->fontSize, 21);
  EXPECT_EQ(text->transform().WorldCenter().y, 540 - 10.5f) << "at the top";
  game.pointer().KeyDown(CSFPSDisplay::kKey);
  game.Step(0.02);
  EXPECT_FALSE(fps->shown());
  EXPECT_FALSE(text->activeSelf());
}

// Uses a bare canvas in place of a real drop-down, as the component acts on the canvas of its own
// object.
TEST(DropDownSorting, AnOpenedListGoesOnTheTopLayerEachTimeItIsEnabled) {
  HeadlessGame game;
  Canvas* canvas = nullptr;
  GameObject* list = nullptr;
  game.world().Build([&] {
    list = GameObject::Create("Dropdown List");
    canvas = list->AddComponent<Canvas>();
    list->AddComponent<DropDownLayerSorting>();
  });
  EXPECT_EQ(canvas->sortingLayerName(), "Top");
  // Puts another layer in place first; otherwise the last check would pass on the value left from
  // the build.
  canvas->sortingLayerName("Default");
  list->SetActive(false);
  list->SetActive(true);
  EXPECT_EQ(canvas->sortingLayerName(), "Top");
  // Without a canvas there is nothing to lift.
  game.world().Build([&] { GameObject::Create("Plain")->AddComponent<DropDownLayerSorting>(); });
}

// The first slider goes from 0 to 0.3, so the second drops from 0.8 to 0.5; the next change is
// only 0.1, which takes it to 0.4. That works because startValue follows the first slider after
// each change.
TEST(SliderGroup, OnlyTheSecondSliderMovesByTheOppositeOfTheChange) {
  HeadlessGame game;
  Slider* s[3] = {};
  CSSliderGroup* group = nullptr;
  game.world().Build([&] {
    GameObject* go = GameObject::Create("Group");
    // The loop variable is a reference to the array's pointer, so the new sliders are stored in s
    // for the lines below.
    for (auto*& slider : s) slider = GameObject::Create("Slider", go)->AddComponent<Slider>();
    s[1]->value(0.8f);
    s[2]->value(0.5f);
    group = go->AddComponent<CSSliderGroup>();
    for (Slider* slider : s) group->sliders.emplace_back(slider);
  });
  game.Step();
  s[0]->value(0.3f);
  EXPECT_FLOAT_EQ(s[1]->value(), 0.5f);
  EXPECT_FLOAT_EQ(s[2]->value(), 0.5f) << "the later ones receive no change";
  EXPECT_FLOAT_EQ(group->startValue, 0.3f);
  s[0]->value(0.4f);
  EXPECT_FLOAT_EQ(s[1]->value(), 0.4f);
}

}  // namespace
}  // namespace slots
