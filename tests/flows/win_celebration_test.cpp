// Wins that feel as big as they are: the tier of a win over its total bet, its
// title, count-up, coins and fanfare after the lines have been shown once, the
// tap that skips it, autospin waiting for it, and the summary every free game ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "MachineFlow.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "lobby/CSAlertRewardAnim.h"
#include "panels/CSBottomPanel.h"
#include "panels/CSFreeGamePanel.h"
#include "panels/CSWinCelebration.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/RichLabel.h"

namespace slots {
namespace {

using T = CSSymbolType;

// Bounds are inclusive from below: 1000 at 100 is a ratio of 10 and already big, 2499 is 24.99 and
// still big, 2500 is 25 and mega, 5000 is 50 and epic. The rows at a bet of 1000 show that the
// ratio decides and not the amount: 21000 is only 21 times the bet. A zero bet or a negative win
// gives no tier.
TEST(WinTiers, TheRatioOfTheWinToTheTotalBetPicksTheTier) {
  const CSWinTiers tiers = CSWinTiers::Shipped();
  ASSERT_EQ(tiers.tiers.size(), 3u) << "big, mega and epic from the design data";
  const struct {
    float win;
    int32_t bet;
    const char* tier;  // null: no celebration
  } cases[] = {
      {0, 100, nullptr},      {60, 100, nullptr},    {999, 100, nullptr},
      {1000, 100, "big"},     {2499, 100, "big"},    {2500, 100, "mega"},
      {4999.9f, 100, "mega"}, {5000, 100, "epic"},   {1e9f, 100, "epic"},
      {21000, 1000, "big"},   {45000, 1000, "mega"}, {1000, 0, nullptr} /* no bet, no ratio */,
      {-5000, 100, nullptr},
  };
  for (const auto& c : cases) {
    const CSWinTier* t = tiers.For(c.win, c.bet);
    // A null tier in the table means that none may be found; otherwise t is tested first, so a
    // missing tier fails the check instead of being dereferenced.
    if (!c.tier)
      EXPECT_EQ(t, nullptr) << c.win << " at " << c.bet;
    else
      EXPECT_TRUE(t && t->name == c.tier) << c.win << " at " << c.bet << " wants " << c.tier;
  }
}

// Each case breaks one rule, and its second string is a fragment that the error must contain:
// unreadable JSON, an empty list, a ratio of 0, ratios that fall from 20 to 10, and a negative
// duration.
TEST(WinTiers, BrokenDesignDataIsRefusedSayingWhy) {
  const std::string path = (std::filesystem::temp_directory_path() / "tiers_test.json").string();
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"{", "not valid"},
      {R"({"tiers": []})", "no tiers"},
      {R"({"tiers": [{"name": "big", "ratio": 0, "title": "t", "sound": "s"}]})", "above 0"},
      {R"({"tiers": [{"name": "a", "ratio": 20, "title": "t", "sound": "s"},
                     {"name": "b", "ratio": 10, "title": "t", "sound": "s"}]})",
       "rise"},
      {R"({"tiers": [{"name": "a", "ratio": 20, "title": "t", "sound": "s", "seconds": -1}]})",
       "0 to 30"},
  };
  for (const auto& c : cases) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load opens the file. Each case overwrites the last.
    std::ofstream(path) << c.text;
    const Result<CSWinTiers> t = CSWinTiers::Load(path);
    EXPECT_FALSE(t) << c.text;
    EXPECT_NE(t.error().find(c.says), std::string::npos) << c.text << " -> " << t.error();
    // The game plays on with the built-in tiers and logs why.
    Debug::ClearCaptured();
    // The captured log was cleared just before, so the error line found below comes from this call
    // and not from the Load above or an earlier case.
    EXPECT_EQ(CSWinTiers::LoadOrDefaults(path).tiers.size(), CSWinTiers::Defaults().tiers.size());
    const auto lines = Debug::Captured();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
      return l.level == LogLevel::Error && l.text.find(c.says) != std::string::npos;
    })) << c.text;
  }
  // Nothing creates this path, so it tests a file that can't be read apart from one whose contents
  // are wrong.
  const Result<CSWinTiers> missing = CSWinTiers::Load(path + ".missing");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("cannot be read"), std::string::npos);
  std::filesystem::remove(path);
}

