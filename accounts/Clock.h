#pragma once
// The account service's time in milliseconds since the epoch. Tests move a
// manual clock instead of sleeping.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace accounts {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMs() const = 0;
};

class SystemClock : public Clock {
 public:
  int64_t NowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(int64_t startMs = 1'800'000'000'000) : _now(startMs) {}
  int64_t NowMs() const override { return _now.load(); }
  void Advance(int64_t ms) { _now += ms; }

 private:
  std::atomic<int64_t> _now;
};

}  // namespace accounts
