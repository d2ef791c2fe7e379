/*
 * Turns raw 32-bit draws into ranges, seeds the generator, replays scripted values and keeps one
 * source per thread. A thread's source is made from the clock on first use unless InitState or
 * SetSource put one there before, and the draws of Random go through it.
 */
#include "platform/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace slots {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::unique_ptr<RandomSource> FreshSource() {
  return std::make_unique<SeededRandom>(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

thread_local std::unique_ptr<RandomSource> t_source;

}  // namespace

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the distance can exceed an int. For Range(-2, 3) the span is 5, and a raw
  // value of 2^31 picks 2, giving 0.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the draw unbiased enough for spans far below 2^32.
  const uint64_t pick = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(pick));
}

float RandomSource::RangeOf(uint32_t raw, float min, float max) {
  const double unit = static_cast<double>(raw) / 4294967295.0;  // [0, 1], both ends
  const float r = static_cast<float>(min + (static_cast<double>(max) - min) * unit);
  // Rounding to float can step past an end; the clamp also accepts min above max.
  return std::fmin(std::fmax(r, std::fmin(min, max)), std::fmax(min, max));
}

SeededRandom::SeededRandom(uint64_t seed) {
  uint32_t s[4];
  // Each call moves seed on, so the four words come from different states.
  for (auto& word : s) word = static_cast<uint32_t>(SplitMix(seed));
  _lo = s[0] | static_cast<uint64_t>(s[1]) << 32;
  _hi = s[2] | static_cast<uint64_t>(s[3]) << 32;
}

uint32_t ScriptedRandom::NextU32() {
  if (_values.empty()) return 0;
  const uint32_t v = _values[std::min(_next, _values.size() - 1)];
  if (_next < _values.size()) ++_next;
  return v;
}

uint32_t ScriptedRandom::ForFloat(float want, float top) {
  if (top <= 0) return 0;
  // 25 of 100 gives 0.25 and a raw value of 1073741824.
  const double unit = std::clamp(static_cast<double>(want) / top, 0.0, 1.0);
  return static_cast<uint32_t>(std::llround(unit * 4294967295.0));
}

void Random::InitState(uint64_t seed) {
  t_source = std::make_unique<SeededRandom>(seed);
}

RandomSource& Random::source() {
  if (!t_source) t_source = FreshSource();
  return *t_source;
}

void Random::SetSource(std::unique_ptr<RandomSource> src) {
  t_source = src ? std::move(src) : FreshSource();
}

}  // namespace slots
