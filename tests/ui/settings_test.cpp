// The settings: the drop-down menu with its toggle, the full overlay, and the
// music that the switches govern.
#include <gtest/gtest.h>

#include <cmath>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameManager.h"
#include "core/CSGameSettings.h"
#include "core/CSSceneMusic.h"
#include "core/CSSoundManager.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "scenes/StorePanel.h"
#include "ui/CSSettingsPanel.h"
#include "ui/CSSettingsPanelSmall.h"

namespace slots {
namespace {

// Builds a small scene afresh for each test and drives it by object path, so the names given here
// and by BuildSettingsPanels are part of what the tests rely on. A change is checked where it
// should arrive: in the widgets, in the save through Saved(), and in the recorder that stands for
// the sound device.
class Settings : public testing::Test {
 protected:
  // The save file and the audio recorder both outlive a single test. They are emptied before the
  // world is built, or switches and play counts left by an earlier test would reach the new
  // components.
  void SetUp() override {
    CSSaveFile(SavePath()).Delete();
    Audio::recorder()->Clear();
    game.world().Build([&] {
      GameObject* services = GameObject::Create("Services");
      settings = services->AddComponent<CSGameSettings>();
      services->AddComponent<CSGameManager>();
      auto* sound = services->AddComponent<CSSoundManager>();
      // The name must match the track given to CSSceneMusic below and the one the music test
      // counts.
      sound->sounds.push_back({"music_lobby", true, 0.6f, {}});
      sound->sounds.push_back({"move", false, 1.0f, {}});
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      canvas->transform().size({1920, 1080});
      // Something to press beneath the menu.
      GameObject* under = GameObject::Create("Under", canvas);
      // As large as the canvas, so a press beside the menu, such as the one at {-600, -300}, still
      // lands on an object.
      under->transform().size({1920, 1080});
      under->AddComponent<Image>()->raycastTarget = true;
      GameObject* bar = GameObject::Create("Bar", canvas);
      // Half the canvas height is 540 and half the bar's is 50, so a centre at 490 puts the bar
      // flush with the top edge.
      bar->transform().localPosition({0, 490, 0});
      bar->transform().size({1920, 100});
      panel = BuildSettingsPanels(canvas, bar, {790, 2});
      canvas->AddComponent<CSSceneMusic>()->track = "music_lobby";
    });
    game.Step();
  }
  void TearDown() override { CSSaveFile(SavePath()).Delete(); }

  // The tap flips a toggle, so the menu must be closed on entry; on an open menu the same tap
  // would close it. A failed ASSERT returns from this helper alone, which is why the looping test
  // wraps the call in ASSERT_NO_FATAL_FAILURE.
  void OpenMenu() {
    game.Tap("Canvas/Bar/Menu");
    game.RunFor(0.4);
    ASSERT_TRUE(Menu()->show());
  }
  // Looked up again on each call and also used while the menu is closed: closing leaves the object
  // in place, so Find still has something to return.
  CSSettingsPanelSmall* Menu() {
    return game.Find("Canvas/Bar/MenuPanel")->GetComponent<CSSettingsPanelSmall>();
  }
  Toggle* MenuToggle() { return game.Find("Canvas/Bar/Menu")->GetComponent<Toggle>(); }
  RecordingAudio& audio() { return *Audio::recorder(); }

