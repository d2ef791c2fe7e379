/*
 * Checks how winning lines are presented after a spin: the line picture, the symbol animations,
 * the particle effects and the repeating cycle. Each test builds its own machine with the three
 * row lines, lands a known grid, and then moves game time forward to compare what is shown. Times
 * in the tests count from the end of SpinTo, when the result has just been evaluated.
 */
#include <gtest/gtest.h>

#include "engine/CSReel.h"
#include "engine/CSReelsAnimation.h"
#include "machine_fixture.h"
#include "machine_lines.h"
#include "panels/CSBottomPanel.h"
#include "platform/Assets.h"
#include "platform/Particles.h"
#include "platform/ui/Image.h"

namespace slots {
namespace {

class Presentation : public testing::Test {
 protected:
  // The names must match those RowLine gives its lines, or the line picture would have no sprite
  // to find. The size is that of the grid, five by three tiles of 240.
  void SetUp() override {
    for (int n = 1; n <= 3; ++n)
      Assets::RegisterSprite("test/line_" + std::to_string(n), 1200, 720);
  }
};

TEST_F(Presentation, OneLineShowsForOneAndAHalfSecondsInAnEndlessCycle) {
  Machine m(RowLines());
  m.SpinTo(kOneLine);
  Image* line = m.presentation->line();
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->sprite());
  EXPECT_EQ(line->sprite()->name, "test/line_1");
  struct Check {
    double at;
    bool shown;
  };
  double now = 0;
  // The line is shown for 1.5 s and hidden for 0.5 s, so the cycle lasts 2 s. The checks sit 0.05
  // s either side of the changes, and 20.05 s is the start of the eleventh round.
  for (const Check c : {Check{0.05, true}, Check{1.45, true}, Check{1.55, false},
                        Check{1.95, false}, Check{2.05, true}, Check{3.45, true},
                        Check{3.55, false}, Check{4.05, true}, Check{20.05, true}}) {
    // RunFor takes a length of time, so each step runs only the difference, and the checks must
    // stay in rising order.
    m.game.RunFor(c.at - now);
    now = c.at;
    EXPECT_EQ(line->color().a, c.shown ? 1.0f : 0.0f) << "at " << c.at << " s";
    for (int32_t column = 0; column < 3; ++column)
      EXPECT_EQ(m.At(column, 1)->animation() != 0, c.shown) << "at " << c.at << " s";
  }
  EXPECT_EQ(m.At(3, 1)->animation(), 0) << "unmatched symbols stay still";

  m.game.Tap(Machine::kSpinPath);
  EXPECT_FALSE(m.presentation->hasPaylines());
  EXPECT_EQ(line->color().a, 0);
  for (int32_t column = 0; column < 3; ++column) EXPECT_EQ(m.At(column, 1)->animation(), 0);
}

TEST_F(Presentation, TheLinePictureGoesOverEveryReel) {
  Machine m(RowLines());
  GameObject* reelsObject = m.reels->gameObject();
  Image* line = m.presentation->line();
  ASSERT_EQ(line->gameObject()->siblingIndex(), 5) << "laid out after the five reels";
  // The reels are stored in reverse: column 0 is child 4 and column 4 is child 0.
  for (int32_t column = 0; column < 5; ++column)
    EXPECT_EQ(reelsObject->child(static_cast<size_t>(4 - column)),
              m.reels->ReelAt(column)->gameObject());
  // Drawn after every reel, however many symbols the line matched.
  for (const Grid& grid : {Rows("4 5 6 7 8", "13 13 13 13 13", "6 7 8 9 10"),
                           Rows("4 5 6 7 8", "13 13 13 13 5", "6 7 8 9 10"),
                           Rows("4 5 6 7 8", "13 13 13 4 5", "6 7 8 9 10")}) {
    m.SpinTo(grid);
    for (int32_t column = 0; column < 5; ++column)
      EXPECT_GT(line->gameObject()->siblingIndex(),
                m.reels->ReelAt(column)->gameObject()->siblingIndex());
    EXPECT_EQ(line->color().a, 1);
  }
}

TEST_F(Presentation, EffectsRunFullLengthInTheCycleAndHalfInAPass) {
  struct Case {
    bool autospin;
    float mult;
  };
  for (const Case c : {Case{false, 1.0f}, Case{true, 0.5f}}) {
    Machine m(RowLines());
    if (c.autospin) {
      // Holding the button starts automatic spinning, so the spin is already under way and Land is
      // called without another tap.
      m.game.PressFor(Machine::kSpinPath, 1.1);
      m.Land(kOneLine);
    } else {
      m.SpinTo(kOneLine);
    }
    CSSymbol* seven = m.At(0, 1);
    GameObject* effect = seven->particle();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), seven->transform().position());
    auto* ps = effect->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(ps->main.duration, 1.0f * c.mult);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.min, 0.4f * c.mult);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.max, 0.8f * c.mult);
    // Nested systems are shortened as well: the ring's duration goes from 0.6 s to 0.3 s in a
    // pass.
    auto* ring = effect->Find("Ring")->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(ring->main.duration, 0.6f * c.mult);
    EXPECT_EQ(ring->main.startLifetime.keys,
              (std::vector<std::pair<float, float>>{{0, 0.2f}, {1, 0.5f}}))
        << "a lifetime by curves is left as it is";
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(m.At(3, 1)->particle(), nullptr) << "not on the line";
  }
}

