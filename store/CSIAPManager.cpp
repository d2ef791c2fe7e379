/*
 * Stands between the game's screens and the purchase service, turning the service's callbacks into
 * ledger credits and events. Awake creates the service if needed and registers the products;
 * OnInitialized then fills two static pointers, and until it does purchases are ignored and
 * product lookups find nothing. Purchase only starts a transaction. Its end arrives separately in
 * ProcessPurchase, whose answer tells the service whether to deliver it again, or in
 * OnPurchaseFailed.
 */
#include "store/CSIAPManager.h"

#include "core/CSGameSettings.h"
#include "core/CSLedger.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "store/LocalStore.h"

namespace slots {

// Built from the running app's identifier: com.x.y gives com.x.y.csiapidfree10000.
std::string CSIAPManager::FreePackId() {
  return Application::identifier() + kFreePackSuffix;
}

void CSIAPManager::Awake() {
  // An object that fails to claim the instance stops here and neither creates nor initialises a
  // service.
  if (!ClaimInstance()) return;
  if (!service)
    service =
        std::make_unique<LocalPurchaseService>(LocalStoreSettings::Read(), CSIAPCatalog::Shipped());
  if (!m_StoreController) InitializePurchasing(products);
}

void CSIAPManager::Update() {
  // Unscaled time keeps purchases moving while the game's time scale is 0.
  if (service) service->Update(Time::unscaledDeltaTime());
}

void CSIAPManager::OnDestroy() {
  // Only the current instance may clear the shared pointers; a duplicate being destroyed must
  // leave them. The test has to come before ReleaseInstance, and clearing before the service goes
  // keeps lookups from reaching it.
  if (instance == this) {
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
  }
  if (service) service->Detach();
  service.reset();
  ReleaseInstance();
}

bool CSIAPManager::IsInitialized() const {
  // Both are required, because RestorePurchases dereferences the extension provider after this
  // check.
  return m_StoreController && m_StoreExtensionProvider;
}

void CSIAPManager::InitializePurchasing(const std::vector<CSIAPProduct>& list) {
  if (IsInitialized() || !service) return;
  ConfigurationBuilder builder;
  // The service gets only id and type. Coin amounts are looked up in the products member at credit
  // time, so an id found only in the list passed here would pay 0.
  for (const CSIAPProduct& p : list) builder.AddProduct(p.productId, p.type);
  service->Initialize(this, builder);
}

void CSIAPManager::OnInitialized(IStoreController* controller, IExtensionProvider* extensions) {
  m_StoreController = controller;
  m_StoreExtensionProvider = extensions;
}

void CSIAPManager::OnInitializeFailed(InitializationFailureReason reason) {
  Debug::Log(std::string("OnInitializeFailed InitializationFailureReason:") + ToString(reason));
}

void CSIAPManager::Purchase(const std::string& productId) {
  if (!IsInitialized()) return;
  const Product* product = m_StoreController->WithID(productId);
  if (product && product->availableToPurchase) {
    m_StoreController->InitiatePurchase(*product);
  } else {
    Debug::Log(
        "FAILED: Not purchasing product, either is not found or is not available for purchase");
  }
}

// Can be true before initialisation, when RestorePurchases still does nothing.
bool CSIAPManager::CanRestore() const {
  return service && service->apple();
}

void CSIAPManager::RestorePurchases() {
  if (!IsInitialized() || !service || !service->apple()) return;
  IAppleExtensions* apple = m_StoreExtensionProvider->apple();
  if (!apple) return;
  // The callback only logs; it credits nothing itself.
  apple->RestoreTransactions([](bool result) {
    Debug::Log(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
               ". If no further messages, no purchases available to restore.");
  });
}

const Product* CSIAPManager::ProductForId(const std::string& productId) const {
  return m_StoreController ? m_StoreController->WithID(productId) : nullptr;
}

// No value means the product is unknown or the service is not initialised; a known product with an
// empty price gives an empty string.
std::optional<std::string> CSIAPManager::PriceForProductId(const std::string& productId) const {
  const Product* p = ProductForId(productId);
  if (!p) return std::nullopt;
  return p->metadata.localizedPriceString;
}

std::optional<std::string> CSIAPManager::TitleForProductId(const std::string& productId) const {
  const Product* p = ProductForId(productId);
  if (!p) return std::nullopt;
  return p->metadata.localizedTitle;
}

std::optional<std::string> CSIAPManager::DescriptionForProductId(
    const std::string& productId) const {
  const Product* p = ProductForId(productId);
  if (!p) return std::nullopt;
  return p->metadata.localizedDescription;
}

// The first match wins, so among records sharing an id the earliest sets the payout. The pointer
// is into products and is valid only until that vector changes.
const CSIAPProduct* CSIAPManager::ProductDataForId(const std::string& productId) const {
  for (const CSIAPProduct& p : products)
    if (p.productId == productId) return &p;
  return nullptr;
}

PurchaseProcessingResult CSIAPManager::ProcessPurchase(const Product& product) {
  CSLedger* ledger = CSLedger::instance();
  const CSIAPProduct* record = ProductDataForId(product.definition.id);
  // A charge without a transaction id still pays once in this run.
  const std::string key = product.transactionID.empty()
                              ? "untracked " + std::to_string(ledger ? ledger->NextId() : 0)
                              : product.transactionID;
  if (!ledger) {
    // Nothing can be credited: the store keeps it and delivers it again.
    Debug::LogError("purchase " + key + " has no ledger to credit it");
    return PurchaseProcessingResult::Pending;
  }
  // Tested before Apply, so a repeated delivery is answered without a second credit or a second
  // success event.
  if (ledger->Applied(CSCoinReason::Purchase, key)) {
    Debug::Log("purchase " + key + " was credited already");
    return PurchaseProcessingResult::Complete;
  }
  // A product without a record is still applied, with 0 coins, and the handlers then receive a
  // null record.
  if (!ledger->Apply({CSCoinReason::Purchase, key, record ? record->coins : 0.0f, nullptr}))
    return PurchaseProcessingResult::Pending;  // refused: delivered again at the next start
  // Comes after Apply because the store works out the old balance from a bank that already
  // includes the credit. It also comes before the save check, so the player is told even when the
  // answer is Pending.
  handleSuccessPurchase.Invoke(product, record);
  // Complete only once the save holds it: a credit the disk refused is delivered
  // again, and pays then unless a later save took it after all.
  const bool saved = CSGameSettings::instance && CSGameSettings::instance->saveProblem().empty();
  return saved ? PurchaseProcessingResult::Complete : PurchaseProcessingResult::Pending;
}

void CSIAPManager::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
  // The record may be null here too. The ledger is not touched on this path.
  handleFaliedPurchase.Invoke(product, ProductDataForId(product.definition.id));
  Debug::Log("FAILED. Product: '" + product.definition.storeSpecificId +
             "', PurchaseFailureReason: " + ToString(reason));
}

}  // namespace slots