// Opens the Classic Seven machine with a fixed balance and bet step, so that a given grid is worth
// the same in each run. The tests then land chosen grids and watch the celebration panel.
class Celebration : public MachineFlow {
 protected:
  void SetUp() override {
    CSGameData data;
    data.coins = 1e6f;
    data.classicSevenBetStep = 1;
    OpenScene("SevenSlots", data, HeadlessGame::kFrame);  // its first frame
    show = Get<CSWinCelebration>("Canvas/Celebration");
    ASSERT_TRUE(show);
  }

  // Red sevens from the left on the middle row over `sevens` reels, nothing else
  // that pays.
  static Grid Sevens(int sevens) {
    // Each reel is top, middle, bottom. The ten fillers all differ, so none lines up across reels;
    // reels past the sevens get Symbol_13 in the middle. Sevens(3) has a middle row of 3, 3, 3,
    // 13, 13: the run from the left ends after three, and the 13s sit only at the right end.
    Grid g{};
    const T fill[5][2] = {{T::Symbol_10, T::Symbol_4},
                          {T::Symbol_11, T::Symbol_5},
                          {T::Symbol_12, T::Symbol_6},
                          {T::Symbol_9, T::Symbol_7},
                          {T::Symbol_8, T::Symbol_13}};
    for (int c = 0; c < 5; ++c)
      g[c] = {fill[c][0], c < sevens ? T::Symbol_3 : T::Symbol_13, fill[c][1]};
    return g;
  }

  // Belongs to the scene; SetUp stops the test if it isn't found.
  CSWinCelebration* show = nullptr;
};

TEST_F(Celebration, EachTierPlaysItsTitleCountAndSoundAfterTheLinesHaveShownOnce) {
  RecordingAudio* sounds = Audio::recorder();
  ASSERT_NE(sounds, nullptr);
  // Counts the passes that reached a celebration. Without the check at the end, the test would
  // also pass if no win had a tier and each pass took the early way out.
  int tiersSeen = 0;
  for (int sevens : {3, 4, 5}) {
    SCOPED_TRACE(std::to_string(sevens) + " sevens");
    // Cleared for each pass, so that a count of 1 below means the fanfare played once for this
    // spin.
    sounds->Clear();
    // A failed ASSERT inside a helper leaves only the helper; this wrapper ends the test too, so
    // nothing is checked on a grid that never landed.
    ASSERT_NO_FATAL_FAILURE(SpinTo(Sevens(sevens)));
    const float win = reels->basePanel->win();
    // Taken from the panel's own tiers and the actual win, so the expectation follows changes to
    // pays or design data.
    const CSWinTier* expected = show->tiers.For(win, reels->basePanel->totalBet());
    // The line is shown first, for its 1.5 s, as it always is.
    game->RunFor(1.4);
    EXPECT_FALSE(show->active()) << "the lines come first";
    // 1.4 s and 0.3 s make 1.7, so the two checks stand on either side of the line's 1.5 s.
    game->RunFor(0.3);
    if (!expected) {
      EXPECT_FALSE(show->active()) << win << " is no big win";
      continue;
    }
    ++tiersSeen;
    ASSERT_TRUE(show->active()) << win;
    EXPECT_EQ(show->tier()->name, expected->name);
    EXPECT_EQ(show->title->sprite()->name, expected->title);
    EXPECT_EQ(sounds->count(expected->sound), 1);
    EXPECT_TRUE(show->coins->isPlaying()) << "coins rain";
    EXPECT_TRUE(show->counting());
    // Kept while the count is running; the text must differ after the tap, which shows that the
    // tap jumped ahead to the amount.
    const std::string counted = show->amount->text();
    // A tap skips the count to the amount, a second closes.
    ASSERT_TRUE(game->Tap("Canvas/Celebration"));
    EXPECT_FALSE(show->counting());
    EXPECT_NE(show->amount->text(), counted) << "it was still counting";
    // Only the part below a thousand is looked for, so a separator in the text doesn't matter: for
    // 12345 it is 345, found in "12,345" and "12345" alike.
    EXPECT_NE(show->amount->text().find(std::to_string(static_cast<int>(win) % 1000)),
              std::string::npos)
        << show->amount->text();
    ASSERT_TRUE(game->Tap("Canvas/Celebration"));
    // Gives the panel time to close; the queue must then be idle, or a modal would still be
    // holding up the game.
    game->RunFor(0.5);
    EXPECT_FALSE(show->active());
    EXPECT_TRUE(ModalQueue::Current().Idle());
  }
  EXPECT_EQ(tiersSeen, 2) << "four sevens are mega, five epic";
}

