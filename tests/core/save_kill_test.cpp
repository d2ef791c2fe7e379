// A process killed at any moment of a save leaves a file that reads back,
// holding a record no older than the last save that returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "core/CSSaveFile.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

// The child: continues from what is on disk and saves in a loop, a record of
// changing size each time, reporting every save that returned.
[[noreturn]] void SaveForever(const std::string& path, int report) {
  CSSaveFile file(path);
  auto loaded = file.Load();
  CSGameData d = loaded.data ? *loaded.data : CSGameData();
  for (;;) {
    ++d.playcount;
    d.coins = static_cast<float>(d.playcount % 100000);
    d.timers.clear();
    for (uint32_t i = 0; i < d.playcount % 7; ++i)
      d.timers[std::to_string(i) + "t"] = {d.installDate, TimeSpan::FromMinutes(i), "t"};
    if (!file.Save(d)) _exit(3);
    const uint32_t n = d.playcount;
    if (::write(report, &n, sizeof n) != sizeof n) _exit(4);
  }
}

void BusyWait(std::chrono::microseconds d) {
  const auto until = std::chrono::steady_clock::now() + d;
  while (std::chrono::steady_clock::now() < until) {
  }
}

TEST(SaveKill, TwoHundredKillsNeverLoseOrDamageTheFile) {
  const fs::path dir = fs::path(Application::persistentDataPath()) / "kill";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "settings.dat").string();
  std::mt19937 rng(20261223);
  uint32_t lastReturned = 0;
  int killedMidway = 0;

  for (int round = 0; round < 200; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(path, fds[1]);
    }
    ::close(fds[1]);
    // Wait for the first save, then kill at a random moment of the next ones.
    uint32_t n = 0;
    ASSERT_EQ(::read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "round " << round;
    lastReturned = std::max(lastReturned, n);
    BusyWait(std::chrono::microseconds(rng() % 3000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
      lastReturned = std::max(lastReturned, n);
    ::close(fds[0]);

    CSSaveFile file(path);
    const auto r = file.Load();
    ASSERT_EQ(r.source, CSSaveFile::Source::File) << "round " << round;
    ASSERT_GE(r.data->playcount, lastReturned) << "round " << round;
    // One more than reported: killed after the rename, before the report.
    killedMidway += r.data->playcount != lastReturned;
    lastReturned = r.data->playcount;
  }
  RecordProperty("killed_between_save_and_report", killedMidway);
}

}  // namespace
}  // namespace slots