  HeadlessGame game;
  CSGameSettings* settings = nullptr;
  CSSettingsPanel* panel = nullptr;
};

TEST_F(Settings, RestorePurchasesIsOfferedOnlyWhereTheStoreRestores) {
  // The button is built in any case and merely kept inactive, so the test first proves that it
  // exists and then that the opened panel does not show it.
  GameObject* restore = panel->board->Find("Content/Restore");
  ASSERT_NE(restore, nullptr);
  panel->Appear();
  EXPECT_FALSE(restore->activeSelf()) << "no store here restores: no button that does nothing";
}

TEST_F(Settings, SoundSwitchedOffInTheMenuShowsOffInTheOverlay) {
  OpenMenu();
  game.Tap("Canvas/Bar/MenuPanel/Sound");
  game.Step();
  EXPECT_FALSE(Saved().sound);
  game.Tap("Canvas/Bar/MenuPanel/Settings");
  game.RunFor(0.5);
  EXPECT_TRUE(panel->active());
  EXPECT_FALSE(panel->soundToggle()->isOn());
  // The music toggle was not touched, so this shows that the two switches are kept apart.
  EXPECT_TRUE(panel->musicToggle()->isOn());
  EXPECT_EQ(Time::timeScale(), 0) << "the overlay freezes the game";
  EXPECT_FALSE(Menu()->show()) << "the menu gave way to the overlay";
  // And back: switched on in the overlay, the menu shows it on when it opens again.
  panel->soundToggle()->isOn(true);
  game.Tap("Canvas/Settings/Board/Close");
  game.RunFor(0.5);
  EXPECT_FALSE(panel->active());
  EXPECT_EQ(Time::timeScale(), 1);
  OpenMenu();
  EXPECT_TRUE(game.Find("Canvas/Bar/MenuPanel/Sound")->GetComponent<Toggle>()->isOn());
  EXPECT_TRUE(Saved().sound);
}

TEST_F(Settings, TheVolumeSliderSavesAndSetsTheMasterVolumeAtOnce) {
  panel->Appear();
  game.RunFor(0.5);
  GameObject* track = game.Find("Canvas/Settings/Board/Content/Volume/Slider");
  const Vec2 centre = track->transform().WorldCenter();
  const float width = track->transform().size().x;
  // The left edge is centre.x - width / 2, and 0.3 of the width is added to it. On a track 400
  // wide centred at 0 that is -200 + 120 = -80, which should read as 0.3.
  game.pointer().PointerDown({centre.x - width / 2 + 0.3f * width, centre.y});
  game.Step();
  const float value = panel->volumeSlider()->value();
  EXPECT_NEAR(value, 0.3f, 0.01f);
  // Compared exactly with the slider's own value, not with 0.3: the same float has to reach the
  // settings, the save and the master volume unchanged. The pointer is still down here, so none of
  // this may wait for the release.
  EXPECT_EQ(settings->volume(), value);
  EXPECT_EQ(Saved().volume, value);
  EXPECT_EQ(audio().masterVolume(), value) << "while the overlay is still open";
  EXPECT_TRUE(panel->active());
  game.pointer().PointerUp({centre.x, centre.y});
}

TEST_F(Settings, APressOutsideTheMenuClosesItAPressOnItDoesNot) {
  OpenMenu();
  game.Tap("Canvas/Bar/MenuPanel/SoundRow");  // on the menu, not on a control
  game.RunFor(0.4);
  EXPECT_TRUE(Menu()->show());
  game.TapAt({-600, -300});
  game.RunFor(0.4);
  EXPECT_FALSE(Menu()->show());
  // The toggle has to follow when the menu closes by itself. Were it still on, the next tap on it
  // would switch it off instead of opening the menu.
  EXPECT_FALSE(MenuToggle()->isOn());
  EXPECT_EQ(game.Find("Canvas/Bar/MenuPanel")->transform().localScale().x, 0);
  // The toggle itself opens and closes it.
  OpenMenu();
  game.Tap("Canvas/Bar/Menu");
  game.RunFor(0.4);
  EXPECT_FALSE(Menu()->show());
}

TEST_F(Settings, ContactUsWritesToSupportWithTheSubjectHiAndNoBody) {
  OpenMenu();
  game.Tap("Canvas/Bar/MenuPanel/Contact");
  game.Step();
  // An ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(HeadlessBackend::openedUrls().empty());
  EXPECT_EQ(HeadlessBackend::openedUrls().back(),
            "mailto:support@slotsgame.example?subject=Hi&body=");
  // Text is escaped byte by byte as UTF-8, so one accented letter gives two escapes. A space
  // becomes %20 and a plus %2B, while & and = are escaped because they would otherwise split the
  // query of the mailto address.
  const std::pair<const char*, const char*> escaped[] = {
      {"Hi", "Hi"},
      {"", ""},
      {"Hi there", "Hi%20there"},
      {"1+1", "1%2B1"},
      {"a&b=c", "a%26b%3Dc"},
      {"gr\xC3\xBC\xC3\x9F", "gr%C3%BC%C3%9F"},
  };
  for (const auto& [text, want] : escaped) EXPECT_EQ(CSSettingsPanelSmall::Escape(text), want);
}

// Contact Us says what became of the e-mail: handed to the mail program, or not
// (no mail program, no address); it never says a message went when none could.
TEST_F(Settings, ContactUsTellsWhetherAMailProgramTookTheMessage) {
  // Each row sets whether opening an address is refused, the support address, and the start of the
  // log line expected in answer.
  const struct {
    bool refuse;
    std::string address;
    const char* told;
  } cases[] = {
      {false, "support@slotsgame.example",
       "CONTACT US: A message to support@slotsgame.example was handed to your mail program: "
       "send it from there. If none opened, write to that address."},
      {true, "support@slotsgame.example",
       "CONTACT US: No mail program could be opened, so nothing was sent. Write to us at "
       "support@slotsgame.example."},
      {false, "", "CONTACT US: Support cannot be reached from this game right now."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    HeadlessBackend::RefuseUrls(c.refuse);
    CSGameManager::instance->supportEmail = c.address;
    // Drops the lines of the previous case, which could otherwise satisfy or fail this one.
    Debug::ClearCaptured();
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    game.Tap("Canvas/Bar/MenuPanel/Contact");
    game.RunFor(0.4);
    bool told = false, sent = false;
    for (const LogLine& line : Debug::Captured()) {
      // rfind with position 0 can match at the start alone, so this is a prefix test.
      told = told || line.text.rfind(c.told, 0) == 0;
      // Can turn true only in the case that refuses: there, a line claiming the message was handed
      // over would be false.
      sent = sent || (line.text.find("handed to") != std::string::npos && c.refuse);
    }
    EXPECT_TRUE(told);
    EXPECT_FALSE(sent);
    EXPECT_FALSE(Menu()->show()) << "the menu makes way for the answer";
  }
  // The refusal is set on the class, not on the fixture, so it is left off for the tests that
  // follow.
  HeadlessBackend::RefuseUrls(false);
}

TEST_F(Settings, TheMusicPlaysUnderBothSwitches) {
  game.Step();
  EXPECT_EQ(audio().playingCount("music_lobby"), 1);
  panel->Appear();
  game.RunFor(0.5);
  panel->musicToggle()->isOn(false);
  game.Step();
  EXPECT_FALSE(Saved().music);
  EXPECT_EQ(audio().playingCount("music_lobby"), 0);
  panel->musicToggle()->isOn(true);
  game.Step();
  EXPECT_EQ(audio().playingCount("music_lobby"), 1);
  // The music switch is on again at this point, so the silence checked next can come from the
  // sound switch alone.
  panel->soundToggle()->isOn(false);
  game.Step();
  EXPECT_EQ(audio().playingCount("music_lobby"), 0) << "the sound switch silences it too";
  panel->soundToggle()->isOn(true);
  game.Step();
  // count adds up the starts while playingCount tells what sounds now. The three starts are the
  // scene's own, the music switched back on, and the sound switched back on.
  EXPECT_EQ(audio().count("music_lobby"), 3) << "started three times in all, never twice at once";
  EXPECT_EQ(audio().playingCount("music_lobby"), 1);
}

}  // namespace
}  // namespace slots
