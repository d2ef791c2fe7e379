// Design data: the shipped example loads, and each kind of broken file is refused
// with a message naming the file and the field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "ExampleMachine.h"
#include "engine/CSMachineData.h"

namespace slots {
namespace {

using T = CSSymbolType;
using json = nlohmann::json;

TEST(CSMachineData, ExampleMachineLoads) {
  const CSMachineLoad load = ExampleMachine();
  ASSERT_TRUE(load) << load.error();
  const CSMachineData& m = *load;
  EXPECT_EQ(m.name, "example");
  ASSERT_EQ(m.lines.size(), 25u);
  for (size_t i = 0; i < m.lines.size(); ++i) {
    EXPECT_EQ(m.lines[i].number, static_cast<int>(i + 1));
    EXPECT_EQ(m.lines[i].count(), 5);
  }
  // Rows count from the bottom, so this fourth line is a V: from the top left down to the middle
  // reel's bottom cell and back up.
  EXPECT_EQ(m.lines[3].line, (std::vector<CSCell>{{0, 2}, {1, 1}, {2, 0}, {3, 1}, {4, 2}}));
  ASSERT_NE(m.Find(T::SymbolWild), nullptr);
  EXPECT_EQ(m.Find(T::SymbolWild)->sprite, "classic_seven/wild");
  EXPECT_EQ(m.Find(T::Symbol_13)->rule.Win(5), 2000.0f);
  EXPECT_EQ(m.wildExpand.animationData.frames.size(), 6u);
  // The reel turns wild at seven tenths of the animation and is evaluated one second after the
  // stop, so the duration must stay under 1 / 0.7, about 1.43 s.
  EXPECT_LT(m.wildExpand.animationData.duration, 1.0f / 0.7f);  // grows before evaluation
  EXPECT_EQ(m.percents.size(), m.data.size());
  EXPECT_EQ(m.minBet, 25);
  EXPECT_EQ(m.maxStep, 10);
  // No wild on the first reel.
  const CSReelRandom reel0 = m.ReelRandom(0);
  for (const auto& entry : reel0.symbols()) EXPECT_NE(entry.type, T::SymbolWild);
  EXPECT_EQ(m.ReelRandom(1).symbols().size(), m.percents.size());
}

// The smallest valid machine; each case breaks one thing in it.
json Valid() {
  // The enabled table has one row for each entry of percents and one flag for each reel. The text
  // mixes the accepted forms: cells as pairs or as objects, flags as booleans or as 1. SymbolNone
  // has a weight but no entry in data, which is allowed, and Symbol_4 gives nothing but its type.
  // Some broken cases rely on the wild being disabled on reel 0.
  return json::parse(R"({
    "lines": [
      {"number": 1, "sprite": "lines/line_1", "line": [[0, 1], [1, 1], [2, 1], [3, 1], [4, 1]]},
      {"number": 2, "line": [{"column": 0, "row": 0}, [1, 0], [2, 0], [3, 0], [4, 0]]}
    ],
    "data": [
      {"type": "SymbolWild", "sprite": "w", "rule": {"reward": [0, 0, 10]}},
      {"type": "Symbol_3", "sprite": "c", "particle": "p",
       "animationData": {"frames": ["c0", "c1"], "duration": 0.5}, "rule": {"reward": [0, 1, 2]}},
      {"type": "Symbol_4"}
    ],
    "percents": [
      {"type": "SymbolWild", "percent": 1},
      {"type": "Symbol_3", "percent": 10},
      {"type": "SymbolNone", "percent": 2},
      {"type": "Symbol_4", "percent": 5.5}
    ],
    "enabled": [
      [false, true, true, true, true],
      [true, true, true, true, true],
      [1, 1, 1, 1, 1],
      [true, true, true, true, false]
    ]
  })");
}

TEST(CSMachineData, ValidMachineReadsEveryField) {
  const CSMachineLoad load = CSMachineData::Parse(Valid().dump(), "m.json");
  ASSERT_TRUE(load) << load.error();
  const CSMachineData& m = *load;
  EXPECT_EQ(m.lines[1].line[0], (CSCell{0, 0}));
  EXPECT_EQ(m.lines[0].sprite, "lines/line_1");
  const CSSymbolData* cherry = m.Find(T::Symbol_3);
  ASSERT_NE(cherry, nullptr);
  EXPECT_EQ(cherry->particle, "p");
  EXPECT_EQ(cherry->animationData.frames, (std::vector<std::string>{"c0", "c1"}));
  EXPECT_EQ(cherry->animationData.duration, 0.5f);
  EXPECT_EQ(m.Find(T::Symbol_4)->rule.reward.size(), 0u);
  EXPECT_EQ(m.Find(T::Symbol_5), nullptr);
  EXPECT_EQ(m.percents[3].percent, 5.5f);
  EXPECT_FALSE(m.enabled.Get(0, 0));
  EXPECT_TRUE(m.enabled.Get(2, 3));
  // Reel 4 has the last row off, so its weights are 1 + 10 + 2 = 13, with the blank's 2 included.
  EXPECT_EQ(m.ReelRandom(4).totalWeight(), 13.0f);
  // An omitted minBet stays an empty optional, so a caller can tell it from a value in the file.
  EXPECT_FALSE(m.minBet.has_value());
  EXPECT_TRUE(m.machine.is_null());
}

// breakIt changes a fresh copy of Valid(), and error is the whole message expected, compared word
// for word. A change to the wording in the parser must be made here too.
struct Broken {
  const char* name;
  std::function<void(json&)> breakIt;
  std::string error;
  friend void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }
};

