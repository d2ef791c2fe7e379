#pragma once
// STAND-IN until the coin store is built: only the shape of the purchase
// events that the coin bank listens to. No purchase service stands behind it;
// nothing raises the events but the store (and tests).
#include <string>

#include "platform/Event.h"

namespace slots {

// A product as the purchase service reports it.
struct PurchasedProduct {
  std::string productId;
};

// The design data of one purchasable coin pack.
struct CSIAPProduct {
  enum class Type { Consumable = 0, NonConsumable = 1, Subscription = 2 };
  std::string productId;
  Type type = Type::Consumable;
  float coins = 0;
};

class CSIAPManager {
 public:
  // The pack record is null when no record matches the product.
  inline static Event<const PurchasedProduct&, const CSIAPProduct*> handleSuccessPurchase;
  inline static Event<const PurchasedProduct&, const CSIAPProduct*> handleFaliedPurchase;
};

}  // namespace slots
