#pragma once
// The game's side of the purchase service, a service singleton: registers the
// products, starts purchases and hears how they end. A bought pack is credited
// through the ledger (core/CSLedger.h) under its transaction id, in the save
// that marks it credited; a transaction that comes again is answered Complete
// without paying. Then handleSuccessPurchase tells the screens.
//
// The scene sets: products (assets/store/products.json). The service is the
// game's own stand-in (store/LocalStore.h, with its settings) unless a test
// gives another before the object wakes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Singleton.h"
#include "store/CSIAPProduct.h"
#include "store/PurchaseService.h"

namespace slots {

class CSIAPManager : public Singleton<CSIAPManager>, public IStoreListener {
 public:
  static constexpr const char* kFreePackSuffix = ".csiapidfree10000";
  static std::string FreePackId();

  // The pack record is null when no record matches the product.
  inline static Event<const Product&, const CSIAPProduct*> handleSuccessPurchase;
  inline static Event<const Product&, const CSIAPProduct*> handleFaliedPurchase;
  // Set once the service reports that it is initialised.
  inline static IStoreController* m_StoreController = nullptr;
  inline static IExtensionProvider* m_StoreExtensionProvider = nullptr;

  std::vector<CSIAPProduct> products;
  // Null: the local stand-in with its settings, made when the object wakes.
  std::unique_ptr<IPurchaseService> service;

  void InitializePurchasing(const std::vector<CSIAPProduct>& list);
  bool IsInitialized() const;
  void Purchase(const std::string& productId);
  void RestorePurchases();
  // Whether the store restores earlier purchases (an Apple store does).
  bool CanRestore() const;

  const Product* ProductForId(const std::string& productId) const;
  std::optional<std::string> PriceForProductId(const std::string& productId) const;
  std::optional<std::string> TitleForProductId(const std::string& productId) const;
  std::optional<std::string> DescriptionForProductId(const std::string& productId) const;
  const CSIAPProduct* ProductDataForId(const std::string& productId) const;

  // IStoreListener
  void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) override;
  void OnInitializeFailed(InitializationFailureReason reason) override;
  PurchaseProcessingResult ProcessPurchase(const Product& product) override;
  void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
};

}  // namespace slots