class RefusedDesignData : public testing::TestWithParam<Broken> {};

TEST_P(RefusedDesignData, NamesTheFileAndTheField) {
  json doc = Valid();
  GetParam().breakIt(doc);
  // Written back to text so that the whole path from parsing to checking runs; a refusal comes
  // back in the result and not as an exception.
  const CSMachineLoad load = CSMachineData::Parse(doc.dump(), "m.json");
  EXPECT_FALSE(load);
  EXPECT_EQ(load.error(), GetParam().error);
}

// Each case expects the path of the field at fault, with positions counted from 0. The field named
// is one the file gives: with maxStep left out, a bet too large is blamed on minBet, since
// 300000000 x 10, the default step, is beyond 2147483647. The names must be unique and made of
// letters and digits, as they become test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDesignData,
    testing::Values(
        Broken{"KindNamedTwice", [](json& d) { d["data"][2]["type"] = "Symbol_3"; },
               "m.json: data[2].type: Symbol_3 named twice"},
        Broken{"WeightTableKindMissingFromData",
               [](json& d) { d["percents"][3]["type"] = "Symbol_9"; },
               "m.json: percents[3].type: Symbol_9 is not described in data"},
        Broken{"ReelWithNothingEnabled",
               [](json& d) {
                 for (auto& row : d["enabled"]) row[3] = false;
               },
               "m.json: enabled: reel 3 has no enabled entry of non-zero weight"},
        Broken{"ReelWithOnlyZeroWeightsEnabled",
               [](json& d) {
                 // Reel 0 already has the wild off, so only SymbolNone's weight of 2 is left, and
                 // blanks alone do not make a reel valid.
                 d["percents"][1]["percent"] = 0;
                 d["percents"][3]["percent"] = 0;
               },
               "m.json: enabled: reel 0 has no enabled entry of non-zero weight"},
        Broken{"ReelWithOnlyBlankEntriesOfWeight",
               [](json& d) {
                 // The same outcome by way of the flags: rows 1 and 3 are Symbol_3 and Symbol_4,
                 // which leaves reel 0 with the blank entry only.
                 d["enabled"][1][0] = false;
                 d["enabled"][3][0] = false;
               },
               "m.json: enabled: reel 0 has no enabled entry of non-zero weight"},
        Broken{"NegativeWeight", [](json& d) { d["percents"][1]["percent"] = -1; },
               "m.json: percents[1].percent: weight must not be negative, got -1"},
        Broken{"WeightBeyondAFloat", [](json& d) { d["percents"][0]["percent"] = 1e39; },
               "m.json: percents[0].percent: weight must be finite, got 1e+39"},
        Broken{"WeightsAddingUpBeyondAFloat",
               [](json& d) {
                 // 3e38 fits in a float, whose largest value is about 3.4e38, but the sum of two
                 // does not. Both entries are enabled on reel 0, so that is the reel reported.
                 d["percents"][1]["percent"] = 3e38;
                 d["percents"][3]["percent"] = 3e38;
               },
               "m.json: enabled: reel 0's total weight overflows"},
        Broken{"APayThatWouldOverflowTheBalance",
               [](json& d) { d["data"][0]["rule"]["reward"][2] = 3e38; },
               "m.json: data[0].rule.reward[2]: pays 3e+38 times the line bet: on every line at "
               "the largest bet that is more than a spin may pay (1e+12 coins)"},
        Broken{"WeightNotANumber", [](json& d) { d["percents"][0]["percent"] = "5"; },
               "m.json: percents[0].percent: expected a number (weight)"},
        Broken{"LineCellOffTheGrid",
               [](json& d) {
                 d["lines"][1]["line"][4] = {5, 0};
               },
               "m.json: lines[1].line[4]: cell 5, 0 is off the 5x3 grid"},
        Broken{"LineCellInTheHiddenRow",
               [](json& d) {
                 // Rows 0 to 2 are visible; a line may not use the row above them.
                 d["lines"][0]["line"][2] = {2, 3};
               },
               "m.json: lines[0].line[2]: cell 2, 3 is off the 5x3 grid"},
        Broken{"LineCellBelowTheGrid",
               [](json& d) {
                 // Pairs that start with a text make nlohmann build an object here, while {5, 0}
                 // above makes a list, so both forms of a cell are covered.
                 d["lines"][1]["line"][0] = {{"column", 0}, {"row", -1}};
               },
               "m.json: lines[1].line[0]: cell 0, -1 is off the 5x3 grid"},
        Broken{"EmptyLine", [](json& d) { d["lines"][0]["line"] = json::array(); },
               "m.json: lines[0].line: empty line"},
        Broken{"NoLines", [](json& d) { d["lines"] = json::array(); },
               "m.json: lines: a machine needs at least one line"},
        Broken{"LineWithoutNumber", [](json& d) { d["lines"][1].erase("number"); },
               "m.json: lines[1].number: missing"},
        Broken{"UnknownKind", [](json& d) { d["data"][1]["type"] = "Symbol_14"; },
               "m.json: data[1].type: unknown kind \"Symbol_14\""},
        Broken{"NegativeReward", [](json& d) { d["data"][0]["rule"]["reward"][1] = -3; },
               "m.json: data[0].rule.reward[1]: reward must not be negative, got -3"},
        Broken{"NegativeDuration",
               [](json& d) { d["data"][1]["animationData"]["duration"] = -0.5; },
               "m.json: data[1].animationData.duration: duration must not be negative, got -0.5"},
        Broken{"EnableRowMissing", [](json& d) { d["enabled"].erase(3); },
               "m.json: enabled: expected one row per weight-table entry (4), got 3"},
        Broken{"EnableRowShort", [](json& d) { d["enabled"][2].erase(4); },
               "m.json: enabled[2]: expected 5 flags, one per reel, got 4"},
        Broken{"EnableFlagNotAFlag", [](json& d) { d["enabled"][2][1] = "yes"; },
               "m.json: enabled[2][1]: expected true or false"},
        Broken{"NotAnObject", [](json& d) { d = json::array(); },
               "m.json: expected a JSON object at the top"},
        Broken{"MinBetZero", [](json& d) { d["minBet"] = 0; },
               "m.json: minBet: must be at least 1, got 0"},
        Broken{"LineVisitsACellTwice",
               [](json& d) {
                 // Column 1, row 0 is the line's own second cell, so the message points back to
                 // [1].
                 d["lines"][1]["line"][3] = {1, 0};
               },
               "m.json: lines[1].line[3]: cell 1, 0 is already in the line at [1]"},
        Broken{"LargestBetOverflows",
               [](json& d) {
                 // 2^30 fits in an int, but doubled it is 2147483648, one more than the largest.
                 d["minBet"] = 1 << 30;
                 d["maxStep"] = 2;
               },
               "m.json: maxStep: the largest bet, minBet 1073741824 x maxStep 2 = 2147483648, "
               "is more than a bet can be (2147483647)"},
        Broken{"LargestBetOverflowsAtTheDefaultStep", [](json& d) { d["minBet"] = 300000000; },
               "m.json: minBet: the largest bet, minBet 300000000 x maxStep 10 = 3000000000, "
               "is more than a bet can be (2147483647)"}),
    [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

TEST(CSMachineData, MalformedFileIsRefused) {
  // In turn: empty text, an unclosed object, a comma before a closing bracket, bytes that are not
  // UTF-8 and a second value after the first.
  for (const char* text : {"", "{", "{\"lines\": [1, 2,]}", "\xff\xfe", "[1] [2]"}) {
    const CSMachineLoad load = CSMachineData::Parse(text, "broken.json");
    EXPECT_FALSE(load);
    EXPECT_EQ(load.error().rfind("broken.json: malformed JSON: ", 0), 0u) << load.error();
  }
  const CSMachineLoad load = CSMachineData::Parse("{\n  \"lines\": ]\n}", "broken.json");
  EXPECT_NE(load.error().find("line 2"), std::string::npos) << load.error();
}

TEST(CSMachineData, TheLargestBetThatFitsLoads) {
  json doc = Valid();
  doc["minBet"] = 1 << 30;
  doc["maxStep"] = 1;
  const CSMachineLoad load = CSMachineData::Parse(doc.dump(), "m.json");
  ASSERT_TRUE(load) << load.error();
  EXPECT_EQ(int64_t{load->MinBet()} * load->MaxStep(), 1 << 30);
}

// Nesting past the limit is refused before anything recurses over it; brackets in
// texts and comments do not count.
TEST(CSMachineData, DeepNestingIsRefusedWithItsLine) {
  struct Case {
    const char* name;
    std::string text;
    bool refused;
  };
  const auto nested = [](int depth, char open, char close, const std::string& inner) {
    std::string s = "{\"lines\": [], \"deep\":\n";
    for (int i = 0; i < depth; ++i) s += open == '{' ? "{\"a\":" : "[";
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s + "}";
  };
  std::string text = "\"";  // a text holding brackets and an escaped quote
  text.append(500, '[').append("\\\"[\"");
  // The line comment swallows all that follows it on its line, so the case adds a line break
  // before the closing bracket.
  std::string comments = "/* ";
  comments.append(500, '{').append(" */ 1 // ").append(99, '[');
  const Case cases[] = {
      {"200,000 lists", nested(200000, '[', ']', "1"), true},
      {"200,000 objects", nested(200000, '{', '}', "1"), true},
      {"unclosed", "{\"lines\": [],\n" + std::string(200000, '['), true},
      {"at the limit", nested(CSMachineData::kMaxDepth - 1, '[', ']', "1"), false},
      {"brackets in a text", nested(1, '[', ']', text), false},
      {"brackets in comments", nested(1, '[', ']', comments + "\n"), false},
  };
  for (const Case& c : cases) {
    // Every text fails, as lines is empty in all of them; the message tells whether the depth or
    // the missing line stopped it.
    const CSMachineLoad load = CSMachineData::Parse(c.text, "deep.json");
    ASSERT_FALSE(load) << c.name;
    const bool refused =
        load.error().find("nested deeper than 64 levels at line 2") != std::string::npos;
    EXPECT_EQ(refused, c.refused) << c.name << ": " << load.error();
    // Otherwise it is read, and refused for what it lacks.
    if (!c.refused) {
      EXPECT_EQ(load.error(), "deep.json: lines: a machine needs at least one line") << c.name;
    }
  }
}

TEST(CSMachineData, MissingFileIsRefused) {
  const CSMachineLoad load = CSMachineData::Load("/nonexistent/dir/nothere.json");
  EXPECT_FALSE(load);
  // The message keeps the file name and drops the directory; the reason in brackets is the
  // system's own text.
  EXPECT_EQ(load.error(), "nothere.json: cannot be read (No such file or directory)");
}

TEST(CSMachineData, CommentsAndMachineValuesAreKept) {
  json doc = Valid();
  doc["machine"] = {{"gambleFrequency", 3}};
  doc["minBet"] = 100;
  const std::string text = "// designer's note\n" + doc.dump();
  const CSMachineLoad load = CSMachineData::Parse(text, "m.json");
  ASSERT_TRUE(load) << load.error();
  // The fallback of 0 differs from 3, so a dropped key would fail the test.
  EXPECT_EQ(load->machine.value("gambleFrequency", 0), 3);
  EXPECT_EQ(load->minBet, 100);
}

}  // namespace
}  // namespace slots
