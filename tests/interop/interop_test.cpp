// The save file against .NET's own binary formatter (mono): records written by
// .NET read back field for field, and .NET reads the game's files.
#include <gtest/gtest.h>

#include <limits>

#include "core/CSSaveFile.h"
#include "tests/interop/SaveFiles.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

// The parameter is the name of a case: it tells the .NET program what to write and also names the
// file and the test.
class FromDotNet : public ::testing::TestWithParam<const char*> {};

TEST_P(FromDotNet, ReadsEveryFieldDotNetWrote) {
  const std::string file = (Folder() / (std::string(GetParam()) + ".dat")).string();
  std::string expected;
  // The program writes the record to the file and prints its fields, so the printout is the
  // expected value for our own reading of that file.
  ASSERT_TRUE(RunDotNet(std::string("write ") + GetParam() + " " + Quote(file), expected));
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Dump(CSSaveFile::Read(file)), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FromDotNet,
                         ::testing::Values("new", "timers", "removed", "extreme"),
                         [](const auto& info) { return std::string(info.param); });

CSGameData WithTimers() {
  CSGameData d;
  const DateTime start = DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
  d.coins = 5000;
  d.level = 12;
  d.selectedTheme = "SevenSlots";
  d.timers["present"] = {start, TimeSpan::FromMinutes(30), "present"};
  d.timers["wheel"] = {start - TimeSpan::FromHours(3), TimeSpan::FromHours(24), "wheel"};
  // One tick past the start, so that a loss of precision below a second would show.
  d.timers["limitvideo"] = {start + TimeSpan{1}, TimeSpan::FromHours(6), "limitvideo"};
  return d;
}

// Values at the limits of their types, to show truncation, sign errors and rounding.
CSGameData Extreme() {
  CSGameData d;
  d.sound = false;
  d.music = false;
  d.ads = false;
  d.highscore = std::numeric_limits<float>::max();
  d.playcount = std::numeric_limits<uint32_t>::max();
  d.coins = -1e9f;
  d.installDate = DateTime{0, DateTimeKind::Unspecified};
  d.xp = std::numeric_limits<float>::quiet_NaN();
  d.level = std::numeric_limits<int32_t>::max();
  d.installDays = std::numeric_limits<int32_t>::min();
  // The text mixes multi-byte UTF-8, including a four-byte character that .NET holds as two UTF-16
  // units, with quotes and a backslash.
  d.selectedTheme = "\xE3\x82\xBE\xE3\x83\xB3\xE3\x83\x93 \xF0\x9F\xA7\x9F \"quoted\" \\";
  d.volume = -0.0f;
  d.authenticationType = 1;
  d.firstLunch = 1;
  d.winCount = -7;
  d.rewardAlertCount = std::numeric_limits<int32_t>::max();
  const DateTimeKind kinds[] = {DateTimeKind::Local, DateTimeKind::Utc, DateTimeKind::Unspecified};
  // The last date, 699 * 4e15 = 2.796e18 ticks, still lies below kMaxTicks. Keys alternate between
  // ASCII and non-ASCII endings, and entry 3 holds a key unlike its map key, so that mixing up the
  // two would show.
  for (int i = 0; i < 700; ++i) {
    const std::string key = std::to_string(i) + (i % 2 ? "\xC3\xBC" : "k");
    d.timers[key] = {DateTime{static_cast<int64_t>(i) * 4'000'000'000'000'000LL, kinds[i % 3]},
                     TimeSpan{-static_cast<int64_t>(i) * 99'999'999'999LL},
                     i == 3 ? std::string("not the key") : key};
  }
  d.timers["max"] = {DateTime{DateTime::kMaxTicks, DateTimeKind::Local},
                     TimeSpan{std::numeric_limits<int64_t>::max()}, ""};
  return d;
}

// make is a plain function pointer, so a lambda used for it must capture nothing.
struct Ours {
  const char* name;
  CSGameData (*make)();
};

class ToDotNet : public ::testing::TestWithParam<Ours> {};

TEST_P(ToDotNet, DotNetReadsEveryFieldWeWrote) {
  const std::string file = (Folder() / (std::string(GetParam().name) + ".ours")).string();
  CSSaveFile save(file);
  // Deleting has to come before make(): TimersRemoved writes to this same path, and deleting
  // afterwards would lose the file that its case is meant to save over.
  save.Delete();
  const CSGameData d = GetParam().make();
  ASSERT_TRUE(save.Save(d));
  std::string got;
  ASSERT_TRUE(RunDotNet("dump " + Quote(file), got));
  EXPECT_EQ(got, Dump(d));
}

// A record without its timers saved over the file of one with many.
CSGameData TimersRemoved() {
  // The path must match the one the test builds from the case name "removed". The first save
  // leaves 701 timers there, and the test then saves the same record with none.
  const std::string file = (Folder() / "removed.ours").string();
  CSSaveFile save(file);
  CSGameData d = Extreme();
  save.Save(d);
  d.timers.clear();
  return d;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToDotNet,
                         ::testing::Values(Ours{"new", [] { return CSGameData(); }},
                                           Ours{"timers", WithTimers}, Ours{"extreme", Extreme},
                                           Ours{"removed", TimersRemoved}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace slots