TEST_F(Celebration, AutospinWaitsForTheCelebrationAndGoesOnAfterIt) {
  RecordingAudio* sounds = Audio::recorder();
  reels->SetAutoSpin(true);
  Land(Sevens(5));
  // Cleared after the landing, so the start of the spin that just ended isn't counted and any
  // "spin_start" from here on is autospin's next one.
  sounds->Clear();
  // The single pass of the line (0.75 s and 0.25 s), then the celebration.
  ASSERT_TRUE(game->RunUntil([&] { return show->active(); }, 1.5));
  game->RunFor(3);
  EXPECT_EQ(sounds->count("spin_start"), 0) << "no spin under the celebration";
  // Untouched, it counts up, holds, closes; autospin goes on.
  EXPECT_TRUE(game->RunUntil([&] { return sounds->count("spin_start") >= 1; }, 10));
  EXPECT_FALSE(show->active());
}

TEST_F(Celebration, EveryFreeGameEndsWithItsSpinsMultiplierAndTotal) {
  auto* alert = game->Find("Canvas/RewardAlert")->GetComponent<CSAlertRewardAnim>();
  auto* summary = game->Find("Canvas/RewardAlert/Board/Panel/Summary")->GetComponent<Label>();
  ASSERT_TRUE(alert && summary);
  // The two direct calls fix the wording: a win adds no line, a single spin is singular, a
  // multiplier of 0 reads as X1, and a total of 0 adds the second line.
  EXPECT_EQ(CSReels::FreeGameSummary(8, 2, 450), "8 FREE SPINS AT X2");
  EXPECT_EQ(CSReels::FreeGameSummary(1, 0, 0), "1 FREE SPIN AT X1\nNO WIN THIS TIME");
  // Three scatters' free game, whose spins win nothing, still ends with its summary.
  reels->BonusGame(3);
  auto* bonus = game->Find("Canvas/WinAlert")->GetComponent<CSAlertRewardAnim>();
  ASSERT_TRUE(game->RunUntil([&] { return bonus->active(); }, 2));
  game->RunFor(1.6);
  bonus->OnCollect();
  ASSERT_TRUE(reels->freeGame());
  // Read before the first free spin, because the summary has to state how many were granted, not
  // how many are left at the end.
  const int32_t spins = reels->freeGamePanel->freeSpins();
  const int32_t multiplier = reels->freeGamePanel->winMultiplier();
  ASSERT_GT(spins, 0);
  RecordingAudio* sounds = Audio::recorder();
  // From here the count of "spin_start" is the number of free spins begun, which the loop uses to
  // keep in step.
  sounds->Clear();
  for (int spin = 0; spin < spins; ++spin) {
    // Waits for spin number spin + 1: more than 0 starts for the first, more than 1 for the
    // second. The free spins start by themselves; the test only swaps in a grid 2.7 s into each.
    ASSERT_TRUE(game->RunUntil([&] { return sounds->count("spin_start") > spin; }, 3));
    game->RunFor(2.7);
    PutGrid(grids::kNothing);
  }
  ASSERT_TRUE(game->RunUntil([&] { return alert->active(); }, 3));
  EXPECT_EQ(alert->reward(), 0);
  EXPECT_EQ(summary->text(), CSReels::FreeGameSummary(spins, multiplier, 0));
  // rfind with position 0 can match only at the start, so this is a prefix test. It spells out the
  // line itself, as the check above compares the text with the function that may have made it. The
  // max mirrors the rule that 0 reads as X1.
  EXPECT_EQ(
      summary->text().rfind(
          std::to_string(spins) + " FREE SPINS AT X" + std::to_string(std::max(multiplier, 1)), 0),
      0u)
      << summary->text();
  EXPECT_NE(summary->text().find("NO WIN THIS TIME"), std::string::npos);
}

}  // namespace
}  // namespace slots
