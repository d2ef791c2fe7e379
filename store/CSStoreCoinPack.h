#pragma once
// One coin pack of the store, on a toggle: its price and coin amount labels
// and its product record.
//
// The scene sets: price, total, product. The object carries the Toggle.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "store/CSIAPProduct.h"

namespace slots {

class Label;
class Toggle;

class CSStoreCoinPack : public Component {
 public:
  Ref<Label> price;
  Ref<Label> total;
  CSIAPProduct product;

  const std::string& productId() const { return product.productId; }
  void SetPrice(const std::string& text);
  // The coins of the total label: its text without blanks, as a whole number (0 when not one).
  int32_t Total() const;
  Toggle* toggle() const;

  // The amount as the total label shows it: thousands set apart by blanks.
  static std::string TotalText(float coins);
};

}  // namespace slots
