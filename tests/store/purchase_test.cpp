// The purchase manager over the game's own purchase service: starting, every
// way a purchase can end, restoring, and each charge credited exactly once.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "StoreScene.h"
#include "platform/Log.h"
#include "platform/ui/Toggle.h"

namespace slots {
namespace {

using Outcome = LocalStoreSettings::Outcome;

// Pack data may write this prefix as {app}; the last test below checks that it is filled in.
const std::string kApp = "com.slotsgame.slots";
// A consumable of 50000 coins, the second pack of the shipped catalog. Most balances below are
// sums built on it.
const std::string kPack = kApp + ".coins50000";

// Other settings keep their defaults, including the one-second start, so a test must call
// Started() before it can buy. The apple flag decides whether restoring does anything.
LocalStoreSettings With(Outcome outcome, bool apple = false) {
  LocalStoreSettings s;
  s.outcome = outcome;
  s.apple = apple;
  return s;
}

// The files on disk outlive a scene within one test, so a second Launch acts as a restart of the
// game on the same device.
class Purchases : public testing::Test {
 protected:
  // Clearing here as well as in TearDown keeps files left by an interrupted run out of the first
  // balance.
  void SetUp() override { ForgetEverything(); }
  void TearDown() override {
    // The game goes before its files, so nothing is still running that could write them back.
    scene.Close();
    ForgetEverything();
  }
  // Buys `id` through the sheet and answers it with Buy (or Cancel).
  void Buy(const std::string& id, bool buy = true) {
    // Purchase only opens the sheet; nothing is charged until a button answers it.
    scene.iap->Purchase(id);
    ASSERT_TRUE(scene.Sheet()) << "no sheet for " << id;
    scene.game->Tap(buy ? "PurchaseSheet/Board/Buy" : "PurchaseSheet/Board/Cancel");
    // The answer is handled by the time this step ends, so callers may check balances straight
    // away.
    scene.game->Step();
  }
  StoreScene scene;
};

TEST_F(Purchases, TheServiceStartsAfterASecondWithThePriceTextsOfTheLocale) {
  LocalStoreSettings s;
  s.locale = "de_DE.UTF-8";
  scene.Launch(s);
  // Launch does not wait for the service, so at this point there is no price to return and a
  // purchase request is dropped.
  EXPECT_FALSE(scene.iap->IsInitialized());
  EXPECT_FALSE(scene.iap->PriceForProductId(kPack));
  scene.iap->Purchase(kPack);  // before the service answers: nothing at all
  EXPECT_FALSE(scene.Sheet());
  scene.Started();
  ASSERT_TRUE(scene.iap->IsInitialized());
  EXPECT_EQ(scene.iap->PriceForProductId(kPack), "1,09 €");
  EXPECT_EQ(scene.iap->TitleForProductId(kPack), "Pouch of coins");
  // An unknown product has no price even after the start, so callers must test the result before
  // using it.
  EXPECT_FALSE(scene.iap->PriceForProductId(kApp + ".nothing"));
  // The store shows the prices once it opens.
  scene.store->Appear();
  // Pack 1 on the board is the catalog's second entry, since the board counts from 0.
  scene.game->Step();
  EXPECT_EQ(scene.game->Find("Canvas/Store/Board/Packs/Pack 1/PricePlate/Price")
                ->GetComponent<Label>()
                ->text(),
            "1,09 €");
}

TEST_F(Purchases, EachOutcomeOfTheSheet) {
  // The outcome is what the service would answer to Buy; pressBuy is what the player taps.
  struct Case {
    Outcome outcome;
    bool pressBuy;
    float coins;
    const char* log;  // empty: nothing failed
  };
  // The second row shows that the Cancel button wins over a service set to sell. The third is
  // cancelled by the service although Buy was pressed; both log the same reason.
  const Case cases[] = {
      {Outcome::Bought, true, 50000, ""},
      {Outcome::Bought, false, 0, "PurchaseFailureReason: UserCancelled"},
      {Outcome::Cancelled, true, 0, "PurchaseFailureReason: UserCancelled"},
      {Outcome::Declined, true, 0, "PurchaseFailureReason: PaymentDeclined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(LocalStoreSettings::Name(c.outcome)) +
                 (c.pressBuy ? " buy" : " cancel"));
    // Each case needs a new device, or the 50000 coins and the charge of the first row would show
    // up in the later ones.
    ForgetEverything();
    scene.Launch(With(c.outcome));
    scene.Started();
    Buy(kPack, c.pressBuy);
    EXPECT_FALSE(scene.Sheet()) << "the sheet closes with its answer";
    // The bank on screen and the save on disk are checked apart, because a credit must reach both.
    EXPECT_EQ(scene.bank->bank(), c.coins);
    EXPECT_EQ(scene.Saved(), c.coins);
    // An empty text has the terminator as its first character, so the bought row skips the log
    // check.
    if (*c.log) {
      EXPECT_TRUE(scene.game->Logged("FAILED. Product: '" + kPack + "', " + c.log));
    }
    EXPECT_EQ(scene.service->Charged().size(), c.coins > 0 ? 1u : 0u) << "charged only when bought";
    EXPECT_TRUE(scene.service->Pending().empty());
  }
}

TEST_F(Purchases, AProductNotForSaleShowsNoSheetAndLogsWhy) {
  // The service itself starts normally here; it is the product that is refused, before a sheet is
  // made.
  scene.Launch(With(Outcome::Unavailable));
  scene.Started();
  scene.iap->Purchase(kPack);
  EXPECT_FALSE(scene.Sheet());
  EXPECT_TRUE(scene.game->Logged(
      "FAILED: Not purchasing product, either is not found or is not available for purchase"));
  EXPECT_EQ(scene.bank->bank(), 0);
}

TEST_F(Purchases, AServiceThatFailsOrIsSlowToStart) {
  scene.Launch(With(Outcome::InitFailed));
  // Five seconds is well past the normal one-second start, so a service still not initialized has
  // failed and is not just late.
  scene.Started(5);
  EXPECT_FALSE(scene.iap->IsInitialized());
  EXPECT_TRUE(
      scene.game->Logged("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
  scene.iap->Purchase(kPack);
  EXPECT_FALSE(scene.Sheet());

  scene.Launch(With(Outcome::InitSlow));
  // The two waits bracket the slow start: not ready at 19.9 seconds, ready at 20.1.
  scene.Started(19.9);
  EXPECT_FALSE(scene.iap->IsInitialized());
  scene.Started(0.2);
  EXPECT_TRUE(scene.iap->IsInitialized());
}

TEST_F(Purchases, ASecondPurchaseWhileTheSheetIsOpenFailsAsPending) {
  scene.Launch();
  scene.Started();
  scene.iap->Purchase(kPack);
  // The refusal must leave the open sheet alone: the tap below still buys the first pack, giving
  // 50000 and not 150000 or 200000.
  scene.iap->Purchase(kApp + ".coins150000");
  EXPECT_TRUE(scene.game->Logged("FAILED. Product: '" + kApp +
                                 ".coins150000', PurchaseFailureReason: ExistingPurchasePending"));
  scene.game->Tap("PurchaseSheet/Board/Buy");
  scene.game->Step();
  EXPECT_EQ(scene.bank->bank(), 50000);
}

TEST_F(Purchases, AnIdentifierOfTwoRecordsCreditsTheFirst) {
  scene.Launch();
  // Replaced before the service starts. The credit comes from the manager's own records and not
  // the service's catalog, so the result is 100, neither 999 nor the catalog's 50000.
  scene.iap->products = {{kPack, ProductType::Consumable, 100},
                         {kPack, ProductType::Consumable, 999}};
  scene.Started();
  Buy(kPack);
  EXPECT_EQ(scene.bank->bank(), 100);
}

TEST_F(Purchases, WithoutACoinBankOnScreenTheCoinsGoIntoTheSave) {
  // Without a bank scene.bank stays null, so this test may only read the balance from the save.
  scene.Launch({}, {}, /*withBank=*/false);
  scene.Started();
  Buy(kPack);
  EXPECT_EQ(scene.Saved(), 50000);
  EXPECT_TRUE(scene.service->Pending().empty());
}

// A purchase the game never answered is delivered at the next start and paid once.
TEST_F(Purchases, APendingPurchaseIsDeliveredAgainAtTheNextStart) {
  // The transaction is both charged and pending: the store took the money and never heard that the
  // coins were given.
  nlohmann::json file = {{"next", 8},
                         {"pending", {{{"transactionId", "local-7"}, {"productId", kPack}}}},
                         {"charged", {{{"transactionId", "local-7"}, {"productId", kPack}}}}};
  std::ofstream(DataFile(LocalPurchaseService::kFileName)) << file.dump();
  scene.Launch({}, {}, true, 10);
  scene.Started();
  EXPECT_EQ(scene.bank->bank(), 50010);
  EXPECT_TRUE(scene.service->Pending().empty());
  // Once more, as if the answer had been lost again: nothing more is paid.
  std::ofstream(DataFile(LocalPurchaseService::kFileName)) << file.dump();
  // No coins are passed this time, so Launch leaves the saved 50010 in place. Setting a balance
  // here would hide a second credit.
  scene.Launch();
  scene.Started();
  EXPECT_EQ(scene.bank->bank(), 50010);
  EXPECT_TRUE(scene.game->Logged("purchase local-7 was credited already"));
  // A repeated transaction pays nothing but is still answered, otherwise the service would deliver
  // it at each start.
  EXPECT_TRUE(scene.service->Pending().empty());
}

// An older game stopped after its credit began: the saved balance tells whether it landed.
TEST_F(Purchases, AnOlderGamesUnfinishedCreditIsSettledByTheSavedBalance) {
  for (const bool landed : {true, false}) {
    SCOPED_TRACE(landed ? "the credit reached the save" : "it did not");
    ForgetEverything();
    // The saved balance is the only difference between the two runs: 50010 equals the ledger's
    // "after", 10 equals its "before".
    scene.Launch({}, {}, true, landed ? 50010 : 10);
    scene.Close();
    // The brace depth decides the JSON shape: three levels make a list holding one object, while
    // the two levels of "crediting" below make a plain object.
    const nlohmann::json pending = {
        {"next", 8},
        {"pending", {{{"transactionId", "local-7"}, {"productId", kPack}}}},
        {"charged", {{{"transactionId", "local-7"}, {"productId", kPack}}}}};
    std::ofstream(DataFile(LocalPurchaseService::kFileName)) << pending.dump();
    // Nothing is listed as credited, so only the amounts around the interrupted credit can settle
    // it. array() is needed because bare braces would not give an empty list.
    const nlohmann::json ledger = {
        {"credited", nlohmann::json::array()},
        {"crediting", {{"transactionId", "local-7"}, {"before", 10.0}, {"after", 50010.0}}}};
    std::ofstream(DataFile(CSLedger::kOldPurchasesFile)) << ledger.dump();
    scene.Launch();
    scene.Started();
    // Both runs end alike: 50010 matches "after" and gets nothing more, while 10 matches "before"
    // and gets the 50000 it lacks.
    EXPECT_EQ(scene.bank->bank(), 50010);
    EXPECT_FALSE(std::filesystem::exists(DataFile(CSLedger::kOldPurchasesFile)))
        << "the save holds it now";
  }
}

TEST_F(Purchases, DamagedRecordsAreMovedAsideAndTheGameGoesOn) {
  // Both texts break off in the middle, so neither parses. The game has to start with empty
  // records and keep the unreadable files under a .damaged name.
  std::ofstream(DataFile(LocalPurchaseService::kFileName)) << "{not json";
  std::ofstream(DataFile(CSLedger::kOldPurchasesFile)) << "[1,";
  scene.Launch();
  scene.Started();
  EXPECT_TRUE(std::filesystem::exists(DataFile("credited_purchases.json.damaged")));
  Buy(kPack);
  EXPECT_EQ(scene.bank->bank(), 50000);
  EXPECT_TRUE(std::filesystem::exists(DataFile("local_store.json.damaged")));
}

// The pass goes at the end, so the shipped packs keep their positions. It is the one product here
// that can be restored, being non-consumable.
CSIAPCatalog WithVipPass() {
  CSIAPCatalog c = CSIAPCatalog::Shipped();
  CSIAPPack vip;
  vip.product = {kApp + ".vip", ProductType::NonConsumable, 7000};
  vip.title = "VIP pass";
  vip.prices["en_US"] = "$4.99";
  c.packs.push_back(vip);
  return c;
}

TEST_F(Purchases, RestoringOnAnAppleStoreBringsBackWhatWasNotUsedUpOnce) {
  scene.Launch(With(Outcome::Bought, true), WithVipPass());
  scene.Started();
  Buy(kApp + ".vip");
  Buy(kPack);
  // 7000 for the pass and 50000 for the pouch.
  EXPECT_EQ(scene.bank->bank(), 57000);
  scene.iap->RestorePurchases();
  EXPECT_TRUE(scene.game->Logged(
      "RestorePurchases continuing: True. If no further messages, no purchases available to "
      "restore."));
  EXPECT_EQ(scene.bank->bank(), 57000) << "this device has it already";

  // A new device with the same store account: the pass comes back, the coins do not.
  CSSaveFile(SavePath()).Delete();
  // The credit records go with the save, but the purchase service's own file stays. It plays the
  // store account, which still knows that the pass was bought.
  std::filesystem::remove(DataFile(CSLedger::kOldPurchasesFile));
  scene.Launch(With(Outcome::Bought, true), WithVipPass());
  scene.Started();
  scene.iap->RestorePurchases();
  // Only the pass's 7000 returns. The pouch was used up when it was credited, so restoring skips
  // it.
  EXPECT_EQ(scene.bank->bank(), 7000);
}

TEST_F(Purchases, RestoringElsewhereDoesNothing) {
  scene.Launch(With(Outcome::Bought, false), WithVipPass());
  scene.Started();
  Buy(kApp + ".vip");
  // Starting and buying may log, so the capture is emptied first and the check covers the restore
  // call alone.
  Debug::ClearCaptured();
  scene.iap->RestorePurchases();
  EXPECT_TRUE(Debug::Captured().empty());
}

TEST(StoreSettings, TheVariablesWinAndBadValuesKeepTheDefaults) {
  // The file's JSON text, then the outcome and platform variables, where null means not set, then
  // the settings expected from them.
  struct Case {
    const char* file;
    const char* outcome;
    const char* platform;
    Outcome want;
    bool apple;
    float init;
  };
  // A variable beats the file: "initSlow" wins over "declined". Unknown names and a negative delay
  // fall back to Bought, not Apple and 1 second. A file that does not parse still lets the
  // variable count, and "CANCELLED" shows that case is ignored.
  const Case cases[] = {
      {"", nullptr, nullptr, Outcome::Bought, false, 1},
      {R"({"outcome": "declined", "platform": "apple", "initSeconds": 3})", nullptr, nullptr,
       Outcome::Declined, true, 3},
      {R"({"outcome": "declined"})", "initSlow", "other", Outcome::InitSlow, false, 1},
      {R"({"outcome": "sometimes", "initSeconds": -4})", "nope", "pear", Outcome::Bought, false, 1},
      {"[1,2", "CANCELLED", nullptr, Outcome::Cancelled, false, 1},
      {"", "unavailable", nullptr, Outcome::Unavailable, false, 1},
      {"", "initFailed", nullptr, Outcome::InitFailed, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto s = LocalStoreSettings::Parse(c.file, c.outcome, c.platform, nullptr);
    EXPECT_EQ(s.outcome, c.want);
    EXPECT_EQ(s.apple, c.apple);
    EXPECT_EQ(s.initSeconds, c.init);
  }
  EXPECT_EQ(LocalStoreSettings::Parse(R"({"locale": "ja_JP"})", nullptr, nullptr, "fr_FR").locale,
            "fr_FR");
}

TEST(ProductData, TheGamesPacksAreValid) {
  const auto c = CSIAPCatalog::Load();
  ASSERT_TRUE(c) << c.error();
  // The pouch is read as packs[1] below, so a shorter catalog must stop the test here.
  ASSERT_GE(c->packs.size(), 2u);
  // The free pack has to stay first in the data.
  EXPECT_EQ(c->packs[0].product.productId, CSIAPManager::FreePackId());
  for (const CSIAPPack& p : c->packs) {
    EXPECT_GT(p.product.coins, 0) << p.product.productId;
    EXPECT_FALSE(p.art.empty()) << p.product.productId;
  }
  const CSIAPPack& pouch = c->packs[1];
  // The encoding suffix is ignored when the locale is looked up.
  EXPECT_EQ(CSIAPCatalog::PriceFor(pouch, "en_GB.UTF-8"), "£0.99");
  EXPECT_EQ(CSIAPCatalog::PriceFor(pouch, "de_AT"), "1,09 €") << "the language when no country";
  EXPECT_EQ(CSIAPCatalog::PriceFor(pouch, "pt_BR"), "$0.99") << "else en_US";
}

TEST(ProductData, BadDataIsRefusedNamingThePackAndTheField) {
  // Each broken text is paired with a part of its message. Packs are counted from 1, and the id
  // follows in brackets once it is known, so a pack without productId is just "pack 1".
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not valid JSON"},
      {R"({"packs": 3})", "\"packs\" list"},
      {R"({"packs": [{"type": "consumable", "coins": 1, "prices": {"en_US": "1"}}]})",
       "pack 1: productId"},
      {R"({"packs": [{"productId": "a", "type": "gift", "coins": 1, "prices": {"en_US": "1"}}]})",
       "pack 1 (a): type"},
      {R"({"packs": [{"productId": "a", "type": 5, "coins": 1, "prices": {"en_US": "1"}}]})",
       "pack 1 (a): type"},
      {R"({"packs": [{"productId": "a", "type": 0, "coins": -1, "prices": {"en_US": "1"}}]})",
       "pack 1 (a): coins"},
      {R"({"packs": [{"productId": "a", "type": 0, "coins": "9", "prices": {"en_US": "1"}}]})",
       "pack 1 (a): coins"},
      {R"({"packs": [{"productId": "a", "type": 0, "coins": 1, "prices": {"de": "1"}}]})",
       "pack 1 (a): prices needs en_US"},
      {R"({"packs": [{"productId": "a", "type": 0, "coins": 1, "prices": {"en_US": ""}}]})",
       "the price for en_US"},
  };
  for (const auto& [json, error] : cases) {
    SCOPED_TRACE(json);
    const auto c = CSIAPCatalog::Parse(json, "products.json");
    EXPECT_FALSE(c);
    EXPECT_NE(c.error().find(error), std::string::npos) << c.error();
    // rfind from position 0 can only match at the start, so this checks that the message opens
    // with the file name.
    EXPECT_EQ(c.error().rfind("products.json: ", 0), 0u) << c.error();
    EXPECT_THROW(c.value(), std::logic_error) << "no packs from broken data";
  }
  // A pack the store's grid has no place for, named; one not offered takes none.
  const auto packs = [](int offered, int hidden) {
    std::string json = R"({"packs": [)";
    // Hidden packs come first, so the ids of the offered ones start after them: packs(6, 2) hides
    // p1 and p2 and offers p3 to p8.
    for (int i = 0; i < offered + hidden; ++i)
      json += std::string(i ? "," : "") + R"({"productId": "p)" + std::to_string(i + 1) +
              R"(", "type": 0, "coins": 1, "prices": {"en_US": "1"}, "offered": )" +
              (i < hidden ? "false" : "true") + "}";
    return CSIAPCatalog::Parse(json + "]}", "products.json");
  };
  // Eight packs in all, yet only six need a place, so the catalog is accepted.
  const auto full = packs(CSIAPCatalog::kMostOffered, 2);
  ASSERT_TRUE(full) << full.error();
  EXPECT_EQ(full->packs.size(), static_cast<size_t>(CSIAPCatalog::kMostOffered + 2));
  // p1 is hidden and p2 to p7 fill the six places, so p8 is the one named. The number in the
  // message is the position in the file, not among the offered packs.
  const auto over = packs(CSIAPCatalog::kMostOffered + 1, 1);
  EXPECT_FALSE(over);
  EXPECT_NE(over.error().find("pack 8 (p8) is offered beyond the 6 the store shows"),
            std::string::npos)
      << over.error();
  EXPECT_THROW(over.value(), std::logic_error) << "no packs from broken data";

  // Two packs may share an id, which the manager settles by crediting the first. The type can be
  // written as a name or a number.
  const auto twice = CSIAPCatalog::Parse(
      R"({"packs": [{"productId": "{app}.a", "type": "consumable", "coins": 1, "prices": {"en_US": "1"}},
                    {"productId": "{app}.a", "type": 1, "coins": 2, "prices": {"en_US": "2"}}]})",
      "products.json");
  ASSERT_TRUE(twice) << twice.error();
  EXPECT_EQ(twice->packs[1].product.productId, kApp + ".a");
  EXPECT_EQ(twice->packs[1].product.type, ProductType::NonConsumable);
}

}  // namespace
}  // namespace slots
