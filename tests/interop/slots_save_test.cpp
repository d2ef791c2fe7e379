// The save inspector, run as a user would.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/CSSaveFile.h"
#include "tests/interop/SaveFiles.h"
#include "tools/slots-save/SaveJson.h"

namespace slots {
namespace {

struct Result {
  int status;
  std::string out, err;
};

// Runs the tool through the shell with its input, output and errors redirected to files in the
// test folder. Those three files are overwritten by the next call, so their text is copied into
// the Result before returning.
Result Tool(const std::string& args, const std::string& input = "") {
  const fs::path dir = Folder();
  const std::string in = (dir / "in.json").string(), out = (dir / "out.txt").string(),
                    err = (dir / "err.txt").string();
  // The temporary stream closes at the end of this statement, so the whole input is on disk before
  // the tool starts.
  std::ofstream(in, std::ios::trunc) << input;
  const int status = Run(Quote(SLOTS_SAVE_TOOL) + " " + args + " < " + Quote(in) + " > " +
                         Quote(out) + " 2> " + Quote(err));
  return {status, Slurp(out), Slurp(err)};
}

// Feeds the JSON from `show` back into `write`, changing only what the game refuses. The final
// dump must then equal .NET's own with the same two lines replaced, so a field lost on the way
// through JSON shows up.
TEST(SlotsSave, ShowsAFileDotNetWroteAndWritesItBackUnchanged) {
  const std::string mono = (Folder() / "mono-extreme.dat").string();
  std::string expected;
  ASSERT_TRUE(RunDotNet("write extreme " + Quote(mono), expected));

  const Result shown = Tool("show " + Quote(mono));
  ASSERT_EQ(shown.status, 0) << shown.err;
  const auto json = nlohmann::json::parse(shown.out);
  // Needs 22 significant bits, which a 32-bit float holds, so exact comparison is right.
  EXPECT_EQ(json["coins"], -987654.25);
  // JSON has no number for infinity, so the field travels as a string.
  EXPECT_EQ(json["volume"], "Infinity");
  EXPECT_EQ(json["installDate"], "9999-12-31T23:59:59.9999999U");
  EXPECT_EQ(json["timers"].size(), 602u);
  // The lowest 64-bit tick count, written as days.hours:minutes:seconds with seven decimals of 100
  // ns each.
  EXPECT_EQ(json["timers"]["min"]["time"], "-10675199.02:48:05.4775808");

  // Showing a damaged record still succeeds with status 0; the complaint goes to stderr and leaves
  // stdout parseable.
  EXPECT_NE(shown.err.find("the game takes this record as damaged: coins is negative"),
            std::string::npos)
      << shown.err;

  // The tool writes only what the game would read: the coins and the level must be
  // mended first.
  const std::string ours = (Folder() / "from-json.dat").string();
  const Result refused = Tool("write " + Quote(ours), shown.out);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("the game would refuse this record: coins is negative"),
            std::string::npos)
      << refused.err;
  auto mended = json;
  mended["coins"] = 0;
  // With the coins mended the level alone is enough for a refusal.
  const Result stillRefused = Tool("write " + Quote(ours), mended.dump());
  EXPECT_EQ(stillRefused.status, 1);
  EXPECT_NE(
      stillRefused.err.find("the game would refuse this record: level is -2147483648, below 1"),
      std::string::npos)
      << stillRefused.err;
  mended["level"] = 1;
  const Result written = Tool("write " + Quote(ours), mended.dump());
  ASSERT_EQ(written.status, 0) << written.err;
  const std::string level = "level=-2147483648\n";
  // Asserted first because `replace` at `npos` would throw instead of failing with a readable
  // message.
  ASSERT_NE(expected.find(level), std::string::npos);
  expected.replace(expected.find(level), level.size(), "level=1\n");
  // The dump holds floats as their bits, so the line to replace must be built with `Bits` and not
  // from decimal text.
  const std::string coins = "coins=" + Bits(-987654.25f) + "\n";
  ASSERT_NE(expected.find(coins), std::string::npos);
  expected.replace(expected.find(coins), coins.size(), "coins=" + Bits(0.0f) + "\n");
  EXPECT_EQ(Dump(CSSaveFile::Read(ours)), expected);
}

TEST(SlotsSave, ShowsTheGamesOwnFileByDefault) {
  CSGameData d;
  d.coins = 77;
  ASSERT_TRUE(
      CSSaveFile((fs::path(Application::persistentDataPath()) / "settings.dat").string()).Save(d));
  const Result shown = Tool("show");
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(nlohmann::json::parse(shown.out)["coins"], 77);
}

// Status 1 means the file or the input was bad, status 2 that the command line was.
TEST(SlotsSave, BadFilesAndBadJsonGiveAClearMessage) {
  const std::string garbage = (Folder() / "garbage.dat").string();
  std::ofstream(garbage, std::ios::trunc) << "this is not a save";
  const std::string target = Quote((Folder() / "target.dat").string());
  struct Case {
    const char* name;
    std::string args, input;
    int status;
    const char* message;
  };
  // The out-of-range values sit past their types: 3000000000 is above the int32 limit of
  // 2147483647, and 1e300 is above the float limit of about 3.4e38. In the duration, 25 hours
  // would have to be written as 1.01:00:00.
  const Case cases[] = {
      {"missing file", "show " + Quote((Folder() / "none.dat").string()), "", 1,
       "none.dat: No such file"},
      {"not a save", "show " + Quote(garbage), "", 1, "not a serialized stream"},
      {"not JSON", "write " + target, "{\"coins\": ", 1, "the input is not JSON"},
      {"not an object", "write " + target, "[1, 2]", 1, "must be a JSON object"},
      {"wrong type", "write " + target, R"({"coins": "lots"})", 1,
       "field 'coins' must be a number"},
      {"out of range", "write " + target, R"({"level": 3000000000})", 1,
       "field 'level' is out of range"},
      {"float out of range", "write " + target, R"({"xp": 1e300})", 1, "32-bit float"},
      {"unknown field", "write " + target, R"({"coin": 5})", 1, "unknown field 'coin'"},
      {"bad date", "write " + target,
       R"({"timers": {"wheel": {"startDate": "2026-02-30T00:00:00", "time": "1.00:00:00"}}})", 1,
       "timers.wheel.startDate': '2026-02-30T00:00:00' is not a valid date"},
      {"bad duration", "write " + target,
       R"({"timers": {"wheel": {"startDate": "2026-02-03T00:00:00", "time": "25:00:00"}}})", 1,
       "is not a duration"},
      {"no command", "", "", 2, "usage: slots-save"},
      {"write without a file", "write", "{}", 2, "usage: slots-save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Tool(c.args, c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Covers the eight `write` cases above that name the target.
  EXPECT_FALSE(fs::exists((Folder() / "target.dat").string())) << "nothing written on bad input";
}

// The defaults are not all zero: a new record has level 1 and installDays -1.
TEST(SlotsSave, LeftOutFieldsTakeTheValuesOfANewRecord) {
  const std::string file = (Folder() / "partial.dat").string();
  const Result r = Tool("write " + Quote(file), R"({"coins": 250.5, "selectedTheme": "Zombieland",
      "timers": {"present": {"startDate": "2026-12-23T10:00:00", "time": "00:30:00"}}})");
  ASSERT_EQ(r.status, 0) << r.err;
  const CSGameData d = CSSaveFile::Read(file);
  EXPECT_EQ(d.coins, 250.5f);
  EXPECT_EQ(d.level, 1);
  EXPECT_EQ(d.installDays, -1);
  // The input gives no key inside the timer; it is filled from the name the timer stands under.
  EXPECT_EQ(d.timers.at("present").key, "present");
  EXPECT_EQ(d.timers.at("present").startDate, DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
}

// The trailing 123 ticks catch any detour through a double, whose neighbours at this size are 128
// ticks apart.
TEST(SaveJson, DatesAndDurationsReadBackExactly) {
  for (DateTime t :
       {DateTime{0, DateTimeKind::Local}, DateTime{DateTime::kMaxTicks, DateTimeKind::Utc},
        DateTime{637'000'000'000'000'123, DateTimeKind::Unspecified}}) {
    const DateTime back = ParseDate(FormatDate(t));
    EXPECT_EQ(back.ticks, t.ticks);
    EXPECT_EQ(back.kind, t.kind);
  }
  // The int64 minimum has no positive counterpart, so formatting must not simply negate it.
  // 36'000'000'000 ticks are one hour.
  for (int64_t ticks : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{36'000'000'000},
                        std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
    EXPECT_EQ(ParseSpan(FormatSpan(TimeSpan{ticks})).ticks, ticks) << FormatSpan(TimeSpan{ticks});
  }
  EXPECT_EQ(FormatSpan(TimeSpan::FromMinutes(30)), "00:30:00");
  // 25 hours become one day and one hour, with a single sign for the whole span.
  EXPECT_EQ(FormatSpan(-TimeSpan::FromHours(25)), "-1.01:00:00");
  // One tick above the maximum, which ends in 5807; the same digits are valid only with a minus
  // sign.
  EXPECT_THROW(ParseSpan("10675199.02:48:05.4775808"), std::invalid_argument);
  EXPECT_THROW(ParseDate("2026-12-23 10:00:00"), std::invalid_argument);
}

}  // namespace
}  // namespace slots
