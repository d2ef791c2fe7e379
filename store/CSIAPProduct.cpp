/*
 * Loads the list of coin packs from a JSON file and answers questions about it, such as which
 * price text suits a locale. Shipped calls Load, which reads the whole file and hands it to Parse,
 * and Parse checks the records one by one with ParsePack. Errors travel back as text, and the
 * first bad record rejects the entire catalogue. Shipped alone turns a failure into a log entry
 * and an empty catalogue. Packs keep their file order, which matters because Find returns the
 * first match.
 */
#include "store/CSIAPProduct.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/Application.h"
#include "platform/Log.h"

namespace slots {
namespace {

using nlohmann::json;

// Parse insists on a price under this name, which is what lets PriceFor fall back to it.
constexpr const char* kDefaultLocale = "en_US";

std::optional<ProductType> TypeOf(const json& v) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s == "consumable") return ProductType::Consumable;
    if (s == "nonConsumable") return ProductType::NonConsumable;
    if (s == "subscription") return ProductType::Subscription;
  }
  if (v.is_number_integer()) {
    const auto n = v.get<int64_t>();
    // The number is cast directly, so files using 0 to 2 depend on the values of the ProductType
    // enum. A number written as 2.0 is not an integer to the parser and is refused.
    if (n >= 0 && n <= 2) return static_cast<ProductType>(n);
  }
  return std::nullopt;
}

std::string Expand(std::string id) {
  const std::string placeholder = CSIAPCatalog::kAppPlaceholder;
  const auto at = id.find(placeholder);
  // Only the first placeholder is replaced, and an id without one is returned unchanged. With the
  // identifier com.x.y, the placeholder followed by ".pack2" becomes "com.x.y.pack2".
  if (at != std::string::npos) id.replace(at, placeholder.size(), Application::identifier());
  return id;
}

// "pack 2 (com.x.y)": a bad record named by its place and identifier.
std::string Name(size_t index, const json& j) {
  std::string name = "pack " + std::to_string(index + 1);
  // Runs before the record has been checked, so it must cope with any JSON value. The id is shown
  // as the file has it, not expanded.
  if (j.is_object() && j.contains("productId") && j["productId"].is_string())
    name += " (" + j["productId"].get<std::string>() + ")";
  return name;
}

// Returns an empty string on success and the error text otherwise. On failure out may be half
// filled, and Parse then drops it. Absent title, art and offered keep the defaults of CSIAPPack.
std::string ParsePack(size_t index, const json& j, CSIAPPack& out) {
  const std::string name = Name(index, j);
  if (!j.is_object()) return name + " is not an object";
  // Each contains test must come before its lookup: operator[] on a const json with a missing key
  // is undefined behaviour.
  if (!j.contains("productId") || !j["productId"].is_string() ||
      j["productId"].get<std::string>().empty())
    return name + ": productId must be a non-empty text";
  out.product.productId = Expand(j["productId"].get<std::string>());
  if (!j.contains("type")) return name + ": type is missing";
  const auto type = TypeOf(j["type"]);
  if (!type) return name + ": type must be consumable, nonConsumable or subscription (or 0..2)";
  out.product.type = *type;
  if (!j.contains("coins") || !j["coins"].is_number()) return name + ": coins must be a number";
  const double coins = j["coins"].get<double>();
  // NaN would pass both comparisons, so it is ruled out first.
  if (!std::isfinite(coins) || coins < 0 || coins > 1e12)
    return name + ": coins must be between 0 and 1e12";
  // A float holds whole numbers exactly only up to 16,777,216; 16,777,217 coins would be stored as
  // 16,777,216.
  out.product.coins = static_cast<float>(coins);
  if (j.contains("title")) {
    if (!j["title"].is_string()) return name + ": title must be a text";
    out.title = j["title"].get<std::string>();
  }
  if (j.contains("art")) {
    if (!j["art"].is_string()) return name + ": art must be a sprite name";
    out.art = j["art"].get<std::string>();
  }
  if (j.contains("offered")) {
    if (!j["offered"].is_boolean()) return name + ": offered must be true or false";
    out.offered = j["offered"].get<bool>();
  }
  if (!j.contains("prices") || !j["prices"].is_object())
    return name + ": prices must map locales to price texts";
  for (const auto& [locale, price] : j["prices"].items()) {
    if (!price.is_string() || price.get<std::string>().empty())
      return name + ": the price for " + locale + " must be a non-empty text";
    out.prices[locale] = price.get<std::string>();
  }
  if (!out.prices.count(kDefaultLocale)) return name + ": prices needs " + kDefaultLocale;
  return {};
}

}  // namespace

