// A game killed at any moment while it buys coins: after the next start every
// purchase the store charged has been credited exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "StoreScene.h"

namespace slots {
namespace {

const std::string kPack = "com.slotsgame.slots.coins50000";
constexpr float kCoins = 50000;

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr int kRounds = 30;
#else
constexpr int kRounds = 100;
#endif

LocalStoreSettings Quick() {
  LocalStoreSettings s;
  s.initSeconds = 0;
  return s;
}

// The child: starts the game on what is on disk, then buys and buys,
// reporting each purchase that came back.
[[noreturn]] void BuyForever(int report) {
  StoreScene scene;
  scene.Launch(Quick());
  scene.Started(0.02);
  for (;;) {
    scene.iap->Purchase(kPack);
    if (!scene.Sheet()) _exit(3);
    scene.game->Tap("PurchaseSheet/Board/Buy");
    scene.game->Step();
    const char done = 1;
    if (::write(report, &done, 1) != 1) _exit(4);
  }
}

void BusyWait(std::chrono::microseconds d) {
  const auto until = std::chrono::steady_clock::now() + d;
  while (std::chrono::steady_clock::now() < until) {
  }
}

TEST(PurchaseKill, EveryChargedPurchaseIsCreditedExactlyOnce) {
  ForgetEverything();
  std::mt19937 rng(20261224);
  int recovered = 0;  // rounds that left a purchase to deliver again
  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      BuyForever(fds[1]);
    }
    ::close(fds[1]);
    char done = 0;
    ASSERT_EQ(::read(fds[0], &done, 1), 1) << "round " << round;
    BusyWait(std::chrono::microseconds(rng() % 20000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    ::close(fds[0]);

    StoreScene scene;
    scene.Launch(Quick());
    recovered += !scene.service->Pending().empty();
    scene.Started(0.02);
    const size_t charged = scene.service->Charged().size();
    ASSERT_EQ(scene.Saved(), static_cast<float>(charged) * kCoins)
        << "round " << round << ", " << charged << " charged";
    ASSERT_TRUE(scene.service->Pending().empty()) << "round " << round;
  }
  RecordProperty("rounds_with_a_purchase_delivered_again", recovered);
  EXPECT_GT(recovered, 0) << "no kill landed inside a purchase";
  ForgetEverything();
}

}  // namespace
}  // namespace slots
