// A purchase killed at every write of every file it makes (the store's records and
// the save), with and without something else owed at the next start: after it,
// every purchase the store charged is credited once, beside what was owed.
#include <gtest/gtest.h>

#include "KillHarness.h"
#include "StoreScene.h"

namespace slots {
namespace {

using kill::Moments;

const std::string kPack = "com.slotsgame.slots.coins50000";
constexpr float kCoins = 50000;
constexpr float kStart = 10;

LocalStoreSettings Quick() {
  LocalStoreSettings s;
  s.initSeconds = 0;
  return s;
}

// The save before the purchase; with `owed`, a wheel prize the last game owed,
// paid at the next start before anything else.
void PutTheSave(float owed) {
  ForgetEverything();
  CSGameData d;
  d.coins = kStart;
  d.firstLunch = 2;
  CSLedgerRecord ledger;
  if (owed > 0) ledger.owed.push_back({CSCoinReason::Reward, "wheel 1", owed});
  ASSERT_TRUE(CSSaveFile(SavePath()).Save(d, ledger));
}

[[noreturn]] void Buy(Moments::Kind kind, int64_t at, int tell) {
  StoreScene scene;
  scene.Launch(Quick());
  scene.Started(0.02);
  Moments::Install(kind, at, nullptr, nullptr);
  scene.iap->Purchase(kPack);
  if (!scene.Sheet()) _exit(3);
  scene.game->Tap("PurchaseSheet/Board/Buy");
  scene.game->Step();
  scene.game->RunFor(0.5);
  kill::Tell(tell, Moments::writes());
  _exit(0);
}

class PurchaseAtEveryWrite : public ::testing::TestWithParam<float> {};

TEST_P(PurchaseAtEveryWrite, CreditsWhatWasChargedOnceBesideWhatWasOwed) {
  const float owed = GetParam();
  PutTheSave(owed);
  const kill::Ended whole = kill::Run([](int tell) { Buy(Moments::Kind::None, -1, tell); });
  ASSERT_FALSE(whole.killed()) << whole.how();
  const auto writes = whole.Records<int64_t>();
  ASSERT_EQ(writes.size(), 1u) << whole.how();
  ASSERT_GT(writes[0], 0);
  RecordProperty("writes", static_cast<int>(writes[0]));
  int delivered = 0;  // kills that left the purchase charged and not answered
  for (int64_t at = 0; at < writes[0]; ++at) {
    const std::string where = "killed at write " + std::to_string(at);
    PutTheSave(owed);
    const kill::Ended ended = kill::Run([&](int tell) { Buy(Moments::Kind::Write, at, tell); });
    ASSERT_TRUE(ended.killed()) << where << ": " << ended.how();
    for (int start = 0; start < 2; ++start) {  // the second start pays nothing more
      StoreScene scene;
      scene.Launch(Quick());
      if (start == 0) delivered += !scene.service->Pending().empty();
      scene.Started(0.05);
      const size_t charged = scene.service->Charged().size();
      EXPECT_LE(charged, 1u) << where;
      EXPECT_EQ(scene.Saved(), kStart + owed + static_cast<float>(charged) * kCoins)
          << where << ", start " << start;
      EXPECT_TRUE(scene.service->Pending().empty()) << where;
    }
  }
  EXPECT_GT(delivered, 0) << "no kill landed between the charge and its credit";
  ForgetEverything();
}

INSTANTIATE_TEST_SUITE_P(Owed, PurchaseAtEveryWrite, ::testing::Values(0.0f, 150000.0f),
                         [](const auto& info) {
                           return info.param > 0 ? std::string("WithAPrizeOwed")
                                                 : std::string("WithNothingElseOwed");
                         });

}  // namespace
}  // namespace slots
