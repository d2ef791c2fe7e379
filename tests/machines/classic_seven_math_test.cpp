// Classic Seven's shipped design data: it loads, its art exists, no bet step loses
// coins to the line bet's remainder, and the base game (line wins, scatters aside)
// returns 85..92% of the total bet with at least one paying spin in four. The
// figures are exact sums over the cells' weighted draws, checked against a long run
// of the game's own spin, evaluation and pay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "MachineMath.h"
#include "ShippedMachine.h"
#include "engine/CSFindMatchManager.h"
#include "engine/CSGrid.h"
#include "engine/CSMachineData.h"
#include "platform/Assets.h"
#include "platform/Random.h"

namespace slots {
namespace {

using T = CSSymbolType;

TEST(ClassicSevenData, LinesKindsAndArt) {
  const CSMachineData& m = ClassicSeven();
  ASSERT_FALSE(m.lines.empty());
  EXPECT_GE(m.lines.size(), 9u);
  EXPECT_LE(m.lines.size(), 25u);
  std::set<std::vector<int32_t>> patterns;
  for (size_t i = 0; i < m.lines.size(); ++i) {
    const CSLine& line = m.lines[i];
    EXPECT_EQ(line.number, static_cast<int32_t>(i + 1));
    ASSERT_EQ(line.count(), kGridColumns) << "line " << line.number;
    std::vector<int32_t> rows;
    for (int c = 0; c < line.count(); ++c) {
      EXPECT_EQ(line[c].column, c) << "line " << line.number << " runs left to right";
      rows.push_back(line[c].row);
    }
    EXPECT_TRUE(patterns.insert(rows).second) << "line " << line.number << " repeats a pattern";
    EXPECT_TRUE(Assets::LoadSprite(line.sprite)) << line.sprite;
  }

  // Every kind the art knows, each with its picture, animation and pays.
  for (T kind = T::SymbolWild; kind <= T::Symbol_13;
       kind = static_cast<T>(static_cast<int>(kind) + 1)) {
    const CSSymbolData* d = m.Find(kind);
    ASSERT_NE(d, nullptr) << ToString(kind);
    EXPECT_TRUE(Assets::LoadSprite(d->sprite)) << d->sprite;
    EXPECT_FALSE(d->animationData.frames.empty()) << ToString(kind);
    EXPECT_GT(d->animationData.duration, 0.0f) << ToString(kind);
    for (const auto& frame : d->animationData.frames)
      EXPECT_TRUE(Assets::LoadSprite(frame)) << frame;
    if (kind == T::SymbolScatter) {
      EXPECT_TRUE(d->rule.reward.empty()) << "scatters pay through the bonus, not the lines";
    } else {
      EXPECT_GT(d->rule.Win(kGridColumns), 0.0f) << ToString(kind);
    }
  }
  for (const CSSymbolData* wild : {&m.wildExpand, &m.wildExpandStay}) {
    EXPECT_FALSE(wild->animationData.frames.empty());
    for (const auto& frame : wild->animationData.frames)
      EXPECT_TRUE(Assets::LoadSprite(frame)) << frame;
  }
  // The pays rise with the kind's rank: a rarer kind never pays less.
  for (int k = static_cast<int>(T::Symbol_3); k < static_cast<int>(T::Symbol_13); ++k)
    for (int n = 3; n <= kGridColumns; ++n)
      EXPECT_GE(m.Find(static_cast<T>(k))->rule.Win(n), m.Find(static_cast<T>(k + 1))->rule.Win(n))
          << ToString(static_cast<T>(k)) << " x" << n;
}

TEST(ClassicSevenData, EveryBetStepSplitsEvenlyOverTheLines) {
  const CSMachineData& m = ClassicSeven();
  ASSERT_TRUE(m.minBet && m.maxStep);
  EXPECT_GE(*m.maxStep, 2);
  const int32_t lines = static_cast<int32_t>(m.lines.size());
  ASSERT_GT(lines, 0);
  for (int32_t step = 1; step <= *m.maxStep; ++step) {
    const int32_t total = *m.minBet * step;
    EXPECT_EQ(total % lines, 0) << "total bet " << total << " loses " << total % lines;
    EXPECT_GT(total / lines, 0);
  }
}

// Exact figures, and a long run of real spins that must agree with them.
TEST(ClassicSevenData, BaseGameReturnAndHitFrequency) {
  const CSMachineData& m = ClassicSeven();
  ASSERT_FALSE(m.lines.empty());
  ASSERT_TRUE(m.minBet);

  const double rtp = math::BaseReturn(m);
  const double hit = math::HitFrequency(m);
  ASSERT_GE(hit, 0.0) << "the exact hit method needs left-to-right lines paying from 3 on";
  const auto scatters = math::ScatterCounts(m);
  double bonus = 0;
  for (size_t n = 3; n < scatters.size(); ++n) bonus += scatters[n];
  std::printf("  exact: base return %.4f%%, hit frequency %.4f%%, scatter bonus 1 in %.0f\n",
              100 * rtp, 100 * hit, 1 / bonus);
  EXPECT_GE(rtp, 0.85);
  EXPECT_LE(rtp, 0.92);
  EXPECT_GE(hit, 0.25);
  // The free spins come every few hundred spins: rare enough to feel like a prize,
  // often enough to be seen in a session.
  EXPECT_GT(bonus, 1.0 / 600);
  EXPECT_LT(bonus, 1.0 / 150);

  // The game's own spin: a weighted draw per visible cell, the lines and scatters
  // evaluated, the win summed at the line bet of the smallest total bet.
  std::vector<CSReelRandom> reels;
  for (int column = 0; column < kGridColumns; ++column) reels.push_back(m.ReelRandom(column));
  CSGrid grid(m);
  SeededRandom source(20261223);
  const int32_t totalBet = *m.minBet;
  const float lineBet = static_cast<float>(totalBet / static_cast<int32_t>(m.lines.size()));
  constexpr int kSpins = 400000;
  double paid = 0, paidSquares = 0;
  int hits = 0, bonuses = 0;
  for (int i = 0; i < kSpins; ++i) {
    grid.Spin(reels, source);
    const auto paylines = CSFindMatchManager::GetPayLines(m.lines, grid.Lookup(), false);
    const double ret = CSFindMatchManager::WinAmountForPaylines(paylines, lineBet) / totalBet;
    paid += ret;
    paidSquares += ret * ret;
    hits += ret > 0;
    bonuses += !paylines.empty() && paylines.front()->type == T::SymbolScatter;
  }
  const double n = kSpins;
  const double mcRtp = paid / n;
  const double rtpError = std::sqrt((paidSquares / n - mcRtp * mcRtp) / n);
  const double mcHit = hits / n;
  const double hitError = std::sqrt(hit * (1 - hit) / n);
  const double mcBonus = bonuses / n;
  std::printf("  %d spins: return %.3f%% +- %.3f, hit %.3f%% +- %.3f, bonus 1 in %.0f\n", kSpins,
              100 * mcRtp, 100 * rtpError, 100 * mcHit, 100 * hitError, n / bonuses);
  // Five standard errors: a real disagreement shows, chance almost never does.
  EXPECT_NEAR(mcRtp, rtp, 5 * rtpError);
  EXPECT_NEAR(mcHit, hit, 5 * hitError);
  EXPECT_NEAR(mcBonus, bonus, 5 * std::sqrt(bonus * (1 - bonus) / n));
}

}  // namespace
}  // namespace slots
