// Which lines win and what they pay, on the headless grid that the tools spin.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/CSFindMatchManager.h"
#include "engine/CSGrid.h"

namespace slots {
namespace {

using T = CSSymbolType;

// The reward list is indexed by match count less one: {0, 0, 5, 15, 30} pays nothing for one or
// two, 5 for three and 30 for five. Fields other than the kind and the rule keep their defaults.
CSSymbolData Kind(T type, std::vector<float> reward) {
  CSSymbolData d;
  d.type = type;
  d.rule.reward = std::move(reward);
  return d;
}

// Kinds and pays of the cases below. 12 and 13 pay nothing and fill cells that
// must not match anything.
CSMachineData WithWildReward(std::vector<float> wildReward) {
  CSMachineData m;
  // The wild must stay first, because ExpandedWildReelPaysByTheWildRule changes its rule through
  // machine.data[0].
  m.data = {Kind(T::SymbolWild, std::move(wildReward)),
            Kind(T::SymbolScatter, {}),
            Kind(T::Symbol_3, {0, 2, 5, 10, 25}),
            Kind(T::Symbol_4, {0, 0, 5, 10, 25}),
            Kind(T::Symbol_5, {0, 0, 5, 15, 30}),
            Kind(T::Symbol_6, {0, 0, 7}),
            Kind(T::Symbol_7, {}),
            Kind(T::Symbol_12, {}),
            Kind(T::Symbol_13, {})};
  EXPECT_EQ(m.dictionary.Build(m.data), -1);
  return m;
}

// A number is cast straight to the enum, so "5" stands for the kind whose value is 5. Text that is
// neither W, S nor a number makes std::stoi throw.
T Token(const std::string& s) {
  if (s == "W") return T::SymbolWild;
  if (s == "S") return T::SymbolScatter;
  return static_cast<T>(std::stoi(s));
}

// Top row first, as the player reads the window; an empty text leaves its row.
void Fill(CSGrid& grid, const std::vector<std::string>& rows) {
  // Row 0 is the bottom of the grid, so the first text goes to row kGridRows - 1: with three rows,
  // texts 0, 1 and 2 fill rows 2, 1 and 0. Rows without a text are left as they were.
  for (size_t r = 0; r < rows.size(); ++r) {
    std::istringstream in(rows[r]);
    std::string token;
    for (int32_t column = 0; in >> token; ++column)
      grid.SetType({column, kGridRows - 1 - static_cast<int32_t>(r)}, Token(token));
  }
}

CSLine Line(int32_t number, std::vector<int32_t> rows) {
  CSLine line{number, "", {}};
  for (size_t c = 0; c < rows.size(); ++c) line.line.push_back({static_cast<int32_t>(c), rows[c]});
  return line;
}

const std::vector<CSLine> kMiddle = {Line(1, {1, 1, 1, 1, 1})};
const std::vector<CSLine> kThree = {Line(1, {1, 1, 1, 1, 1}), Line(2, {2, 2, 2, 2, 2}),
                                    Line(3, {0, 0, 0, 0, 0})};
// Alternating 12 and 13 keeps equal kinds from standing side by side, so a blank row holds no run
// longer than one cell.
const std::vector<std::string> kBlank = {"12 13 12 13 12", "13 12 13 12 13", "12 13 12 13 12"};

struct Want {
  int line;  // 0 for the scatter record
  T type;
  int count;
  float win;
};

// A case gives its rows and the records expected in order; the defaults are the middle line alone,
// a normal spin and a wild that pays nothing for fewer than three.
struct Case {
  const char* name;
  std::vector<std::string> rows;
  std::vector<Want> want;
  const std::vector<CSLine>* lines = &kMiddle;
  bool freeGame = false;
  std::vector<float> wildReward = {0, 0, 50, 200, 1000};
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Evaluation : public testing::TestWithParam<Case> {};

TEST_P(Evaluation, FindsTheWinningRecords) {
  const Case& c = GetParam();
  // Must outlive the grid, whose symbols read their rules from this object and not from a copy.
  const CSMachineData machine = WithWildReward(c.wildReward);
  CSGrid grid(machine);
  Fill(grid, kBlank);
  Fill(grid, c.rows);
  const auto result = CSFindMatchManager::GetPayLines(*c.lines, grid.Lookup(), c.freeGame);
  ASSERT_EQ(result.size(), c.want.size());
  for (size_t i = 0; i < result.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    const auto& p = *result[i];
    EXPECT_EQ(p.line ? p.line->number : 0, c.want[i].line);
    EXPECT_EQ(p.type, c.want[i].type);
    EXPECT_EQ(p.count(), c.want[i].count);
    EXPECT_EQ(p.win, c.want[i].win);
  }
}

// A line is read from its first cell. Leading wilds take the kind that follows: W W 5 5 7 is four
// 5s, which earn the fourth reward, 15. W W W 6 12 pays 7 as four 6s although three wilds alone
// would pay 50. A scatter ends the run, so W S 5 5 5 is one wild, which pays only when the wild's
// first reward is not zero. Line runs that pay nothing give no record. The names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Evaluation,
    testing::Values(
        Case{"ScatterFirstEndsTheLine", {"12 13 12 13 12", "S W 5 5 5", "12 13 12 13 12"}, {}},
        Case{"LeadingWildsTakeTheNextKind", {"", "W W 5 5 7"}, {{1, T::Symbol_5, 4, 15}}},
        Case{"LeadingWildsPayByTheKindEvenWhenWildsAlonePayMore",
             {"", "W W W 6 12"},
             {{1, T::Symbol_6, 4, 7}}},
        Case{"FiveWildsPayByTheWildRule", {"", "W W W W W"}, {{1, T::SymbolWild, 5, 1000}}},
        Case{"WildThenScatterIsAOneSymbolWildLineThatPaysNothingByDefault", {"", "W S 5 5 5"}, {}},
        Case{"WildThenScatterPaysWhenTheWildPaysForOne",
             {"", "W S 5 5 5"},
             {{1, T::SymbolWild, 1, 4}},
             &kMiddle,
             false,
             {4, 0, 50}},
        Case{"WildsInsideARunSubstitute", {"", "5 W 5 W 4"}, {{1, T::Symbol_5, 4, 15}}},
        Case{"ShortRewardListPaysItsLastEntryForThree",
             {"", "6 6 6 12 6"},
             {{1, T::Symbol_6, 3, 7}}},
        Case{
            "ShortRewardListPaysItsLastEntryForFour", {"", "6 6 W 6 12"}, {{1, T::Symbol_6, 4, 7}}},
        Case{"ShortRewardListPaysItsLastEntryForFive", {"", "6 6 6 6 6"}, {{1, T::Symbol_6, 5, 7}}},
        Case{"EmptyRewardListPaysNothing", {"", "7 7 7 7 7"}, {}},
        Case{"TwoMatchesPayOnlyWhenTheListSaysSo", {"", "3 3 12 3 3"}, {{1, T::Symbol_3, 2, 2}}},
        Case{"TwoMatchesOfAKindWithoutATwoPayNothing", {"", "4 4 12 4 4"}, {}},
        Case{"RunIsAnchoredAtTheFirstCell", {"", "12 5 5 5 5"}, {}},
        Case{"TwoScattersGiveNoRecord", {"S 12 13 12 13", "13 12 13 12 S"}, {}, &kThree},
        Case{"ThreeScattersGiveARecordFirstEvenWithoutALineWin",
             {"S 12 13 12 13", "13 12 S 12 13", "12 13 12 13 S"},
             {{0, T::SymbolScatter, 3, 0}},
             &kThree},
        Case{"ScatterRecordComesBeforeTheLinesInLineOrder",
             {"4 4 4 S 12", "5 5 5 5 S", "S 13 12 13 12"},
             {{0, T::SymbolScatter, 3, 0}, {1, T::Symbol_5, 4, 15}, {2, T::Symbol_4, 3, 5}},
             &kThree},
        Case{"NoScatterRecordDuringFreeSpins",
             {"S 12 13 12 13", "13 12 S 12 13", "12 13 12 13 S"},
             {},
             &kThree,
             true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The grid is built from machine, so machine must be declared first. GoogleTest makes a new
// fixture for each test, so a test may change the rules without affecting the next.
class Board : public testing::Test {
 protected:
  CSMachineData machine = WithWildReward({0, 0, 50, 200, 1000});
  CSGrid grid{machine};
  void SetUp() override { Fill(grid, kBlank); }
};

TEST_F(Board, ScatterRecordHoldsTheScattersBottomRowFirstLeftToRight) {
  Fill(grid, {"S 12 S 12 13", "13 12 13 12 S", "12 S 12 13 12"});
  const auto record = CSFindMatchManager::CheckScatter(grid.Lookup());
  ASSERT_NE(record, nullptr);
  const std::vector<CSGridSymbol*> want = {grid.At({1, 0}), grid.At({4, 1}), grid.At({0, 2}),
                                           grid.At({2, 2})};
  EXPECT_EQ(std::vector<CSGridSymbol*>(record->symbols.begin(), record->symbols.end()), want);
  EXPECT_FALSE(record->runned);
  EXPECT_EQ(record->win, 0.0f);
  EXPECT_EQ(record->line, nullptr);
}

// AddSymbol reports whether the record grew, so it refuses both the scatter it already holds and
// the 5 at (1, 1).
TEST_F(Board, ScatterRecordTakesOnlyNewScatters) {
  BasicScatterPlayLine<CSGridSymbol> record;
  Fill(grid, {"", "S 5 12 13 12"});
  EXPECT_TRUE(record.AddSymbol(grid.At({0, 1})));
  EXPECT_FALSE(record.AddSymbol(grid.At({0, 1})));
  EXPECT_FALSE(record.AddSymbol(grid.At({1, 1})));
  EXPECT_EQ(record.count(), 1);
  EXPECT_EQ(record.type, T::SymbolScatter);
}

TEST_F(Board, ALineThroughTheSameCellTwiceCountsItOnce) {
  Fill(grid, {"", "5 5 5 12 12"});
  // Built by hand because CSMachineData::Parse refuses a line that repeats a cell. Counting (0, 1)
  // twice would make four 5s and pay 15; counted once, three pay 5.
  const CSLine line{7, "", {{0, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}};
  const auto result = CSFindMatchManager::GetPayLines(std::span(&line, 1), grid.Lookup(), true);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0]->count(), 3);
  EXPECT_EQ(result[0]->win, 5.0f);
}

TEST_F(Board, ACellWithNoSymbolEndsTheLine) {
  Fill(grid, {"", "5 5 5 5 5"});
  // Column 3 has no symbol here, so the run stops at three even though column 4 holds another 5.
  const auto lookup = [&](CSCell c) { return c.column == 3 ? nullptr : grid.At(c); };
  const auto result = CSFindMatchManager::GetPayLines(kMiddle, lookup, true);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0]->count(), 3);
}

TEST_F(Board, TotalWinIsTheSumOfLinePaysTimesTheLineBet) {
  Fill(grid, {"4 4 4 S 12", "5 5 5 5 S", "S 13 12 13 12"});
  const auto result = CSFindMatchManager::GetPayLines(kThree, grid.Lookup(), false);
  ASSERT_EQ(result.size(), 3u);
  // 100 on 9 lines: the line bet is 11, the remainder dropped.
  const float lineBet = static_cast<float>(100 / 9);
  // Four 5s pay 15 on the middle line and three 4s pay 5 on the top one, so the total is 20 x 11 =
  // 220. The scatter record adds nothing.
  EXPECT_EQ(CSFindMatchManager::WinAmountForPaylines(result, lineBet), (15 + 5) * 11.0f);
  EXPECT_EQ(CSFindMatchManager::WinAmountForPaylines(CSPaylineList{}, lineBet), 0.0f);
}

TEST_F(Board, ListOfOnlyTheScatterRecordWinsNothing) {
  Fill(grid, {"S 12 13 12 13", "13 12 S 12 13", "12 13 12 13 S"});
  const auto result = CSFindMatchManager::GetPayLines(kThree, grid.Lookup(), false);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(CSFindMatchManager::WinAmountForPaylines(result, 40.0f), 0.0f);
}

// Records are made on one thread and may be dropped on another (a simulator hands
// results to a collector); their memory must go back safely either way.
TEST_F(Board, RecordsOutliveTheThreadThatMadeThem) {
  Fill(grid, {"S 12 S 12 13", "5 5 5 5 S", "12 S 12 13 12"});
  BasicPaylineList<CSGridSymbol> made;
  // Each round replaces made, which drops the previous records on the maker thread; the last set
  // is left for another thread to free.
  std::thread maker([&] {
    for (int i = 0; i < 100; ++i)
      made = CSFindMatchManager::GetPayLines(kThree, grid.Lookup(), false);
  });
  // The join must come before made is read, as nothing else orders the two threads.
  maker.join();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->count(), 4);
  EXPECT_EQ(made[1]->win, 15.0f);
  std::thread dropper([list = std::move(made)]() mutable { list.clear(); });
  dropper.join();
  // Evaluating again after the drop checks that the memory given back can still be used.
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(CSFindMatchManager::GetPayLines(kThree, grid.Lookup(), false).size(), 2u);
}

TEST_F(Board, StreamedLinesAreTheSameAsTheList) {
  Fill(grid, {"4 4 4 S 12", "5 5 5 5 S", "S 13 12 13 12"});
  const auto listed = CSFindMatchManager::GetPayLines(kThree, grid.Lookup(), true);
  float streamed = 0;
  int wins = 0;
  // The callback gets each winning line in turn and AddWin folds it into a running total: (15 + 5)
  // x 3 = 60, the same as from the list.
  CSFindMatchManager::EvaluateLines(kThree, grid.Lookup(), [&](const auto& payline) {
    streamed = CSFindMatchManager::AddWin(streamed, payline, 3.0f);
    ++wins;
  });
  EXPECT_EQ(wins, 2);
  EXPECT_EQ(streamed, CSFindMatchManager::WinAmountForPaylines(listed, 3.0f));
}

// A reel covered by an expanded wild: its cells count as wilds but still show their
// old kinds' data.
TEST_F(Board, ExpandedWildReelPaysByTheWildRule) {
  Fill(grid, {"12 W 13 12 13", "4 7 4 12 12", "13 3 12 13 12"});
  CSGridSymbol* wild = grid.At({1, 2});
  // Marks all three cells, the wild's own included, the way a grown wild leaves them; curr is not
  // touched, so a cell keeps the data of its old kind.
  for (int32_t row = 0; row < 3; ++row) {
    CSGridSymbol* s = grid.At({1, row});
    s->type = T::SymbolWild;
    s->replacement = wild;
  }
  const std::vector<CSLine> lines = {Line(1, {1, 1, 1, 1, 1}), Line(2, {0, 0, 0, 0, 0})};
  // Middle: 4 W 4 12 is three of kind 4; bottom: 13 W 12 is two of 13, which pays nothing.
  // A line of the bottom cell alone is a wild line of a cell that shows kind 3.
  const std::vector<CSLine> wildOnly = {CSLine{3, "", {{1, 0}}}};
  auto result = CSFindMatchManager::GetPayLines(lines, grid.Lookup(), true);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0]->type, T::Symbol_4);
  EXPECT_EQ(result[0]->count(), 3);
  EXPECT_EQ(result[0]->win, 5.0f);

  // Takes effect on the existing grid because evaluation looks the rule up when it runs. Symbol_3
  // pays 0 for one match, so a 9 can come only from the wild's rule.
  machine.data[0].rule.reward = {9};  // the wild pays 9 for one
  result = CSFindMatchManager::GetPayLines(wildOnly, grid.Lookup(), true);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0]->type, T::SymbolWild);
  EXPECT_EQ(result[0]->win, 9.0f);  // the cherry's rule would pay 0 for one
}

