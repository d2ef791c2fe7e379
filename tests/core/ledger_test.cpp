// The ledger, the one owner of the balance: each change pays once by its key,
// refuses a balance that is no number of coins, and reaches the disk in one save
// with what it closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "Coins.h"
#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "core/CSLedger.h"
#include "core/CSSaveFile.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

// Counts saves that reached the Replaced step. The tests set it to 0 just before the call they
// measure, because setting up a balance or restarting the game may save as well.
int g_saves = 0;

class Ledger : public ::testing::Test {
 protected:
  // The old save goes before the game starts, so each test begins with no coins and no remembered
  // keys. The hook is installed after that start, whose own saves are therefore not counted.
  void SetUp() override {
    CSSaveFile(SavePath()).Delete();
    Start();
    CSSaveFile::stepHook = [](CSSaveFile::Step step) {
      if (step == CSSaveFile::Step::Replaced) ++g_saves;
    };
  }
  // The game is destroyed before the delete, so nothing it might write while closing is left for
  // the next test.
  void TearDown() override {
    CSSaveFile::stepHook = nullptr;
    game.reset();
    CSSaveFile(SavePath()).Delete();
  }
  // Starts (or restarts) the game on the same device.
  void Start() {
    // Without this reset, the assignment below would build the new game while the old one is still
    // alive.
    game.reset();
    game = std::make_unique<HeadlessGame>();
    settings = GameObject::Create("Settings")->AddComponent<CSGameSettings>();
  }
  CSLedger& ledger() { return settings->ledger; }

  std::unique_ptr<HeadlessGame> game;
  // Not owned here. Each Start() replaces it, so a pointer or reference taken before a restart
  // must not be used after it.
  CSGameSettings* settings = nullptr;
};

TEST_F(Ledger, AKeyAppliedTwicePaysOnceAlsoAfterARestart) {
  const CSCoinChange day{CSCoinReason::Reward, CSLedger::DayKey(3), 5000, nullptr};
  EXPECT_TRUE(ledger().Apply(day));
  EXPECT_FALSE(ledger().Apply(day));
  EXPECT_EQ(ledger().balance(), 5000);
  Start();
  EXPECT_FALSE(ledger().Apply(day)) << "the key is in the save";
  EXPECT_EQ(ledger().balance(), 5000);
  // The same key under another reason is another change.
  EXPECT_TRUE(ledger().Apply({CSCoinReason::Purchase, CSLedger::DayKey(3), 1, nullptr}));
  // 5000 from the reward plus 1 from the purchase.
  EXPECT_EQ(Saved().coins, 5001);
}

TEST_F(Ledger, TheBalanceAndWhatTheChangeClosesAreOneSave) {
  int32_t day = settings->data.TotalInstallDays();
  g_saves = 0;
  // The last field runs inside Apply, ahead of the write, so the day and the coins land in the
  // same file. Run after the write, it would need a second save, and a kill between the two would
  // leave coins paid for a day still open.
  ASSERT_TRUE(ledger().Apply({CSCoinReason::Reward, CSLedger::DayKey(day), 2500,
                              [&] { settings->data.installDays = day; }}));
  EXPECT_EQ(g_saves, 1);
  const CSSaveFile::Contents on = CSSaveFile::ReadContents(SavePath());
  EXPECT_EQ(on.data.coins, 2500);
  EXPECT_EQ(on.data.installDays, day);
  EXPECT_TRUE(on.checked);
  ASSERT_EQ(on.ledger.applied.count(CSCoinReason::Reward), 1u);
  EXPECT_EQ(on.ledger.applied.at(CSCoinReason::Reward).back(), CSLedger::DayKey(day));
}

TEST_F(Ledger, RefusesABalanceThatIsNoNumberOfCoins) {
  const float inf = std::numeric_limits<float>::infinity();
  const float max = std::numeric_limits<float>::max();
  struct Case {
    float balance, change;
  };
  // 100 - 101 falls below zero, the next three give an infinity or NaN, and max + max overflows a
  // float to infinity.
  for (const Case c : {Case{100, -101}, Case{100, inf}, Case{100, -inf},
                       Case{100, std::numeric_limits<float>::quiet_NaN()}, Case{max, max}}) {
    Balance(c.balance);
    g_saves = 0;
    bool closed = false;
    // All five cases share the key "k": if a refusal recorded it, the next case would be turned
    // down as a duplicate and prove nothing about its balance.
    EXPECT_FALSE(ledger().Apply({CSCoinReason::Win, "k", c.change, [&] { closed = true; }}))
        << c.balance << " + " << c.change;
    EXPECT_FALSE(closed) << "nothing the change closes happens";
    EXPECT_EQ(g_saves, 0);
    EXPECT_EQ(ledger().balance(), c.balance);
    EXPECT_FALSE(ledger().Applied(CSCoinReason::Win, "k"));
  }
  // The lower bound itself is allowed: 100 - 100 = 0.
  Balance(100);
  EXPECT_TRUE(ledger().Apply({CSCoinReason::Bet, "all in", -100, nullptr}));
  EXPECT_EQ(ledger().balance(), 0) << "nothing left is a balance";
}

