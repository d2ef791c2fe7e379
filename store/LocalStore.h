#pragma once
// The game's own purchase service, standing in for a phone's store: nothing is
// charged and nothing leaves the machine. It starts after a short delay, lists
// the products of assets/store/products.json with the price texts of the
// device's locale, and a purchase shows a confirmation sheet of its own over
// the game (the product, its price, Buy and Cancel).
//
// Transactions are kept as a real store keeps them: a bought product is
// written as pending into <data folder>/local_store.json before the game hears
// of it, and stays pending until the game answers Complete (or confirms it
// later); pending ones are delivered again at the next start. The same file
// keeps the history of every charge.
//
// Settings (read when the purchase manager starts):
//   <data folder>/store.json, every field optional:
//     {"outcome": "bought", "platform": "other", "initSeconds": 1,
//      "slowInitSeconds": 20, "locale": "de_DE"}
//   SLOTS_STORE_OUTCOME: what Buy on the sheet leads to, or how starting goes:
//     bought, cancelled, declined, unavailable (every product listed as not
//     for sale), initFailed (the service never starts), initSlow (it starts
//     after slowInitSeconds). Cancel on the sheet is always a cancel.
//   SLOTS_STORE_PLATFORM: apple (restoring purchases is offered) or other.
//   SLOTS_STORE_LOCALE, else LANG: the locale of the price texts.
// The variables win over the file; a malformed value is logged and its default kept.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "store/CSIAPProduct.h"
#include "store/PurchaseService.h"

namespace slots {

class Label;

struct LocalStoreSettings {
  static constexpr const char* kFileName = "store.json";
  static constexpr const char* kOutcomeVariable = "SLOTS_STORE_OUTCOME";
  static constexpr const char* kPlatformVariable = "SLOTS_STORE_PLATFORM";
  static constexpr const char* kLocaleVariable = "SLOTS_STORE_LOCALE";

  enum class Outcome { Bought, Cancelled, Declined, Unavailable, InitFailed, InitSlow };
  Outcome outcome = Outcome::Bought;
  bool apple = false;
  float initSeconds = 1;
  float slowInitSeconds = 20;
  std::string locale = "en_US";

  static LocalStoreSettings Read();
  // `json` as the file's text; null variables are unset.
  static LocalStoreSettings Parse(const std::string& json, const char* outcome,
                                  const char* platform, const char* locale);
  static const char* Name(Outcome outcome);
};

// The confirmation sheet: a kept root canvas above everything (the
// advertisement's panel included), "PurchaseSheet" with Backdrop and
// Board/Title, Board/Product, Board/Price, Board/Buy, Board/Cancel.
class PurchaseSheet : public Component {
 public:
  static constexpr int kSortingOrder = 32100;
  static constexpr const char* kTitle = "Confirm your purchase";

  // Once: true for Buy, false for Cancel.
  std::function<void(bool buy)> answered;
  void Buy() { Answer(true); }
  void Cancel() { Answer(false); }

  static PurchaseSheet* Open(const std::string& product, const std::string& price);

 private:
  void Answer(bool buy);
  bool _done = false;
};

class LocalPurchaseService final : public IPurchaseService,
                                   public IStoreController,
                                   public IExtensionProvider,
                                   public IAppleExtensions {
 public:
  static constexpr const char* kFileName = "local_store.json";

  LocalPurchaseService(LocalStoreSettings settings, CSIAPCatalog catalog);
  ~LocalPurchaseService() override;

  // IPurchaseService
  void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) override;
  void Detach() override { _listener = nullptr; }
  void Update(double unscaledSeconds) override;
  bool apple() const override { return _settings.apple; }

  // IStoreController
  const std::vector<Product>& products() const override { return _products; }
  const Product* WithID(const std::string& id) const override;
  void InitiatePurchase(const Product& product) override;
  void ConfirmPendingPurchase(const Product& product) override;

  // IExtensionProvider, IAppleExtensions
  IAppleExtensions* apple() override { return _settings.apple ? this : nullptr; }
  void RestoreTransactions(std::function<void(bool)> done) override;

  const LocalStoreSettings& settings() const { return _settings; }
  bool initialized() const { return _initialized; }
  PurchaseSheet* sheet() const { return _sheet.get(); }
  std::string FilePath() const;

  // What the file holds.
  struct Transaction {
    std::string transactionId;
    std::string productId;
  };
  std::vector<Transaction> Pending() const;
  std::vector<Transaction> Charged() const;

 private:
  void FinishInitialize();
  void Answered(const std::string& productId, bool buy);
  // Records the charge and the pending transaction in one write; false when the disk refused.
  bool Charge(const std::string& productId, Transaction& out);
  void Deliver(const Transaction& t);
  void RemovePending(const std::string& transactionId);
  void Fail(const std::string& productId, PurchaseFailureReason reason);

  LocalStoreSettings _settings;
  CSIAPCatalog _catalog;
  IStoreListener* _listener = nullptr;
  std::vector<ProductDefinition> _definitions;
  std::vector<Product> _products;
  double _startIn = -1;  // seconds until the service reports; below 0: not starting
  bool _initialized = false;
  Ref<PurchaseSheet> _sheet;
  std::shared_ptr<LocalPurchaseService*> _alive;  // the sheet's answer checks it
};

}  // namespace slots