TEST(CSRule, PaysByMatchCount) {
  const CSRule three{{1, 2, 3}};
  const CSRule none{};
  const struct {
    const CSRule& rule;
    int matches;
    float pay;
  } cases[] = {{three, -1, 0}, {three, 0, 0}, {three, 1, 1}, {three, 3, 3},
               {three, 4, 3},  {three, 9, 3}, {none, 3, 0}};
  // Counts below one pay nothing, counts past the list pay its last entry, so 4 and 9 both give 3,
  // and an empty list pays 0.
  for (const auto& c : cases) EXPECT_EQ(c.rule.Win(c.matches), c.pay) << c.matches;
}

TEST(CSCell, VocabularyAndArithmetic) {
  const CSCell c{2, 1};
  EXPECT_EQ(CSCell::Zero(), (CSCell{0, 0}));
  EXPECT_EQ(CSCell::One(), (CSCell{1, 1}));
  EXPECT_EQ(CSCell::Up(), (CSCell{0, 1}));
  EXPECT_EQ(CSCell::Down(), (CSCell{0, -1}));
  EXPECT_EQ(CSCell::Right(), (CSCell{1, 0}));
  EXPECT_EQ(CSCell::Left(), (CSCell{-1, 0}));
  EXPECT_EQ(c.NextColumn(), (CSCell{3, 1}));
  EXPECT_EQ(c.NextRow(), (CSCell{2, 2}));
  EXPECT_EQ(c.PreviousColumn(), (CSCell{1, 1}));
  EXPECT_EQ(c.PreviousRow(), (CSCell{2, 0}));
  // Cells are plain offsets and are not clamped to the grid: (2, 1) + (1, -3) is (3, -2).
  EXPECT_EQ((c + CSCell{1, -3}), (CSCell{3, -2}));
  EXPECT_EQ((c - CSCell{4, 1}), (CSCell{-2, 0}));
  EXPECT_NE(c, (CSCell{1, 2}));
  EXPECT_EQ((CSCell{-1, 12}).ToString(), "-1, 12");
}

