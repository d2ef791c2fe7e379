/*
 * Checks the saved player record: its starting values, its day count, and its round trip through
 * bytes. The clock is pinned first, because a new record takes its install date from it. The round
 * trip uses a plain record and one filled with extreme values. For the other tests a record is
 * serialized, parsed into a document, edited there and written out again, so the bytes still form
 * a stream while the record inside has changed. Deserialize must then either accept the variation
 * or throw a format error whose text names the problem.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/CSGameData.h"
#include "platform/DeviceClock.h"
#include "platform/serial/Nrbf.h"

namespace slots {
namespace {

// Pins the clock for each test and gives it back afterwards. The clock is shared by the whole
// process, so a pinned time left behind would leak into later tests.
class GameData : public ::testing::Test {
 protected:
  void SetUp() override { DeviceClock::Set(DateTime::FromCivil(2026, 3, 1, 18, 30, 0)); }
  void TearDown() override { DeviceClock::UseSystemClock(); }
};

TEST_F(GameData, ANewRecordHoldsTheStartingValues) {
  const CSGameData d;
  EXPECT_TRUE(d.sound);
  EXPECT_TRUE(d.music);
  EXPECT_EQ(d.highscore, 0);
  EXPECT_EQ(d.playcount, 0u);
  EXPECT_TRUE(d.ads);
  EXPECT_EQ(d.coins, 0);
  // Exact equality holds only because the clock stands still between building the record and this
  // call.
  EXPECT_EQ(d.installDate, DeviceClock::Now());
  EXPECT_EQ(d.installDate.kind, DateTimeKind::Local);
  EXPECT_TRUE(d.timers.empty());
  EXPECT_EQ(d.xp, 0);
  EXPECT_EQ(d.level, 1);
  // Starts below day 0, so the install day itself differs from the stored day.
  EXPECT_EQ(d.installDays, -1);
  EXPECT_EQ(d.selectedTheme, "");
  EXPECT_EQ(d.zombielandBetStep, 1);
  EXPECT_EQ(d.luckyFarmBetStep, 1);
  EXPECT_EQ(d.classicSevenBetStep, 1);
  EXPECT_EQ(d.volume, 1.0f);
  EXPECT_EQ(d.authenticationType, -1);
  EXPECT_EQ(d.firstLunch, 0);
  EXPECT_EQ(d.winCount, 0);
  EXPECT_EQ(d.rewardAlertCount, 0);
}

// Days run from the install moment, not from midnight. With an install at 18:30, six hours later
// is 00:30 on the next date and still day 0; one tick short of 24 hours is day 0 too, and exactly
// 24 hours is day 1.
TEST_F(GameData, InstallDaysCountWholeDaysFromTheInstallTimeOfDay) {
  const CSGameData d;
  struct Case {
    TimeSpan after;
    int32_t days;
  };
  // The last row is 30 hours before the install, or -1.25 days. Dropping the fraction gives -1,
  // where rounding down would give -2.
  const Case cases[] = {
      {TimeSpan{0}, 0},
      {TimeSpan::FromHours(6), 0},  // past midnight, still the install day
      {TimeSpan::FromDays(1) - TimeSpan{1}, 0},
      {TimeSpan::FromDays(1), 1},
      {TimeSpan::FromDays(8) + TimeSpan::FromHours(2), 8},
      {-TimeSpan::FromHours(30), -1},  // clock set back: toward zero
  };
  for (const Case& c : cases) {
    DeviceClock::Set(d.installDate + c.after);
    EXPECT_EQ(d.TotalInstallDays(), c.days) << c.after.TotalSeconds();
  }
}

// Builds a record with values at the edges of their types, so that a narrowed, clamped or
// reformatted field shows up as a difference. Fields not set here keep their starting values.
CSGameData Extreme() {
  CSGameData d;
  d.sound = false;
  d.ads = false;
  d.highscore = std::numeric_limits<float>::max();
  d.playcount = std::numeric_limits<uint32_t>::max();
  d.coins = -12345.5f;
  // Infinity equals itself, so the comparison after the round trip still works; a NaN would fail
  // it even if stored correctly.
  d.xp = std::numeric_limits<float>::infinity();
  d.level = std::numeric_limits<int32_t>::min();
  d.installDays = 4000;
  // The escapes give UTF-8 sequences of two, three and four bytes, so text handling that assumes
  // one byte per character would be noticed.
  d.selectedTheme =
      "Zombieland \xE2\x98\xA0 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x8E\xB0";
  d.volume = 0.25f;
  d.authenticationType = 2;
  d.firstLunch = 2;
  d.winCount = 1 << 30;
  d.rewardAlertCount = -3;
  d.installDate = DateTime{DateTime::kMaxTicks, DateTimeKind::Local};
  // Durations run from -10 hours at i = 0, through zero at i = 10, to 289 hours at i = 299, which
  // covers negative, empty and positive spans.
  for (int i = 0; i < 300; ++i) {
    const std::string key = "timer" + std::to_string(i);
    d.timers[key] = {DateTime::FromCivil(2026, 1, 1) + TimeSpan::FromSeconds(i),
                     TimeSpan::FromHours(i - 10), key};
  }
  // The map key and the name inside the timer differ on purpose: each must come back as stored,
  // with neither derived from the other.
  d.timers["mismatch"] = {DateTime{0, DateTimeKind::Local}, TimeSpan{1}, "other key"};
  return d;
}

TEST_F(GameData, EveryFieldSurvivesASaveAndRead) {
  for (const CSGameData& d : {CSGameData(), Extreme()}) {
    const CSGameData back = CSGameData::Deserialize(d.Serialize());
    EXPECT_EQ(back, d);
    // Checked separately, so the test does not depend on whether record equality looks at the
    // kind.
    EXPECT_EQ(back.installDate.kind, DateTimeKind::Local);
  }
}

// Edits the stream's parsed form: what other writers, or damage, may produce.
template <class Edit>
std::vector<uint8_t> Edited(const CSGameData& d, Edit edit) {
  nrbf::Document doc = nrbf::Read(d.Serialize());
  edit(doc);
  return nrbf::Write(doc);
}

// The reference points into the document, so edits through it change what is written. An unknown
// id or an object that is not a class throws and fails the test.
nrbf::ClassObject& Class(nrbf::Document& doc, int32_t id) {
  return std::get<nrbf::ClassObject>(doc.objects.at(id).body);
}
// The result points into the member list; adding or erasing members can invalidate it, so callers
// finish with it first.
nrbf::Member& MemberOf(nrbf::ClassObject& cls, const std::string& name) {
  for (auto& m : cls.members)
    if (m.name == name) return m;
  throw std::runtime_error("no member " + name);
}
// Takes the first match in the document's own order. With several timers, callers must not care
// which one they get.
int32_t FirstOfClass(nrbf::Document& doc, const std::string& name) {
  for (auto& [id, obj] : doc.objects)
    if (obj.AsClass() && obj.AsClass()->name == name) return id;
  throw std::runtime_error("no object of class " + name);
}

TEST_F(GameData, ReadsTheFormsOtherWritersUse) {
  CSGameData d;
  d.timers["present"] = {DateTime::FromCivil(2026, 2, 2, 9), TimeSpan::FromMinutes(30), "present"};

  // A duration written as a primitive time span; a namespaced root; null text
  // and a null map; an extra member.
  auto bytes = Edited(d, [](nrbf::Document& doc) {
    auto& data = Class(doc, FirstOfClass(doc, "CSTimerData"));
    // Type and value are replaced together, so the member stays consistent in itself.
    MemberOf(data, "time").type = nrbf::MemberType::Of(nrbf::PrimitiveType::TimeSpan);
    MemberOf(data, "time").value = nrbf::Value::Span(TimeSpan::FromMinutes(45));
    auto& root = Class(doc, doc.rootId);
    // Only the prefix differs from the plain class name, and that is accepted; a different class
    // name is refused in the shape test below.
    root.name = "Game.Data.CSGameData";
    root.members.push_back(
        {"addedLater", nrbf::MemberType::Of(nrbf::PrimitiveType::Int32), nrbf::Value::Int32(5)});
  });
  CSGameData back = CSGameData::Deserialize(bytes);
  // 45 minutes can come only from the edited value, since the record was built with 30.
  EXPECT_EQ(back.timers.at("present").time, TimeSpan::FromMinutes(45));

  bytes = Edited(d, [](nrbf::Document& doc) {
    auto& root = Class(doc, doc.rootId);
    MemberOf(root, "selectedTheme").value = nrbf::Value::Null();
    MemberOf(root, "timers").value = nrbf::Value::Null();
  });
  back = CSGameData::Deserialize(bytes);
  EXPECT_EQ(back.selectedTheme, "");
  // The source record held one timer, so an empty map shows that the null was read.
  EXPECT_TRUE(back.timers.empty());
}

// Returns the message of a format error, or an empty string if the bytes were accepted. An
// exception of another type passes through and fails the test.
std::string ErrorOf(const std::vector<uint8_t>& bytes) {
  try {
    CSGameData::Deserialize(bytes);
  } catch (const nrbf::FormatError& e) {
    return e.what();
  }
  return "";
}

// Two timers are stored because the duplicate key case needs a second array entry to overwrite.
TEST_F(GameData, RefusesARecordOfTheWrongShape) {
  CSGameData d;
  d.timers["wheel"] = {DateTime::FromCivil(2026, 2, 2, 9), TimeSpan::FromHours(24), "wheel"};
  d.timers["present"] = {DateTime::FromCivil(2026, 2, 2, 9), TimeSpan::FromMinutes(30), "present"};
  using nrbf::Document;
  // The error is a fragment to look for in the message, not its full text.
  struct Case {
    const char* name;
    std::function<void(Document&)> edit;
    const char* error;
  };
  const Case cases[] = {
      {"root of another class",
       [](Document& doc) { Class(doc, doc.rootId).name = "CSGameSettings"; }, "not CSGameData"},
      {"a member of the wrong type",
       [](Document& doc) {
         auto& coins = MemberOf(Class(doc, doc.rootId), "coins");
         coins.type = nrbf::MemberType::Of(nrbf::PrimitiveType::Int32);
         coins.value = nrbf::Value::Int32(100);
       },
       "member 'coins' of CSGameData is Int32, not Single"},
      {"a missing member",
       [](Document& doc) {
         auto& m = Class(doc, doc.rootId).members;
         // Removes the tenth member by position, which must be level. Adding or moving a
         // serialized field ahead of it makes this case remove something else, and the expected
         // message no longer fits.
         m.erase(m.begin() + 9);
       },
       "has no member 'level'"},
      {"a theme that is not text",
       [](Document& doc) {
         auto& root = Class(doc, doc.rootId);
         MemberOf(root, "selectedTheme").type = nrbf::MemberType::Of(nrbf::PrimitiveType::Int32);
         MemberOf(root, "selectedTheme").value = nrbf::Value::Int32(1);
       },
       "selectedTheme is Int32, not text"},
      {"a reference cycle",
       [](Document& doc) {
         // The root leads to its timer array, so an entry that points back to the root closes a
         // loop that a plain recursive reader would follow without end.
         for (auto& [id, obj] : doc.objects)
           if (auto* arr = std::get_if<nrbf::ArrayObject>(&obj.body))
             arr->items[0] = nrbf::Value::Reference(doc.rootId);
       },
       "refers back to object"},
      {"a duration that refers to its own timer",
       [](Document& doc) {
         const int32_t data = FirstOfClass(doc, "CSTimerData");
         // The shortest possible loop: the object is its own duration.
         MemberOf(Class(doc, data), "time").value = nrbf::Value::Reference(data);
       },
       "refers back to object"},
      {"a key twice",
       [](Document& doc) {
         for (auto& [id, obj] : doc.objects)
           if (auto* arr = std::get_if<nrbf::ArrayObject>(&obj.body)) arr->items[1] = arr->items[0];
       },
       "appears twice"},
      {"a timer without data",
       [](Document& doc) {
         // Picks the map entries by their having a member called value. The keys stay intact, so
         // the missing data is what gets reported.
         for (auto& [id, obj] : doc.objects)
           if (auto* cls = std::get_if<nrbf::ClassObject>(&obj.body))
             if (cls->Find("value")) MemberOf(*cls, "value").value = nrbf::Value::Null();
       },
       "is null, not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Accepted bytes give an empty message, which contains no fragment, so wrongly accepting a
    // record fails here as well. The streamed part runs only on failure and edits a fresh document
    // again.
    EXPECT_NE(ErrorOf(Edited(d, c.edit)).find(c.error), std::string::npos)
        << ErrorOf(Edited(d, c.edit));
  }
}

}  // namespace
}  // namespace slots
