// Lucky Farm's bonus rules: the slots a turn of the mill pays, what each reward
// adds, the double effect, and the mill's design data with its checks.
#include <gtest/gtest.h>

#include <string>

#include "engine/CSMachineData.h"
#include "machines/MachineCatalog.h"
#include "machines/lucky_farm/CSLFRules.h"

namespace slots {
namespace {

using R = CSLFBGRewardTypes;

// The default fill is a plain coin reward that brings no arrow, so a turn on this mill pays by
// stop and arrow arithmetic alone until a test plants something else in a slot.
std::vector<R> Mill(size_t n, R fill = R::Coins_500) {
  return std::vector<R>(n, fill);
}

TEST(LuckyFarmRules, ATurnPaysTheSlotUnderEveryShownArrow) {
  auto slots = Mill(12);
  struct Case {
    int32_t stop, shown, total;
    std::vector<int32_t> paid;
  };
  // Arrows stand 3 slots apart and wrap past the end: stop 10 under three arrows pays 10, then 13
  // - 12 = 1, then 4. The last case asks for four arrows on a mill with two, so the count is cut
  // to two. It pays 3 and 6, not 3 and 9, which shows that the gap stays 3 whatever the arrow
  // total.
  for (const Case& c : {Case{0, 1, 4, {0}}, Case{5, 2, 4, {5, 8}}, Case{10, 3, 4, {10, 1, 4}},
                        Case{11, 4, 4, {11, 2, 5, 8}}, Case{3, 4, 2, {3, 6}}}) {
    EXPECT_EQ(CSLFRules::PaidSlots(slots, c.stop, c.shown, c.total), c.paid)
        << c.stop << " " << c.shown;
  }
}

TEST(LuckyFarmRules, AnArrowRewardBringsTheNextArrowIntoTheSameTurn) {
  auto slots = Mill(12);
  // Slot 4 is planted because both stop 4 and stop 1 reach it, the first under arrow one and the
  // second under arrow two (1 + 3).
  slots[4] = R::MillArrow_1;
  // Under the first of two arrows: the drawn slot, +3 and +6.
  EXPECT_EQ(CSLFRules::PaidSlots(slots, 4, 2, 4), (std::vector<int32_t>{4, 7, 10}));
  // Under the second arrow it brings the third too.
  EXPECT_EQ(CSLFRules::PaidSlots(slots, 1, 2, 4), (std::vector<int32_t>{1, 4, 7}));
  // No arrow beyond the mill's own: four shown stay four.
  EXPECT_EQ(CSLFRules::PaidSlots(slots, 4, 4, 4), (std::vector<int32_t>{4, 7, 10, 1}));
  // A chain of them.
  slots[7] = R::MillArrow_1;
  // The arrow count has to grow while the slots are being walked. One arrow pays slot 4, which
  // brings a second arrow onto slot 7, which brings a third onto slot 10. That slot holds coins,
  // so the walk ends there with the mill's fourth arrow unused.
  EXPECT_EQ(CSLFRules::PaidSlots(slots, 4, 1, 4), (std::vector<int32_t>{4, 7, 10}));
}

TEST(LuckyFarmRules, RewardsAddToTheCounters) {
  CSLFBonusCounters c;
  CSLFRules::Open(c, CSLFRules::SettingsForScatter(3));
  EXPECT_EQ(c.multiplier, 1);
  EXPECT_EQ(c.millSpins, 3);
  EXPECT_EQ(c.freeSpins, 5);
  for (R r : {R::Coins_500, R::Coins_1000, R::Coins_2000, R::Coins_3000, R::FreeSpins_2,
              R::FreeSpins_5, R::FreeSpins_10, R::Multiplier_2, R::MillSpins_1, R::MillArrow_1})
    CSLFRules::Apply(c, r);
  // The four coin rewards sum up: 500 + 1000 + 2000 + 3000. The free spins below do the same on
  // top of the opening 5: 5 + 2 + 5 + 10 = 22.
  EXPECT_EQ(c.coins, 6500);
  EXPECT_EQ(c.freeSpins, 22);
  EXPECT_EQ(c.multiplier, 3) << "one Multiplier_2 on the starting 1";
  EXPECT_EQ(c.millSpins, 4);
  EXPECT_EQ(c.millArrows, 1);
  EXPECT_FALSE(c.expandWild);
  // One extra arrow is already counted, so five more would make 6 without the limit.
  for (int i = 0; i < 5; ++i) CSLFRules::Apply(c, R::MillArrow_1);
  EXPECT_EQ(c.millArrows, 3) << "extra arrows stop at three";
  CSLFRules::Apply(c, R::ExpandWild);
  EXPECT_TRUE(c.expandWild);

  // The double works in place, so it runs on a copy and c keeps the figures to compare with:
  // multiplier 3 to 6, free spins 22 to 44.
  CSLFBonusCounters doubled = c;
  CSLFRules::DoubleEffect(doubled);
  EXPECT_EQ(doubled.multiplier, 6);
  EXPECT_EQ(doubled.freeSpins, 44);
  EXPECT_EQ(doubled.coins, c.coins) << "the alert doubles its own reward";
  EXPECT_TRUE(doubled.expandWild);
  // The counter holds arrows beyond the first, so a mill of two has room for just one extra, and a
  // negative count becomes zero.
  EXPECT_EQ(CSLFRules::MillCount(3, 2), 1) << "never more arrows than the mill has";
  EXPECT_EQ(CSLFRules::MillCount(-1, 4), 0);
}

TEST(LuckyFarmRules, TheMillsDesignDataIsChecked) {
  struct Case {
    const char* json;
    const char* error;  // empty: accepted
  };
  // Twelve slots is the least that four arrows accept at 3 per arrow, so this list sits right on
  // the limit.
  const std::string twelve = R"(["Coins_500","Coins_500","Coins_500","Coins_500","Coins_500",
      "Coins_500","Coins_500","Coins_500","Coins_500","Coins_500","Coins_500","ExpandWild"])";
  // The cases keep bare pointers into these strings, so the strings must be named locals that
  // outlive the loop.
  const std::string fine = R"({"mill": {"arrows": 4, "slots": )" + twelve + "}}";
  const std::string ten = R"({"mill": {"arrows": 4, "slots": ["Coins_500","Coins_500",
      "Coins_500","Coins_500","Coins_500","Coins_500","Coins_500","Coins_500","Coins_500",
      "Coins_500"]}})";
  const std::string three = R"({"mill": {"arrows": 1, "slots": ["Coins_500","ExpandWild",
      "MillArrow_1"]}})";
  for (const Case& c : {
           // Several bad arrow counts come with an empty slot list and still expect the arrow
           // error, which pins the order: arrows are checked before slots.
           Case{fine.c_str(), ""},
           Case{three.c_str(), ""},
           Case{"{}", "farm.json: machine.mill: missing"},
           Case{"null", "farm.json: machine.mill: missing"},
           Case{R"({"mill": 3})", "farm.json: machine.mill: not an object"},
           Case{R"({"mill": {"slots": []}})", "farm.json: machine.mill.arrows: a whole number"},
           Case{R"({"mill": {"arrows": 0, "slots": []}})",
                "farm.json: machine.mill.arrows: the mill needs at least one arrow"},
           Case{R"({"mill": {"arrows": 5, "slots": []}})",
                "farm.json: machine.mill.arrows: at most 4"},
           Case{R"({"mill": {"arrows": 1}})", "farm.json: machine.mill.slots: a list"},
           Case{ten.c_str(),
                "farm.json: machine.mill.slots: 10 slots for 4 arrows; the mill needs at least 3 "
                "per arrow"},
           Case{R"({"mill": {"arrows": 1, "slots": ["Coins_500", "Coins_700", "Coins_500"]}})",
                "farm.json: machine.mill.slots[1]: unknown reward Coins_700"},
           Case{R"({"mill": {"arrows": 1, "slots": ["Coins_500", 3, "Coins_500"]}})",
                "farm.json: machine.mill.slots[1]: not a reward name"},
       }) {
    const CSLFMillLoad load = CSLFRules::ReadMill(nlohmann::json::parse(c.json), "farm.json");
    if (std::string(c.error).empty()) {
      EXPECT_TRUE(load) << c.json << ": " << load.error();
    } else {
      EXPECT_FALSE(load) << c.json;
      // A match at position 0 makes this a prefix test, so a message may go on after the expected
      // text.
      EXPECT_EQ(load.error().rfind(c.error, 0), 0u) << load.error();
    }
  }
}

