// A process killed at any moment of a save leaves a file that reads back,
// holding a record no older than the last save that returned. The moments come
// from a printed seed: SLOTS_KILL_SEED=<seed> replays a run, round for round.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include "KillHarness.h"
#include "core/CSSaveFile.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 4;  // CSSaveFile::Step values, each save takes them all

// Where the child dies: during its `save`-th save, at `step`.
struct Moment {
  uint32_t save;
  int step;
};

// The child: continues from what is on disk and saves in a loop, a record of
// changing size each time, reporting every save that returned.
[[noreturn]] void SaveUntilKilled(const std::string& path, int report, Moment moment) {
  CSSaveFile file(path);
  auto loaded = file.Load();
  CSGameData d = loaded.data ? *loaded.data : CSGameData();
  kill::Moments::Install(kill::Moments::Kind::Write, int64_t{moment.save} * kSteps + moment.step,
                         nullptr, nullptr);
  for (uint32_t save = 0;; ++save) {
    ++d.playcount;
    d.coins = static_cast<float>(d.playcount % 100000);
    d.timers.clear();
    for (uint32_t i = 0; i < d.playcount % 7; ++i)
      d.timers[std::to_string(i) + "t"] = {d.installDate, TimeSpan::FromMinutes(i), "t"};
    if (!file.Save(d)) _exit(3);
    kill::Tell(report, d.playcount);
    if (save > moment.save) _exit(5);  // the moment never came
  }
}

uint64_t Seed() {
  if (const char* s = std::getenv("SLOTS_KILL_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

TEST(SaveKill, TwoHundredKillsNeverLoseOrDamageTheFile) {
  const fs::path dir = fs::path(Application::persistentDataPath()) / "kill";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "settings.dat").string();
  const uint64_t seed = Seed();
  std::cout << "save kill seed " << seed << " (SLOTS_KILL_SEED=" << seed << " replays it)\n";
  RecordProperty("seed", std::to_string(seed));
  std::mt19937_64 rng(seed);
  ASSERT_TRUE(CSSaveFile(path).Save(CSGameData()));  // every save of a child replaces a file
  uint32_t lastReturned = 0;
  int stepsSeen[kSteps] = {};

  for (int round = 0; round < 200; ++round) {
    const Moment moment{static_cast<uint32_t>(rng() % 3), static_cast<int>(rng() % kSteps)};
    const kill::Ended ended = kill::Run([&](int tell) { SaveUntilKilled(path, tell, moment); });
    ASSERT_TRUE(ended.killed()) << "round " << round << " of seed " << seed << ": the child "
                                << ended.how();
    for (const uint32_t n : ended.Records<uint32_t>()) lastReturned = std::max(lastReturned, n);
    ++stepsSeen[moment.step];

    CSSaveFile file(path);
    const auto r = file.Load();
    ASSERT_EQ(r.source, CSSaveFile::Source::File) << "round " << round << " of seed " << seed;
    ASSERT_GE(r.data->playcount, lastReturned) << "round " << round << " of seed " << seed;
    // Killed once the new file was in place but before the report: one more.
    ASSERT_LE(r.data->playcount, lastReturned + 1) << "round " << round << " of seed " << seed;
    lastReturned = r.data->playcount;
  }
  for (int step = 0; step < kSteps; ++step)
    EXPECT_GT(stepsSeen[step], 0) << "no kill at step " << step << " in 200 rounds";
}

}  // namespace
}  // namespace slots
