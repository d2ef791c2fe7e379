/*
 * Checks the helpers for text, animation and random choice, mostly with tables of inputs and
 * expected results. The number format is one setting shared by the whole program, so tests that
 * depend on it set it first and put the old one back. Label counting and frame animation need a
 * running headless game, whose frames move them forward; their expected values follow from the
 * share of the duration that has passed. The remaining helpers are called directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HeadlessGame.h"
#include "core/CSAnimationData.h"
#include "core/CSUtilities.h"
#include "platform/Assets.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichLabel.h"

namespace slots {

// The first value stands for no choice and must stay first, because the random pick leaves it out.
enum class Fruit { None, Cherry, Lemon, Plum };
template <>
struct EnumValueCount<Fruit> {
  // Has to match the number of values above, None included; the random pick covers the values from
  // 1 up to this count.
  static constexpr int value = 4;
};

namespace {

// Every test here picks its separators itself, whatever the machine's locale.
class Formatting : public testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can restore it; otherwise the format of one test would leak into the
    // next.
    saved_ = CSUtilities::numberFormat();
    CSUtilities::numberFormat(CSNumberFormat{});
  }
  void TearDown() override { CSUtilities::numberFormat(saved_); }
  CSNumberFormat saved_;
};

TEST_F(Formatting, ShortCoinText) {
  // Large amounts are divided by 1000 until they are below 1000, with one suffix per division:
  // 2,500,000 becomes 2500 and then 2.5, shown as 2.50M. A whole result has no decimals, any other
  // has two. 999.5 needs no division but still shows its decimals, while 998.6 is rounded to a
  // whole number.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {500, "500"},
      {999, "999"},
      {998.6f, "999"},  // shown in full, rounded
      {999.5f, "999.50"},
      {1000, "1K"},
      {1500, "1.50K"},
      {1234, "1.23K"},
      {1235, "1.24K"},  // half away from zero: 1.235 is stored as 1.2350000143
      {1001, "1.00K"},  // a fraction always shows two decimals
      {1'000'000, "1M"},
      {2'500'000, "2.50M"},
      {12'000'000, "12M"},
      {999'999, "1,000.00K"},  // the reduced value is below 1000 before rounding
      {1e9f, "1B"},
      {1e12f, "1T"},
      {1e15f, "1q"},
      {1e18f, "1Q"},
      {1e21f, "1.00s"},  // not a whole number once divided in float
      {1e24f, "1.00S"},
      {1e36f, "1.00U"},  // a float cannot hold 10^36, the division leaves a fraction
      {std::numeric_limits<float>::max(), "340.28U"},
      {-5, "-5"},
      {-1500, "-1,500"},  // negative amounts are always shown in full
      {-1'234'567, "-1,234,567"},
      {-0.4f, "0"},
      {0.5f, "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(CSUtilities::FormatNumber(c.value), c.text) << c.value;
}

TEST_F(Formatting, NonFiniteAmountsGiveAWordNotAHang) {
  // Infinity stays infinite however often it is divided by 1000, so it has to be caught before the
  // reduction starts.
  EXPECT_EQ(CSUtilities::FormatNumber(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(CSUtilities::FormatNumber(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(CSUtilities::FormatNumber(std::nanf("")), "NaN");
}

TEST_F(Formatting, SeparatorsComeFromTheFormat) {
  CSUtilities::numberFormat({".", ",", {3}, "-"});  // as in German
  EXPECT_EQ(CSUtilities::FormatNumber(1500), "1,50K");
  EXPECT_EQ(CSUtilities::FormatNumber(-1'234'567), "-1.234.567");
  // Group sizes count from the right and the last one repeats: 12345678 splits into 678, 45, 23
  // and 1. The amount is below 2^24, so a float holds it exactly.
  CSUtilities::numberFormat({",", ".", {3, 2}, "-"});  // Indian lakh grouping
  EXPECT_EQ(CSUtilities::FormatNumber(-12'345'678), "-1,23,45,678");
  CSUtilities::numberFormat({"\u202f", ".", {3}, "-"});  // a multi-byte separator
  EXPECT_EQ(CSUtilities::FormatNumber(-12'345), "-12\u202f345");
  // An empty list of group sizes means no grouping at all, even though a separator is given.
  CSUtilities::numberFormat({",", ".", {}, "-"});
  EXPECT_EQ(CSUtilities::FormatNumber(-12'345), "-12345");
}

TEST(NumberFormat, CLocaleAndUnknownNamesGiveTheInvariantForm) {
  for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOT_A_LOCALE"}) {
    // The C locale itself groups no digits, so the groups of three have to come from the invariant
    // form and not from the locale's own data.
    const CSNumberFormat f = CSNumberFormat::FromLocale(name);
    EXPECT_EQ(f.decimalSeparator, ".") << name;
    EXPECT_EQ(f.groupSeparator, ",") << name;
    EXPECT_EQ(f.groupSizes, std::vector<int>{3}) << name;
  }
}

TEST(TimeFormat, CountdownTexts) {
  using P = CSTimeProperty;
  const P all = P::Hour | P::Minutes | P::Seconds;
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. A part that is not asked for is dropped and
  // not added to the next, so minutes and seconds alone give 02:05 and not 62:05. Fractions are
  // cut off, and negative, NaN or infinite input counts as 0.
  const struct {
    float seconds;
    CSTimeProperty parts;
    const char* text;
  } cases[] = {
      {3725, all, "01:02:05"},
      {3725, P::Minutes | P::Seconds, "02:05"},  // the hours are taken out first
      {3725, P::Hour | P::Seconds, "01:05"},
      {-5, P::Minutes | P::Seconds, "00:00"},
      {59.9f, P::Seconds, "59"},
      {86400, all, "24:00:00"},
      {360000, P::Hour, "100"},  // hours keep all their digits
      {1800, all, "00:30:00"},
      {3725, P::None, ""},
      {std::nanf(""), all, "00:00:00"},
      {std::numeric_limits<float>::infinity(), all, "00:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CSUtilities::TimeFormat(c.seconds, c.parts), c.text) << c.seconds;
}

TEST(WholeNumber, RoundsHalfAwayFromZeroWithoutGrouping) {
  // -0.4 rounds to zero and must lose its sign, so the text is "0" and not "-0".
  const struct {
    double value;
    const char* text;
  } cases[] = {{2.5, "3"},  {2.4999, "2"}, {-2.5, "-3"},
               {-0.4, "0"}, {0, "0"},      {1234567, "1234567"}};
  for (const auto& c : cases) EXPECT_EQ(CSUtilities::WholeNumber(c.value), c.text) << c.value;
}

// Takes the fixed separators from Formatting, because the counted text goes through the same
// number format.
class LabelAction : public Formatting {
 protected:
  HeadlessGame game;
};

TEST_F(LabelAction, CountsUpInGameTimeWithTheCoinIconAndFormat) {
  auto* label = GameObject::Create("Balance")->AddComponent<RichLabel>();
  int completed = 0;
  CSUtilities::LabelAction(label, 1000, 101000, 1, true, true).OnComplete([&] { ++completed; });
  // The count is linear: a quarter of the way from 1000 to 101000 is 26000, shown as 26K.
  game.RunFor(0.25);
  EXPECT_EQ(label->text(), "<sprite=0> 26K");
  EXPECT_EQ(label->runs().front().kind, RichRun::Kind::Sprite) << "the icon is the coin sprite";
  game.RunFor(0.75);
  EXPECT_EQ(label->text(), "<sprite=0> 101K");
  EXPECT_EQ(completed, 1);
}

TEST_F(LabelAction, PlainWholeNumbersFromZero) {
  auto* label = GameObject::Create("Win")->AddComponent<Label>();
  CSUtilities::LabelAction(label, 2.5f, 0.5f, false, false);
  game.RunFor(0.25);
  EXPECT_EQ(label->text(), "1");  // 1.25
  game.RunFor(0.25);
  EXPECT_EQ(label->text(), "3") << "2.5 shows as 3";
  // The tween runs on game time: frozen while a panel stops it.
  CSUtilities::LabelAction(label, 5000, 1, false, false);
  // Two seconds of frames at scale 0 would finish this one-second count if it ran on real time.
  // The text must stay short of 5000 until the scale is back at 1.
  game.world().time().timeScale = 0;
  game.RunFor(2);
  EXPECT_NE(label->text(), "5000");
  game.world().time().timeScale = 1;
  game.RunFor(1);
  EXPECT_EQ(label->text(), "5000");
  // A missing label gives an inactive tween and not a crash, so the caller may use the result
  // without checking first.
  EXPECT_FALSE(CSUtilities::LabelAction(nullptr, 1, 1, false, false).IsActive());
}

class AnimateWithFrames : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 5; ++i)
      data.frames.push_back(Assets::RegisterSprite("test/frame" + std::to_string(i), 8, 8)->name);
    data.duration = 1;
    image = GameObject::Create("Symbol")->AddComponent<Image>();
  }
  // The frame names shown, one entry per change, over `seconds`.
  std::vector<std::string> Run(double seconds) {
    std::vector<std::string> shown;
    // Steps before it looks, so the first entry is what the first frame shows. Repeats are folded
    // into one entry, and a picture without a sprite counts as an empty name.
    for (double t = 0; t < seconds; t += HeadlessGame::kFrame) {
      game.Step();
      const std::string name = image->sprite() ? image->sprite()->name : "";
      if (shown.empty() || shown.back() != name) shown.push_back(name);
    }
    return shown;
  }
  HeadlessGame game;
  CSAnimationData data;
  Image* image = nullptr;
};

TEST_F(AnimateWithFrames, ForwardTheLastFrameOnlyAtTheEnd) {
  // Five frames make four steps, each half a second in a pass of 2 seconds. At 1.99 the fourth
  // step is not quite over, so frame3 still shows.
  CSUtilities::AnimateWithFrames(image, data, 2, false);
  game.RunFor(1.99);
  EXPECT_EQ(image->sprite()->name, "test/frame3");
  game.RunFor(0.02);
  EXPECT_EQ(image->sprite()->name, "test/frame4");
}

TEST_F(AnimateWithFrames, EveryFrameInTurnForwardAndBackward) {
  CSUtilities::AnimateWithFrames(image, data, 1, false);
  EXPECT_EQ(Run(1.1), (std::vector<std::string>{"test/frame0", "test/frame1", "test/frame2",
                                                "test/frame3", "test/frame4"}));
  // Backwards the first frame is held for the last quarter of the pass.
  CSUtilities::AnimateWithFrames(image, data, 0.5f, true);
  game.RunFor(0.1);
  EXPECT_EQ(image->sprite()->name, "test/frame3");
  game.RunFor(0.2);
  EXPECT_EQ(image->sprite()->name, "test/frame1");
  game.RunFor(0.1);
  EXPECT_EQ(image->sprite()->name, "test/frame0");
}

TEST_F(AnimateWithFrames, NoFramesLeaveThePictureAlone) {
  const Sprite still = Assets::RegisterSprite("test/still", 8, 8);
  image->sprite(still);
  // An empty list offers no frame to pick, so the sprite set before must still be there after the
  // whole second has passed.
  CSUtilities::AnimateWithFrames(image, CSAnimationData{{}, 1}, 1, false);
  game.RunFor(1.5);
  EXPECT_EQ(image->sprite(), still);
}

TEST(CalculateDuration, DistanceOverSpeed) {
  // The sides 3 and 4 give a distance of 5, and 5 over a speed of 10 is 0.5. The next case differs
  // only in depth, which shows that the third coordinate counts too.
  EXPECT_FLOAT_EQ(CSUtilities::CalculateDuration({0, 0, 0}, {3, 4, 0}, 10), 0.5f);
  EXPECT_FLOAT_EQ(CSUtilities::CalculateDuration({1, 2, 3}, {1, 2, 15}, 4), 3.0f);
  EXPECT_EQ(CSUtilities::CalculateDuration({5, 5, 5}, {5, 5, 5}, 2), 0.0f);
}

TEST(RandomSymbolValue, NeverTheFirstValueAndEveryOtherOne) {
  // The fixed seed makes the draws repeatable. 3000 draws over three values give about 1000 each
  // with a spread near 26, so a tolerance of 150 fails only on a real bias.
  SeededRandom source(7);
  int seen[4] = {};
  for (int i = 0; i < 3000; ++i)
    ++seen[static_cast<int>(CSUtilities::RandomSymbolValue<Fruit>(source))];
  EXPECT_EQ(seen[0], 0);
  for (int k = 1; k < 4; ++k) EXPECT_NEAR(seen[k], 1000, 150) << k;
}

TEST(SplitCamelCase, InsertsABlankBeforeEachCapitalAndTrims) {
  // The blank put before a leading capital is removed by the trim. In the last case the accented
  // capital is two bytes outside A to Z, so no blank is inserted there.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"InvalidEmail", "Invalid Email"},
      {"ABC", "A B C"},
      {"already spaced", "already spaced"},
      {"  WrongPassword  ", "Wrong Password"},
      {"", ""},
      {"   ", ""},
      {"userNotFound", "user Not Found"},
      {"\xc3\x89tatInvalide", "\xc3\x89tat Invalide"},  // only A to Z count as capitals
  };
  for (const auto& c : cases) EXPECT_EQ(CSUtilities::SplitCamelCase(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace slots
