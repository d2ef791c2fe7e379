// A game killed at any moment while it buys coins: after the next start every
// purchase the store charged has been credited exactly once.
#include <gtest/gtest.h>
#include <chrono>
#include <random>

#include "KillHarness.h"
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
    kill::Tell(report, char{1});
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
    // Killed at a random moment after the first purchase came back.
    const kill::Ended ended =
        kill::Run(BuyForever, 1, [&] { BusyWait(std::chrono::microseconds(rng() % 20000)); });
    ASSERT_TRUE(ended.killed()) << "round " << round << ": the child " << ended.how();
    ASSERT_FALSE(ended.told.empty()) << "round " << round;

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
