/*
 * Runs small text scripts against a headless game and checks their exit code, printed output,
 * error text and effect on the game. The fixture builds a canvas with a button that counts its
 * clicks in a label; Run feeds a script to a new runner, whose host turns each requested frame
 * into one game step. The game itself lasts for the whole test, so clicks, clock and frame count
 * carry over from one script to the next. Expected frame counts follow from frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <sstream>

#include "HeadlessGame.h"
#include "platform/Assets.h"
#include "platform/script/Script.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace slots {
namespace {

class StepHost final : public ScriptHost {
 public:
  explicit StepHost(HeadlessGame& g) : _g(g) {}
  World& world() override { return _g.world(); }
  bool Frame() override {
    _g.Step();
    return true;
  }
  // Reports the same frame length that Step uses, so seconds in a script turn into a fixed number
  // of frames: 0.5 s is 30.
  double fixedFrame() const override { return HeadlessGame::kFrame; }
  // Keeps the path and succeeds without drawing anything. The note is not an error; the runner
  // passes it on to the error stream.
  bool Screenshot(const std::string& path, std::string&, std::string& note) override {
    shots.push_back(path);
    note = "no window";
    return true;
  }
  std::vector<std::string> shots;

 private:
  // The host only borrows the game. The fixture declares the game before the host, so the game is
  // also destroyed after it.
  HeadlessGame& _g;
};

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    _game.world().Build([&] {
      GameObject* root = GameObject::Create("Canvas");
      root->AddComponent<Canvas>();
      root->transform().size({1920, 1080});
      GameObject* go = GameObject::Create("Spin", root);
      go->transform().localPosition({100, -50});
      go->transform().size({200, 100});
      go->AddComponent<Image>(Assets::RegisterSprite("test/spin", 200, 100));
      auto* button = go->AddComponent<Button>();
      GameObject* text = GameObject::Create("Count", root);
      _count = text->AddComponent<Label>("0");
      // The label shows the number of clicks, which lets a script assert on a click by reading
      // text.
      button->onClick.Add([this] { _count->text(std::to_string(++_clicks)); });
      GameObject::Create("Hidden", root)->SetActive(false);
    });
  }
  int Run(const std::string& script) {
    // Both streams are emptied first, so after a run they hold that script's output alone.
    _out.str("");
    _err.str("");
    std::istringstream in(script);
    ScriptRunner runner(_host, _out, _err);
    return runner.Run(in, "t.script");
  }

  HeadlessGame _game;
  StepHost _host{_game};
  std::ostringstream _out, _err;
  Label* _count = nullptr;
  int _clicks = 0;
};

TEST_F(Script, RunsLinesInOrderAndStopsAtTheFirstFailureWithItsLine) {
  EXPECT_EQ(Run("# a comment\n\ntap Canvas/Spin\nassert Canvas/Count.text == 2\ntap Canvas/Spin\n"),
            1);
  EXPECT_EQ(_err.str(), "t.script:4: assert Canvas/Count.text == \"2\" failed: it is \"1\"\n");
  EXPECT_EQ(_clicks, 1) << "nothing after the failure runs";

  EXPECT_EQ(Run("tap Canvas/Spin\ntap Canvas/Nope\n"), 1);
  EXPECT_EQ(_err.str(), "t.script:2: no object at \"Canvas/Nope\"\n");
  EXPECT_EQ(Run("print Canvas/Spin.wobble"), 1);
  EXPECT_EQ(_err.str(), "t.script:1: \"Canvas/Spin\" has no property \"wobble\"\n");
  EXPECT_EQ(Run("jump Canvas/Spin"), 1);
  EXPECT_NE(_err.str().find("t.script:1: unknown command \"jump\""), std::string::npos);
  for (const char* bad : {"wait soon", "wait -1", "clock 2026-13-01 00:00:00", "clock +x",
                          "assert Canvas/Spin.active", "press Canvas/Spin", "key escape",
                          "drag Canvas/Spin 10 0", "drag Canvas/Spin x 0 1"}) {
    EXPECT_EQ(Run(bad), 1) << bad;
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // message begins with the file and line.
    EXPECT_EQ(_err.str().rfind("t.script:1: ", 0), 0u) << bad << ": " << _err.str();
  }
}

// Amounts no run can play, and dates that do not exist, are refused at their
// line; the clock and the frame count stay where they were.
TEST_F(Script, RefusesWaitsAndClocksThatCannotBe) {
  struct Case {
    const char* line;
    const char* says;
  };
  // The waits cover values that are not finite as well as finite ones beyond the limit. At 60
  // frames a second 1e12 s would still fit a 64-bit frame count and 1e20 s would not, yet both get
  // the same answer. The dates include a 29 February in a year that is not a leap year.
  const Case cases[] = {
      {"wait inf", "t.script:1: \"inf\" is not a number of seconds"},
      {"wait nan", "t.script:1: \"nan\" is not a number of seconds"},
      {"wait 1e20", "t.script:1: 1e20 seconds is longer than the longest wait (3600 s)"},
      {"wait 1e12", "t.script:1: 1e12 seconds is longer than the longest wait (3600 s)"},
      {"press Canvas/Spin 1e9", "t.script:1: 1e9 seconds is longer than the longest wait"},
      {"clock +1e30", "t.script:1: clock +1e30 moves the clock out of the years 1 to 9999"},
      {"clock +inf", "t.script:1: clock +SECONDS (or +Nm, +Nh, +Nd): \"+inf\" is not one"},
      {"clock +nan", "t.script:1: clock +SECONDS (or +Nm, +Nh, +Nd): \"+nan\" is not one"},
      {"clock -1e6d", "t.script:1: clock -1e6d moves the clock out of the years 1 to 9999"},
      {"clock 2026-02-30 10:00:00",
       "t.script:1: clock 2026-02-30 10:00:00: there is no day 30 in 2026-02"},
      {"clock 2025-02-29 10:00:00",
       "t.script:1: clock 2025-02-29 10:00:00: there is no day 29 in 2025-02"},
      {"clock 2026-04-31 00:00:00",
       "t.script:1: clock 2026-04-31 00:00:00: there is no day 31 in 2026-04"},
  };
  for (const Case& c : cases) {
    // Taken afresh for each case, so that a refused line which still moved the clock or ran a
    // frame is caught at that line.
    const DateTime clock = DeviceClock::Now();
    const int64_t frame = _game.world().time().frameCount;
    EXPECT_EQ(Run(c.line), 1) << c.line;
    EXPECT_EQ(_err.str().rfind(c.says, 0), 0u) << c.line << ": " << _err.str();
    EXPECT_EQ(DeviceClock::Now(), clock) << c.line;
    EXPECT_EQ(_game.world().time().frameCount, frame) << c.line;
  }
  // What is possible still runs.
  EXPECT_EQ(Run("clock 2028-02-29 10:00:00\nclock +1d\nwait 0.5"), 0) << _err.str();
  // 2028 is a leap year, so a day after 29 February is 1 March, and the wait moves the clock by
  // another half second. The tolerance is one millisecond, because 30 frames of 1/60 s need not
  // add up to exact ticks.
  const TimeSpan off =
      DeviceClock::Now() - (DateTime::FromCivil(2028, 3, 1, 10, 0, 0) + TimeSpan::FromSeconds(0.5));
  EXPECT_LT(std::abs(off.ticks), TimeSpan::kTicksPerSecond / 1000) << "frames of 1/60 s";
}

// A wait for a condition ends at the first frame it holds, waits through values
// that do not exist yet, and fails at its limit saying what it last saw.
TEST_F(Script, WaitsUntilAConditionHoldsOrItsLimit) {
  // Frames are counted from here, so the numbers below do not depend on what the fixture ran
  // before.
  const int64_t f0 = _game.world().time().frameCount;
  auto frames = [&] { return _game.world().time().frameCount - f0; };
  ScriptValues::Register("ready", [&] { return std::string(frames() >= 20 ? "yes" : "no"); });
  EXPECT_EQ(Run("wait 5 until ready == yes"), 0) << _err.str();
  EXPECT_EQ(frames(), 20);
  EXPECT_EQ(Run("wait 5 until ready != no"), 0) << "holds at once: no frame";
  EXPECT_EQ(frames(), 20);

  EXPECT_EQ(Run("wait 0.5 until Canvas/Count.text == 1"), 1);
  EXPECT_EQ(_err.str(),
            "t.script:1: after 0.5 s: wait until Canvas/Count.text == \"1\" failed: it is \"0\"\n");
  // The failed wait used its whole limit: 0.5 s is 30 frames, on top of the 20 before.
  EXPECT_EQ(frames(), 50);

  // Makes the name unknown for the next wait, and also drops a function that refers to this test's
  // locals. The 0.25 s then add 15 frames, giving 65.
  ScriptValues::Unregister("ready");
  EXPECT_EQ(Run("wait 0.25 until ready == yes"), 1);
  EXPECT_EQ(_err.str(), "t.script:1: after 0.25 s: no object or value at \"ready\"\n");
  EXPECT_EQ(frames(), 65) << "what is not there yet is waited for";

  for (const char* bad :
       {"wait 1 until ready", "wait soon until ready == yes", "wait 1e9 until a == b"}) {
    EXPECT_EQ(Run(bad), 1) << bad;
    EXPECT_EQ(_err.str().rfind("t.script:1: ", 0), 0u) << bad << ": " << _err.str();
  }
  EXPECT_EQ(frames(), 65) << "a malformed wait runs no frame";
}

TEST_F(Script, ReadsObjectPropertiesAndGameValues) {
  ScriptValues::Register("coins", [] { return std::string("1500"); });
  EXPECT_EQ(Run("print Canvas/Spin.position\nprint Canvas/Spin.size\nprint Canvas/Spin.sprite\n"
                "print Canvas/Spin.interactable\nprint Canvas/Hidden.active\n"
                "print Canvas/Count.text\nprint coins\nprint Canvas/Count.color\n"),
            0)
      << _err.str();
  // One line for each print, in order: vectors are joined by commas, flags are written as words,
  // and a registered game value is read by its bare name.
  EXPECT_EQ(_out.str(), "100,-50\n200,100\ntest/spin\ntrue\nfalse\n0\n1500\n1,1,1,1\n");
  // Numbers compare with a tolerance; != holds when they differ.
  EXPECT_EQ(Run("assert Canvas/Spin.position == 100.00001,-50\n"
                "assert Canvas/Spin.position != 100,-51\nassert coins == \"1500\"\n"),
            0)
      << _err.str();
  // With the value gone the same print fails, so an unknown name is an error and not an empty
  // line.
  ScriptValues::Unregister("coins");
  EXPECT_EQ(Run("print coins"), 1);
}

TEST_F(Script, TimeMovesOnlyByWaitsPressesAndClockCommands) {
  const int64_t f0 = _game.world().time().frameCount;
  ASSERT_EQ(Run("wait 0.5\n"), 0);
  EXPECT_EQ(_game.world().time().frameCount - f0, 30);
  // A long press holds for its frames and still clicks on release.
  ASSERT_EQ(Run("press Canvas/Spin 1\n"), 0) << _err.str();
  // Holding for 1 s adds 60 frames to the 30 of the wait.
  EXPECT_EQ(_game.world().time().frameCount - f0, 90);
  EXPECT_EQ(_clicks, 1);

  ASSERT_EQ(Run("clock 2027-02-28 23:59:30\nclock +45\nprint clock\nclock +2d\nprint clock\n"
                "clock -1h\nprint clock\n"),
            0)
      << _err.str();
  // 45 s after 23:59:30 on the last day of February is 00:00:15 on 1 March. The seconds stay at 15
  // in all three lines, because clock commands and prints run no frames.
  EXPECT_EQ(_out.str(), "2027-03-01 00:00:15\n2027-03-03 00:00:15\n2027-03-02 23:00:15\n");
}

TEST_F(Script, DragMovesThePointerAcrossFramesFromTheObjectsCentre) {
  Slider* slider = nullptr;
  _game.world().Build([&] {
    GameObject* track = GameObject::Create("Volume", _game.Find("Canvas"));
    track->transform().localPosition({0, 300});
    track->transform().size({400, 40});
    track->AddComponent<Image>();
    slider = track->AddComponent<Slider>();
  });
  // Half matches the centre of the track, where the drag takes hold. On a track 400 units wide,
  // 100 to the left is a quarter, so the value ends at 0.25, and 0.25 s is 15 frames.
  slider->value(0.5f);
  const int64_t f0 = _game.world().time().frameCount;
  ASSERT_EQ(Run("drag Canvas/Volume -100 0 0.25\nprint Canvas/Volume.value\n"), 0) << _err.str();
  EXPECT_EQ(_out.str(), "0.25\n");
  EXPECT_EQ(_game.world().time().frameCount - f0, 15);
}

TEST_F(Script, ScreenshotGoesToTheHostAndATapOnNothingIsNoted) {
  ASSERT_EQ(Run("screenshot shots/a.png\n"), 0);
  EXPECT_EQ(_host.shots, std::vector<std::string>{"shots/a.png"});
  EXPECT_NE(_err.str().find("no window"), std::string::npos);
  // The label has no button and the tap clicks nothing, yet the script succeeds: a tap that misses
  // is noted, not failed.
  ASSERT_EQ(Run("tap Canvas/Count\n"), 0);
  EXPECT_NE(_err.str().find("something else takes the pointer"), std::string::npos);
  EXPECT_EQ(_clicks, 0);
}

}  // namespace
}  // namespace slots

namespace slots {
namespace {

// `onscreen` without a window: the drawn rectangle against the window's, at the size
// `window` gives the layout.
TEST_F(Script, OnscreenChecksTheDrawnRectangleAgainstTheWindow) {
  EXPECT_EQ(Run("window 1920x1080\nassert window == 1920x1080\nonscreen Canvas/Spin\n"), 0)
      << _err.str();
  // Passing still leaves a note, since without a window nothing drawn can be looked at.
  EXPECT_NE(_err.str().find("only the rectangle was checked"), std::string::npos) << _err.str();
  // 200 units wide at (100, -50): at 400x400 the world factor is 400/1920, and the
  // spin's right edge (200 units) lies inside; moved to 900 it does not.
  EXPECT_EQ(Run("window 400x400\nonscreen Canvas/Spin\n"), 0) << _err.str();
  // The right edge is now 900 + 100 = 1000 units, about 208 pixels from the middle at 400/1920,
  // while the window ends at 200. The next script gives no window command, so the 400x400 size has
  // to persist between runs.
  _game.world().FindPath("Canvas/Spin")->transform().localPosition({900, 0});
  EXPECT_EQ(Run("onscreen Canvas/Spin\n"), 1);
  EXPECT_EQ(_err.str().rfind("t.script:1: onscreen Canvas/Spin: drawn at ", 0), 0u) << _err.str();
  EXPECT_NE(_err.str().find("not inside the 400x400 window"), std::string::npos) << _err.str();
  // An inactive object fails with a message of its own, before any rectangle is compared.
  EXPECT_EQ(Run("onscreen Canvas/Hidden\n"), 1);
  EXPECT_EQ(_err.str(), "t.script:1: onscreen Canvas/Hidden: it is not shown\n");
  // Covers a size that is too small, two that are not of the form width x height, and a path with
  // no object; each has to fail at its line.
  for (const char* bad :
       {"window 10x10", "window wide", "window 800x600x2", "onscreen Canvas/Nope"}) {
    EXPECT_EQ(Run(bad), 1) << bad;
    EXPECT_EQ(_err.str().rfind("t.script:1: ", 0), 0u) << bad << ": " << _err.str();
  }
}

}  // namespace
}  // namespace slots
