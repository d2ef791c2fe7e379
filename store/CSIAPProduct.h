#pragma once
// The design data of the coin packs: for each product its store identifier,
// kind and coins, and what the store's console lists for it (title, price
// texts by locale). Read from assets/store/products.json.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Result.h"
#include "store/PurchaseService.h"

namespace slots {

struct CSIAPProduct {
  using Type = ProductType;
  std::string productId;
  Type type = Type::Consumable;
  float coins = 0;
};

// One pack as the design data gives it.
struct CSIAPPack {
  CSIAPProduct product;
  std::string title;
  std::string art;                            // the pack's picture
  std::map<std::string, std::string> prices;  // locale -> price text; "en_US" always there
  bool offered = true;                        // false: listed for purchase but not shown
};

struct CSIAPCatalog {
  static constexpr const char* kFile = "store/products.json";
  // Written in identifiers, replaced by the application identifier.
  static constexpr const char* kAppPlaceholder = "{app}";
  // The store's grid: three packs in each of two rows. A catalog that offers more is
  // refused, naming the first pack without a place, rather than shown short.
  static constexpr int kGridColumns = 3;
  static constexpr int kGridRows = 2;
  static constexpr int kMostOffered = kGridColumns * kGridRows;

  std::vector<CSIAPPack> packs;

  std::vector<CSIAPProduct> products() const;
  const CSIAPPack* Find(const std::string& productId) const;
  // The price for `locale` ("de_DE.UTF-8" reads as "de_DE", then "de"), else en_US's.
  static std::string PriceFor(const CSIAPPack& pack, const std::string& locale);

  // The file under the assets folder; never throws, the error names what is wrong.
  static Result<CSIAPCatalog> Load();
  static Result<CSIAPCatalog> Parse(const std::string& json, const std::string& source);
  // The game's packs: broken data is logged and offers none.
  static CSIAPCatalog Shipped();
};

}  // namespace slots
