/*
 * Checks the generated sound samples by measuring them, without playing anything. Each clip is
 * made by name, and its loudness, peak, length and ends are compared with fixed limits. Looping
 * clips get other checks than single effects, because their last sample is followed by their
 * first. The music_ prefix decides which length and loudness limits apply.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/SoundClips.h"

namespace slots {
namespace {

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

bool IsMusicLoop(const std::string& name) {
  return name.starts_with("music_");
}

TEST(SoundClips, EveryEffectIsAudibleShortAndUnclipped) {
  const auto clips = SoundClips::MakeAll();
  ASSERT_EQ(clips.size(), SoundClips::Names().size());
  for (const auto& c : clips) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.sampleRate, SoundClips::kSampleRate);
    EXPECT_GE(c.seconds(), 0.05);
    EXPECT_LE(c.seconds(), IsMusicLoop(c.name) ? 12.0 : 6.5);
    EXPECT_GT(Rms(c.samples, 0, c.samples.size()), 800) << "too quiet to hear";
    int peak = 0, railed = 0;
    for (int16_t v : c.samples) {
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      if (v >= 32767 || v <= -32767) ++railed;
    }
    EXPECT_LE(peak, 24000) << "headroom for several effects at once";
    EXPECT_EQ(railed, 0);
    if (!c.loop) {
      // No click at either end.
      EXPECT_LT(std::abs(c.samples.front()), 200);
      EXPECT_LT(std::abs(c.samples.back()), 200);
    }
  }
}

TEST(SoundClips, OnlyTheReelSpinAndTheMusicLoopAndTheirSeamsAreSmooth) {
  for (const auto& name : SoundClips::Names()) {
    const bool loops = name == "reel_spin" || IsMusicLoop(name);
    const SoundClip clip = SoundClips::Make(name);
    EXPECT_EQ(clip.loop, loops) << name;
    if (!loops) continue;
    SCOPED_TRACE(name);
    const auto& s = clip.samples;
    // More than 1000 samples also makes each tenth below at least 100 samples long, so no loudness
    // is taken over an empty range.
    ASSERT_GT(s.size(), 1000u);
    // The jump across the seam is no bigger than the largest step inside the clip.
    int maxStep = 0;
    for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
    // Heard the whole way round: no gap where the seam is.
    const size_t tenth = s.size() / 10;
    // The division rounds down, so up to nine samples at the very end belong to no tenth.
    for (size_t k = 0; k < 10; ++k)
      EXPECT_GT(Rms(s, k * tenth, (k + 1) * tenth), IsMusicLoop(name) ? 400 : 1000)
          << "tenth " << k;
  }
}

TEST(SoundClips, UnknownNameGivesNoSamplesAndClipsAreRepeatable) {
  EXPECT_TRUE(SoundClips::Make("Reel_Spin").samples.empty()) << "names are case-sensitive";
  EXPECT_TRUE(SoundClips::Make("").samples.empty());
  // Two separate calls are compared sample by sample, so nothing random may enter the making of a
  // clip.
  EXPECT_EQ(SoundClips::Make("slot_coins").samples, SoundClips::Make("slot_coins").samples);
}

}  // namespace
}  // namespace slots
