/*
 * Exercises a coin panel over a saved balance and compares what the panel holds, what its label
 * shows, what the save file contains and how often listeners and the coin sound fire. The fixture
 * writes the balance, builds the panel with its references set, then attaches a counting listener.
 * Tests change coins through the panel or straight through the ledger, and step the game when the
 * label's count-up or the flying particle needs time.
 */
#include <string>

#include "Coins.h"
#include "PanelTestScene.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/Particles.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace slots::testing {
namespace {

class BankPanel : public PanelTest {
 protected:
  // The balance is written before the build because the panel reads it on waking. The listener is
  // added after the build, so notified counts only changes made once the panel is open.
  void Open(float coins, bool formatText = false) {
    Balance(coins);
    Build([&] {
      GameObject* top = Make("TopPanel");
      bank = top->AddComponent<CSBankCoinPanel>();
      bank->formatText = formatText;
      bank->text = Make<Label>("Coins", top);
      bank->coinIcon = Make("CoinIcon", top);
      bank->coinIcon->transform().localPosition({400, 300});
    });
    bank->bankValueChanged.Add([this](CSBankCoinPanel& p) {
      ++notified;
      notifiedWith = p.bank();
    });
  }
  std::string shown() const { return bank->text->text(); }

  CSBankCoinPanel* bank = nullptr;
  int notified = 0;
  float notifiedWith = -1;
};

TEST_F(BankPanel, ReadsTheSavedBalanceWithoutSavingOrNotifying) {
  Open(1234.5f);
  CSSaveFile(SavePath()).Delete();  // a save now would bring the file back
  game.RunFor(0.1);
  // Exact equality holds because 1234.5 has an exact float form.
  EXPECT_EQ(bank->bank(), 1234.5f);
  EXPECT_EQ(shown(), "1234.50");
  EXPECT_EQ(notified, 0);
  EXPECT_FALSE(CSSaveFile(SavePath()).Exists());
}

TEST_F(BankPanel, TakingCoinsShowsSavesAndNotifiesOnce) {
  Open(1000);
  bank->Add(Coins(-100), false);
  EXPECT_EQ(shown(), "900.00");
  EXPECT_EQ(bank->bank(), 900);
  EXPECT_EQ(Saved().coins, 900);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(notifiedWith, 900);
  EXPECT_EQ(rec->count("slot_coins"), 0);
  // The ledger refuses a balance below nothing; the bank shows what it holds.
  EXPECT_FALSE(bank->Add(Coins(-1000), false));
  EXPECT_EQ(Saved().coins, 900);
  EXPECT_EQ(shown(), "900.00");
  EXPECT_EQ(notified, 1);
}

TEST_F(BankPanel, CountUpIsFinalAtOnceAndOnlyTheLabelLags) {
  Open(1000);
  bank->AddWithAnimation(Coins(500), 1);
  EXPECT_EQ(bank->bank(), 1500);
  EXPECT_EQ(Saved().coins, 1500);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(rec->count("slot_coins"), 1);
  game.RunFor(0.5);
  // Halfway through a linear count from 1000 to 1500 the label is near 1250; the bounds leave room
  // for frame steps.
  const float mid = std::stof(shown());
  EXPECT_GT(mid, 1150);
  EXPECT_LT(mid, 1350);
  game.RunFor(0.55);
  EXPECT_EQ(shown(), "1500.00");
  EXPECT_EQ(rec->count("slot_coins"), 1);
  // Add(x, true) is the same count-up over one second.
  bank->Add(Coins(20), true);
  EXPECT_EQ(bank->bank(), 1520);
  EXPECT_EQ(rec->count("slot_coins"), 2);
}

TEST_F(BankPanel, CountUpRunsWhileTheGameIsFrozen) {
  Open(0);
  // With the scale at 0 scaled time stands still, so the label reaches 100 only if the count runs
  // on unscaled time.
  Time::timeScale(0);
  bank->AddWithAnimation(Coins(100), 1);
  game.RunFor(1.05);
  EXPECT_EQ(shown(), "100.00");
}

TEST_F(BankPanel, FormatsShortOrWithTwoDecimals) {
  struct Case {
    float value;
    bool formatText;
    const char* shown;
  };
  for (const Case& c :
       {Case{12.5f, false, "12.50"}, Case{0, false, "0.00"}, Case{1234567.f, false, "1234567.00"},
        Case{1500, true, "1.50K"}, Case{500, true, "500"}, Case{2500000, true, "2.50M"}}) {
    // The panel opens at 0 and the value arrives afterwards, so apart from the 0 case the text
    // comes from a change reaching an open panel.
    Open(0, c.formatText);
    Balance(c.value);
    EXPECT_EQ(shown(), c.shown) << c.value;
    EXPECT_EQ(bank->Format(c.value), c.shown);
  }
}

// The bank is a view: what the ledger pays elsewhere (a purchase) shows at once.
TEST_F(BankPanel, APurchaseWhileEnabledAddsThePackAtOnceWithoutSound) {
  Open(1000);
  CSLedger& ledger = settings->ledger;
  const CSCoinChange pack{CSCoinReason::Purchase, "tx-1", 10000, nullptr};
  ASSERT_TRUE(ledger.Apply(pack));
  EXPECT_EQ(bank->bank(), 11000);
  EXPECT_EQ(shown(), "11000.00");
  EXPECT_EQ(Saved().coins, 11000);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(rec->count("slot_coins"), 0);
  // The same transaction again pays nothing.
  EXPECT_FALSE(ledger.Apply(pack));
  EXPECT_EQ(bank->bank(), 11000);
  // A disabled panel does not listen, and catches up when enabled again.
  bank->enabled(false);
  // A new id makes the same amount payable again: 11000 + 10000 = 21000, seen by the panel only
  // once it is enabled.
  ASSERT_TRUE(ledger.Apply({CSCoinReason::Purchase, "tx-2", 10000, nullptr}));
  EXPECT_EQ(bank->bank(), 11000);
  bank->enabled(true);
  EXPECT_EQ(bank->bank(), 21000);
  EXPECT_EQ(shown(), "21000.00");
  GameObject::DestroyImmediate(bank->gameObject());
  // Destroying the panel must take its handler off the ledger, which lives on.
  EXPECT_TRUE(ledger.ChangedEvent.empty());
}

TEST_F(BankPanel, CoinsFlyToTheIconWhileTheLabelCountsForTheEffectsDuration) {
  Open(0);
  GameObject* from = nullptr;
  Build([&] {
    auto* fx = Make<ParticleSystem>("CoinFx", bank->gameObject());
    fx->main.duration = 2;
    fx->gameObject()->SetActive(false);  // a template, not an effect
    bank->particle = fx;
    from = Make("DailyReward");
    from->transform().localPosition({-300, -200});
  });
  bank->Add(Coins(200), from);
  EXPECT_EQ(bank->bank(), 200);
  GameObject* copy = nullptr;
  // The copy keeps the template's name and sits under the panel, so only the pointer tells the two
  // apart.
  for (size_t i = 0; i < bank->gameObject()->childCount(); ++i) {
    GameObject* c = bank->gameObject()->child(i);
    if (c->name() == "CoinFx" && c != bank->particle->gameObject()) copy = c;
  }
  ASSERT_NE(copy, nullptr);
  Ref<GameObject> flying(copy);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->transform().position(), Vec3(-300, -200));
  game.RunFor(1.0);
  // Half of 2 s gives about 100; a one-second count would already show 200.
  EXPECT_LT(std::stof(shown()), 150) << "the count lasts the effect's 2 s";
  game.RunFor(0.85);  // 0.9 x 2 s
  ASSERT_TRUE(flying);
  EXPECT_NEAR(copy->transform().position().x, 400, 1);
  EXPECT_NEAR(copy->transform().position().y, 300, 1);
  // This brings the time to 2.15 s, just past the end of the count.
  game.RunFor(0.3);
  EXPECT_EQ(shown(), "200.00");
  game.RunFor(3);
  EXPECT_FALSE(flying) << "the copy ends by itself";
}

TEST_F(BankPanel, DestroyingThePanelStopsItsCount) {
  Open(0);
  bank->AddWithAnimation(Coins(100), 1);
  Ref<Label> label = bank->text;
  label->gameObject()->SetParent(nullptr);  // the label outlives the panel
  GameObject::DestroyImmediate(bank->gameObject());
  // The count is looked up by the label's object, which is why the label had to survive.
  EXPECT_FALSE(Tween::IsTweening(label->gameObject()));
}

}  // namespace
}  // namespace slots::testing
