#pragma once
// What the game sees of a platform's in-app purchase service: products with
// their store metadata, a controller that starts purchases, the listener the
// service reports to, and the Apple store's restore. The game's own stand-in
// (store/LocalStore.h) implements it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace slots {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

enum class PurchaseProcessingResult { Complete, Pending };

struct ProductDefinition {
  std::string id;
  std::string storeSpecificId;
  ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
  std::string localizedPriceString;
  std::string localizedTitle;
  std::string localizedDescription;
};

struct Product {
  ProductDefinition definition;
  ProductMetadata metadata;
  bool availableToPurchase = true;
  // Set while the product is being delivered: the store's identifier of that purchase.
  std::string transactionID;
  bool hasReceipt() const { return !transactionID.empty(); }
};

// The products registered before initialising.
class ConfigurationBuilder {
 public:
  ConfigurationBuilder& AddProduct(const std::string& id, ProductType type) {
    _products.push_back({id, id, type});
    return *this;
  }
  const std::vector<ProductDefinition>& products() const { return _products; }

 private:
  std::vector<ProductDefinition> _products;
};

class IStoreController {
 public:
  virtual ~IStoreController() = default;
  virtual const std::vector<Product>& products() const = 0;
  // Null when the store does not list the identifier.
  virtual const Product* WithID(const std::string& id) const = 0;
  virtual void InitiatePurchase(const Product& product) = 0;
  // The game has delivered a purchase it answered Pending for.
  virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class IAppleExtensions {
 public:
  virtual ~IAppleExtensions() = default;
  // Earlier purchases come back through ProcessPurchase; then `done` with the result.
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

class IExtensionProvider {
 public:
  virtual ~IExtensionProvider() = default;
  // Null on stores that are not Apple's.
  virtual IAppleExtensions* apple() = 0;
};

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class IPurchaseService {
 public:
  virtual ~IPurchaseService() = default;
  // The listener must outlive the service or call Detach first.
  virtual void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) = 0;
  virtual void Detach() = 0;
  // Once per frame with real seconds: the service reports from here.
  virtual void Update(double unscaledSeconds) = 0;
  // Whether the service runs as an Apple store (restore is offered there only).
  virtual bool apple() const = 0;
};

}  // namespace slots