TEST(LuckyFarmRules, TheShippedMillIsSound) {
  const CSMachineLoad machine = MachineCatalog::Load("lucky_farm");
  ASSERT_TRUE(machine) << machine.error();
  const CSLFMillLoad mill = CSLFRules::ReadMill(*machine);
  ASSERT_TRUE(mill) << mill.error();
  EXPECT_EQ(mill->arrows, 4);
  // A game comes to its end: even with all four arrows a turn wins less than one
  // more mill spin on average.
  const auto spins = std::count(mill->slots.begin(), mill->slots.end(), R::MillSpins_1);
  // Each arrow finds a mill spin with chance spins / slots. On a 12-slot mill, two such slots give
  // 4 * 2 / 12 = 0.67 and pass, while three give exactly 1 and fail.
  EXPECT_LT(4.0 * static_cast<double>(spins) / static_cast<double>(mill->slots.size()), 1.0);
  // The screen's flow tests turn the mill to these.
  for (R r : {R::Coins_500, R::Coins_1000, R::Coins_3000, R::Multiplier_1, R::Multiplier_2,
              R::MillArrow_1, R::ExpandWild})
    EXPECT_NE(std::find(mill->slots.begin(), mill->slots.end(), r), mill->slots.end())
        << ToString(r);
}

}  // namespace
}  // namespace slots
