#pragma once
// The uniform random source. Each thread draws from its own current source, so
// the simulator's threads never share state; tests seed it or script it.
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace slots {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual uint32_t NextU32() = 0;

  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [min, max], both ends included: RangeOf the next raw value.
  float Range(float min, float max) { return RangeOf(NextU32(), min, max); }
  // The float in [min, max] that one raw value gives, low raw values near min.
  static float RangeOf(uint32_t raw, float min, float max);
  float value() { return Range(0.0f, 1.0f); }
};

// xoshiro128**: small, fast, good enough statistics for a game and its simulator.
// NextU32 is defined here: the class is final, so code that holds a SeededRandom
// itself (a reel's draw made a template on its source) gets it inlined.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(uint64_t seed = 0x5EED5EEDu);

  uint32_t NextU32() override {
    uint32_t v;
    Fill({&v, 1});
    return v;
  }

  // The next out.size() values, as that many NextU32 calls give them, with the
  // four words kept apart in registers for the whole run. They are stored as two
  // 64-bit words: four 32-bit stores get merged into one vector store that the next
  // call's 32-bit loads cannot forward from, which made every draw four times slower.
  void Fill(std::span<uint32_t> out) {
    uint32_t s0 = static_cast<uint32_t>(_lo), s1 = static_cast<uint32_t>(_lo >> 32);
    uint32_t s2 = static_cast<uint32_t>(_hi), s3 = static_cast<uint32_t>(_hi >> 32);
    for (uint32_t& v : out) {
      v = Rotl(s1 * 5, 7) * 9;
      const uint32_t t = s1 << 9;
      s2 ^= s0;
      s3 ^= s1;
      s1 ^= s2;
      s0 ^= s3;
      s2 ^= t;
      s3 = Rotl(s3, 11);
    }
    _lo = s0 | static_cast<uint64_t>(s1) << 32;
    _hi = s2 | static_cast<uint64_t>(s3) << 32;
  }

 private:
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  uint64_t _lo, _hi;  // words 0 and 1, words 2 and 3, the first in the low half
};

// Replays given raw values in turn, then repeats the last; for tests that need a given draw.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<uint32_t> values) : _values(std::move(values)) {}
  uint32_t NextU32() override;
  // The raw value that makes Range(0, top) (float) come out as `want`.
  static uint32_t ForFloat(float want, float top);

 private:
  std::vector<uint32_t> _values;
  size_t _next = 0;
};

// The runs of raw values over which `outcome(raw)` stays the same, in order, each
// with its share of all 2^32 raw values: the exact odds of a draw that takes one raw
// value and whose answer only changes at the ends of its runs (a weighted draw,
// Range). Each run's end is found by bisection.
template <class F>
auto RawValueRuns(F outcome) {
  using Outcome = decltype(outcome(uint32_t{0}));
  std::vector<std::pair<Outcome, double>> runs;
  uint64_t from = 0;
  while (from <= 0xFFFFFFFFull) {
    const Outcome value = outcome(static_cast<uint32_t>(from));
    uint64_t lo = from, hi = 0xFFFFFFFFull;
    while (lo < hi) {
      const uint64_t mid = lo + (hi - lo + 1) / 2;
      if (outcome(static_cast<uint32_t>(mid)) == value)
        lo = mid;
      else
        hi = mid - 1;
    }
    runs.emplace_back(value, static_cast<double>(lo - from + 1) / 4294967296.0);
    from = lo + 1;
  }
  return runs;
}

class Random {
 public:
  static int Range(int minInclusive, int maxExclusive) {
    return source().Range(minInclusive, maxExclusive);
  }
  static float Range(float min, float max) { return source().Range(min, max); }
  static float value() { return source().value(); }
  static void InitState(uint64_t seed);

  // This thread's source.
  static RandomSource& source();
  // Replaces this thread's source; null restores a freshly seeded one.
  static void SetSource(std::unique_ptr<RandomSource> src);
};

}  // namespace slots