// Includes packs that are not offered, so they are still registered and can be credited.
std::vector<CSIAPProduct> CSIAPCatalog::products() const {
  std::vector<CSIAPProduct> out;
  out.reserve(packs.size());
  for (const CSIAPPack& p : packs) out.push_back(p.product);
  return out;
}

// The pointer is into packs, so it lasts only until that vector changes or the catalogue goes.
const CSIAPPack* CSIAPCatalog::Find(const std::string& productId) const {
  for (const CSIAPPack& p : packs)
    if (p.product.productId == productId) return &p;
  return nullptr;
}

std::string CSIAPCatalog::PriceFor(const CSIAPPack& pack, const std::string& locale) {
  // Drops the encoding and modifier, then each pass cuts the last "_" part: "de_AT.UTF-8" tries
  // "de_AT", then "de", then en_US. A name written "de-AT" is not split and goes straight from
  // itself to en_US.
  std::string name = locale.substr(0, locale.find_first_of(".@"));
  for (;;) {
    if (auto it = pack.prices.find(name); it != pack.prices.end()) return it->second;
    const auto cut = name.find('_');
    if (cut == std::string::npos) break;
    name.resize(cut);
  }
  const auto it = pack.prices.find(kDefaultLocale);
  // Empty only for a pack without an en_US price, which Parse does not let through.
  return it == pack.prices.end() ? std::string() : it->second;
}

Result<CSIAPCatalog> CSIAPCatalog::Parse(const std::string& text, const std::string& source) {
  CSIAPCatalog c;
  // The last argument turns exceptions off, so bad text gives a discarded value, tested next.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) return Result<CSIAPCatalog>::Failure(source + ": not valid JSON");
  if (!j.is_object() || !j.contains("packs") || !j["packs"].is_array())
    return Result<CSIAPCatalog>::Failure(source + ": needs an object with a \"packs\" list");
  std::set<std::string> seen;
  int offered = 0;
  for (size_t i = 0; i < j["packs"].size(); ++i) {
    CSIAPPack pack;
    std::string e = ParsePack(i, j["packs"][i], pack);
    // The counter moves only for a valid, offered record, so the error names the first pack over
    // the limit. A pack listed twice counts twice, because duplicates are looked at later.
    if (e.empty() && pack.offered && ++offered > kMostOffered)
      e = "pack " + std::to_string(i + 1) + " (" + pack.product.productId +
          ") is offered beyond the " + std::to_string(kMostOffered) +
          " the store shows; mark one \"offered\": false";
    if (!e.empty()) return Result<CSIAPCatalog>::Failure(source + ": " + e);
    // Allowed (the first record is the one that pays), but most likely a slip.
    if (!seen.insert(pack.product.productId).second)
      Debug::LogWarning(source + ": " + pack.product.productId +
                        " is listed twice; the first pays");
    c.packs.push_back(std::move(pack));
  }
  return c;
}

Result<CSIAPCatalog> CSIAPCatalog::Load() {
  const auto path = std::filesystem::path(Application::assetsPath()) / kFile;
  // Binary mode passes the bytes to the parser without translating line endings.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<CSIAPCatalog>::Failure(path.string() + ": cannot be read");
  std::ostringstream all;
  all << in.rdbuf();
  return Parse(all.str(), path.string());
}

CSIAPCatalog CSIAPCatalog::Shipped() {
  Result<CSIAPCatalog> load = Load();
  if (load) return std::move(load).value();
  Debug::LogError(load.error());
  // Callers get no error here: a failed load looks like a catalogue with no packs, and only the
  // log tells them apart.
  return {};
}

}  // namespace slots
