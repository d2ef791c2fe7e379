#include "platform/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace slots {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

std::unique_ptr<RandomSource> FreshSource() {
  return std::make_unique<SeededRandom>(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

thread_local std::unique_ptr<RandomSource> t_source;

}  // namespace

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the draw unbiased enough for spans far below 2^32.
  const uint64_t pick = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(pick));
}

float RandomSource::Range(float min, float max) {
  const double unit = static_cast<double>(NextU32()) / 4294967295.0;  // [0, 1], both ends
  const float r = static_cast<float>(min + (static_cast<double>(max) - min) * unit);
  return std::fmin(std::fmax(r, std::fmin(min, max)), std::fmax(min, max));
}

SeededRandom::SeededRandom(uint64_t seed) {
  for (auto& s : _s) s = static_cast<uint32_t>(SplitMix(seed));
}

uint32_t SeededRandom::NextU32() {
  // The state goes through two 64-bit words: four 32-bit stores get merged into one
  // vector store that the next call's 32-bit loads cannot forward from, which made
  // every draw four times slower.
  uint64_t lo, hi;
  std::memcpy(&lo, _s, sizeof lo);
  std::memcpy(&hi, _s + 2, sizeof hi);
  uint32_t s0 = static_cast<uint32_t>(lo), s1 = static_cast<uint32_t>(lo >> 32);
  uint32_t s2 = static_cast<uint32_t>(hi), s3 = static_cast<uint32_t>(hi >> 32);
  const uint32_t result = Rotl(s1 * 5, 7) * 9;
  const uint32_t t = s1 << 9;
  s2 ^= s0;
  s3 ^= s1;
  s1 ^= s2;
  s0 ^= s3;
  s2 ^= t;
  s3 = Rotl(s3, 11);
  lo = s0 | static_cast<uint64_t>(s1) << 32;
  hi = s2 | static_cast<uint64_t>(s3) << 32;
  std::memcpy(_s, &lo, sizeof lo);
  std::memcpy(_s + 2, &hi, sizeof hi);
  return result;
}

uint32_t ScriptedRandom::NextU32() {
  if (_values.empty()) return 0;
  const uint32_t v = _values[std::min(_next, _values.size() - 1)];
  if (_next < _values.size()) ++_next;
  return v;
}

uint32_t ScriptedRandom::ForFloat(float want, float top) {
  if (top <= 0) return 0;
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