TEST(CSSymbolPercent, TextFormIsWeightThenKind) {
  EXPECT_EQ((CSSymbolPercent{50, T::Symbol_3}).ToString(), "50, Symbol_3");
  EXPECT_EQ((CSSymbolPercent{12.5f, T::SymbolWild}).ToString(), "12.5, SymbolWild");
}

}  // namespace
}  // namespace slots

namespace slots {
namespace {

// A lookup may hand out more distinct symbols than the visible grid holds.
TEST(CSPayline, LongRunsKeepEverySymbolOnceAndCopyWhole) {
  // Sized up front, as the paylines hold pointers into it. The thirty used below are twice the 15
  // cells a 5 x 3 grid shows.
  std::vector<CSGridSymbol> many(40);
  CSSymbolData five = Kind(T::Symbol_5, {0, 0, 1, 2, 3});
  for (auto& s : many) {
    s.type = T::Symbol_5;
    s.curr = &five;
  }
  BasicPayline<CSGridSymbol> payline;
  // Unlike the scatter record, a payline answers true for a symbol it already holds, without
  // counting it again; a run may pass the same cell twice.
  for (int round = 0; round < 2; ++round)  // the second round finds every one held
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(payline.AddSymbol(&many[static_cast<size_t>(i)]));
  ASSERT_EQ(payline.count(), 30);
  const BasicPayline<CSGridSymbol> copy = payline;
  ASSERT_EQ(copy.count(), 30);
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(copy.symbols[static_cast<size_t>(i)], &many[static_cast<size_t>(i)]);
  EXPECT_TRUE(payline.isWin());
  EXPECT_EQ(payline.win, 3.0f);

  BasicPayline<CSGridSymbol> shortOne;
  ASSERT_TRUE(shortOne.AddSymbol(&many[0]));
  ASSERT_TRUE(shortOne.AddSymbol(&many[1]));
  // Assigning a shorter payline over a longer one must leave nothing of the old thirty behind,
  // neither in the count nor in what contains finds.
  BasicPayline<CSGridSymbol> assigned = payline;
  assigned = shortOne;
  EXPECT_EQ(assigned.count(), 2);
  EXPECT_EQ(assigned.symbols[1], &many[1]);
  EXPECT_FALSE(assigned.symbols.contains(&many[5]));
}

}  // namespace
}  // namespace slots