TEST_F(Ledger, WhatIsOwedSurvivesAKillAndIsPaidAtTheNextStart) {
  ledger().Owe({CSCoinReason::Reward, "wheel 1", 75000, nullptr});
  // The same reason and key replace the earlier debt, so 150000 is owed, not 225000.
  ledger().Owe({CSCoinReason::Reward, "wheel 1", 150000, nullptr});  // doubled
  ASSERT_EQ(ledger().owed().size(), 1u);
  EXPECT_EQ(ledger().balance(), 0) << "owed, not paid";
  Start();  // as after a kill
  EXPECT_EQ(ledger().balance(), 150000);
  EXPECT_TRUE(ledger().owed().empty());
  EXPECT_NE(settings->owedNotice().find("150000"), std::string::npos) << settings->owedNotice();
  Start();
  EXPECT_EQ(ledger().balance(), 150000) << "paid once";
  EXPECT_TRUE(settings->owedNotice().empty());
}

TEST_F(Ledger, PayingWhatIsOwedLetsGoOfItInTheSameSave) {
  ledger().Owe({CSCoinReason::Reward, "wheel 2", 3000, nullptr});
  g_saves = 0;
  // Forgive runs as part of the change, so the payment and the dropped debt share one save. The
  // balance after the restart is then 3000, not 6000.
  ASSERT_TRUE(ledger().Apply({CSCoinReason::Reward, "wheel 2", 3000,
                              [&] { ledger().Forgive(CSCoinReason::Reward, "wheel 2"); }}));
  EXPECT_EQ(g_saves, 1);
  Start();
  EXPECT_EQ(ledger().balance(), 3000);
}

TEST_F(Ledger, RemembersPurchasesLongerThanSpins) {
  CSSaveFile::syncByDefault = false;  // 200 saves; what is on the disk is not the point
  for (int i = 0; i < 100; ++i) {
    // A change of 0 coins still records its key.
    ledger().Apply({CSCoinReason::Bet, CSLedger::SpinKey(i), 0, nullptr});
    ledger().Apply({CSCoinReason::Purchase, "tx " + std::to_string(i), 1, nullptr});
  }
  // The 100 bets exceed what is kept for that reason, so the oldest key is dropped, while all 100
  // purchases must still be known.
  EXPECT_FALSE(ledger().Applied(CSCoinReason::Bet, CSLedger::SpinKey(0)));
  EXPECT_TRUE(ledger().Applied(CSCoinReason::Bet, CSLedger::SpinKey(99)));
  EXPECT_TRUE(ledger().Applied(CSCoinReason::Purchase, "tx 0"));
  EXPECT_EQ(ledger().record().applied.at(CSCoinReason::Bet).size(),
            CSLedger::Kept(CSCoinReason::Bet));
  // The flag is static and would otherwise stay off for later tests.
  CSSaveFile::syncByDefault = true;
}

TEST_F(Ledger, FreshIdsNeverRepeatAcrossStarts) {
  const uint64_t a = ledger().NextId();
  // Applying a change brings a save, which carries the last id to the disk before the restart.
  ledger().Apply(Coins(1));
  Start();
  EXPECT_GT(ledger().NextId(), a);
}

TEST_F(Ledger, TheRecordReadsBackAsWritten) {
  CSLedgerRecord r;
  r.lastId = 42;
  // The quotes check that keys are escaped on the way out and back.
  r.applied[CSCoinReason::Purchase] = {"a", "b \"quoted\""};
  r.applied[CSCoinReason::Settle] = {"x"};
  r.owed.push_back({CSCoinReason::Reward, "wheel 9", 2.5f});
  EXPECT_EQ(LedgerFromText(ToText(r)), r);
  // Empty, cut short, a list at the top, an unknown reason, and a negative debt: each must throw
  // instead of giving a partly filled record.
  for (const char* bad :
       {"", "{", "[]", R"({"lastId":1,"applied":{"gift":[]}})",
        R"({"lastId":1,"applied":{},"owed":[{"why":"reward","key":"k","coins":-1}]})"})
    EXPECT_THROW(LedgerFromText(bad), std::runtime_error) << bad;
}

}  // namespace
}  // namespace slots