TEST_F(Presentation, TheNextSpinDestroysTheShownLinesEffects) {
  Machine m(RowLines());
  m.SpinTo(kOneLine);
  // The Ref turns false once its object is destroyed, which a plain pointer could not show.
  Ref<GameObject> effect(m.At(0, 1)->particle());
  ASSERT_TRUE(effect);
  // Well inside the effect's 1 s duration, so only the new spin can be what ends it.
  m.game.RunFor(0.5);
  m.game.Tap(Machine::kSpinPath);
  m.game.Step();
  EXPECT_FALSE(effect) << "still playing when the spin began";
}

TEST_F(Presentation, EffectsOfHiddenLinesEndByThemselves) {
  Machine m(RowLines());
  m.SpinTo(kOneLine);
  Ref<GameObject> first(m.At(0, 1)->particle());
  ASSERT_TRUE(first);
  m.game.RunFor(1.9);  // hidden at 1.5 s; a 1 s effect with particles of up to 0.8 s
  EXPECT_FALSE(first);
  // Now at 2.1 s, just after the second round began at 2 s.
  m.game.RunFor(0.2);
  EXPECT_NE(m.At(0, 1)->particle(), nullptr) << "shown again with a new effect";
}

TEST_F(Presentation, TheCycleStartsTheBonusGameOnlyOnce) {
  Machine m(RowLines());
  // The three scatters lie in different rows and the middle row has three 13s, so the spin gives
  // both a scatter record and a line to cycle through.
  m.SpinTo(Rows("4 5 S 7 8", "13 13 13 S 5", "S 7 8 9 10"));
  EXPECT_EQ(m.reels->bonusGames, std::vector<int32_t>{3}) << "the scatter record comes first";
  m.game.RunFor(12);  // three times round
  EXPECT_EQ(m.reels->bonusGames.size(), 1u);
}

TEST_F(Presentation, AStartedPresentationIgnoresAnotherUntilStopped) {
  Machine m(RowLines());
  m.SpinTo(kOneLine);
  ASSERT_EQ(m.presentation->paylines()->count(), 1);
  CSPaylineList other = m.presentation->paylines()->items();
  // The list now has two entries, so a count that stays at 1 proves the second start was ignored.
  other.push_back(other.front());
  m.presentation->StartAnimatePlayLines(other);
  EXPECT_EQ(m.presentation->paylines()->count(), 1);
  // Stopping first matters: otherwise the empty list would be ignored because a presentation is
  // running, not because it is empty.
  m.presentation->StopAnimatePlayLines();
  m.presentation->StartAnimatePlayLines({});
  EXPECT_FALSE(m.presentation->hasPaylines()) << "an empty list starts nothing";
}

}  // namespace
}  // namespace slots
