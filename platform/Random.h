#pragma once
// The uniform random source. Each thread draws from its own current source, so
// the simulator's threads never share state; tests seed it or script it.
#include <cstdint>
#include <memory>
#include <vector>

namespace slots {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual uint32_t NextU32() = 0;

  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  float value() { return Range(0.0f, 1.0f); }
};

// xoshiro128**: small, fast, good enough statistics for a game and its simulator.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(uint64_t seed = 0x5EED5EEDu);
  uint32_t NextU32() override;

 private:
  uint32_t _s[4];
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
