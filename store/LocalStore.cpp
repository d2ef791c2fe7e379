/*
 * Runs a purchase from start-up to delivery against a ledger file on disk. Initialize only starts
 * a countdown; Update ends it, after which the listener receives the products and any transactions
 * still pending. InitiatePurchase opens a sheet whose answer comes back through Answered, which
 * either reports a failure or records the charge and then delivers it. The ledger is read afresh
 * for each operation, so the file, not memory, holds the state of transactions. Settings are
 * parsed once and decide the outcome along the way.
 */
#include "store/LocalStore.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "online/DataFile.h"
#include "online/OverlayParts.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "store/JsonFile.h"

namespace slots {
namespace {

using nlohmann::json;
using namespace overlay;
using Outcome = LocalStoreSettings::Outcome;

// ParseOutcome searches this list, so a new outcome must be added here as well as to Name and
// kOutcomeNames.
constexpr Outcome kOutcomes[] = {Outcome::Bought,      Outcome::Cancelled,  Outcome::Declined,
                                 Outcome::Unavailable, Outcome::InitFailed, Outcome::InitSlow};

// Changes ASCII letters only, so the result does not depend on the process's locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Both sides are lowered before comparing, so "INITFAILED" matches "initFailed". On no match `out`
// keeps its value, which lets callers go on with the earlier setting.
bool ParseOutcome(const std::string& text, Outcome& out) {
  const std::string t = Lower(text);
  for (Outcome o : kOutcomes)
    if (t == Lower(LocalStoreSettings::Name(o))) {
      out = o;
      return true;
    }
  return false;
}

bool ParsePlatform(const std::string& text, bool& apple) {
  const std::string t = Lower(text);
  if (t == "apple" || t == "ios" || t == "macos") {
    apple = true;
  } else if (t == "other" || t == "android" || t == "desktop") {
    apple = false;
  } else {
    return false;
  }
  return true;
}

void ReadSeconds(const json& j, const char* key, float& out) {
  if (!j.contains(key)) return;
  if (j[key].is_number()) {
    const double d = j[key].get<double>();
    // The range is 0 up to but not including 3600: 0 is accepted, while 3600 and negative values
    // keep the earlier length.
    if (std::isfinite(d) && d >= 0 && d < 3600) {
      out = static_cast<float>(d);
      return;
    }
  }
  Debug::LogWarning(std::string("store settings: ") + key + " is not a length in seconds, kept " +
                    std::to_string(out));
}

// `take` both checks and stores the value. It must leave its target alone when it returns false,
// since the warning says the default stays. An absent key is silent.
void ReadText(const json& j, const char* key, const std::function<bool(const std::string&)>& take,
              const char* known) {
  if (!j.contains(key)) return;
  if (j[key].is_string() && take(j[key].get<std::string>())) return;
  Debug::LogWarning(std::string("store settings: ") + key + " is not one of " + known +
                    ", the default stays");
}

constexpr const char* kOutcomeNames =
    "bought, cancelled, declined, unavailable, initFailed, initSlow";

// Flat, as a phone's own sheet draws its buttons.
Button* SheetButton(const std::string& name, GameObject* parent, Color color, Vec2 at,
                    const char* word) {
  GameObject* go = Node(name, parent, at, {300, 100});
  // The picture is what receives the taps for the button, so it has to be a raycast target.
  Picture(go, nullptr, color)->raycastTarget = true;
  Words("Text", go, word, {0, 4}, {300, 104}, 40, Color::Rgb(255, 255, 255));
  return go->AddComponent<Button>();
}

}  // namespace

// --- settings

const char* LocalStoreSettings::Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Bought:
      return "bought";
    case Outcome::Cancelled:
      return "cancelled";
    case Outcome::Declined:
      return "declined";
    case Outcome::Unavailable:
      return "unavailable";
    case Outcome::InitFailed:
      return "initFailed";
    case Outcome::InitSlow:
      return "initSlow";
  }
  return "bought";
}

// Applies the file first and the variables after it, so the variables win. With "declined" in the
// file, the variable "cancelled" gives Cancelled, while an unknown word in the variable keeps
// Declined. An empty variable counts as unset, and blank text is accepted without a warning.
LocalStoreSettings LocalStoreSettings::Parse(const std::string& text, const char* outcome,
                                             const char* platform, const char* locale) {
  LocalStoreSettings s;
  if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      Debug::LogWarning("store settings: not a JSON object, the defaults stay");
    } else {
      ReadText(
          j, "outcome", [&](const std::string& v) { return ParseOutcome(v, s.outcome); },
          kOutcomeNames);
      ReadText(
          j, "platform", [&](const std::string& v) { return ParsePlatform(v, s.apple); },
          "apple, other");
      ReadText(
          j, "locale",
          [&](const std::string& v) {
            if (v.empty()) return false;
            s.locale = v;
            return true;
          },
          "a locale name such as de_DE");
      ReadSeconds(j, "initSeconds", s.initSeconds);
      ReadSeconds(j, "slowInitSeconds", s.slowInitSeconds);
    }
  }
  if (outcome && *outcome && !ParseOutcome(outcome, s.outcome))
    Debug::LogWarning(std::string("store settings: ") + kOutcomeVariable + " is not one of " +
                      kOutcomeNames + ", kept " + Name(s.outcome));
  if (platform && *platform && !ParsePlatform(platform, s.apple))
    Debug::LogWarning(std::string("store settings: ") + kPlatformVariable +
                      " is not apple or other, kept " + (s.apple ? "apple" : "other"));
  if (locale && *locale) s.locale = locale;
  return s;
}

LocalStoreSettings LocalStoreSettings::Read() {
  const std::string text = ReadDataFile(kFileName);
  const char* locale = std::getenv(kLocaleVariable);
  LocalStoreSettings s =
      Parse(text, std::getenv(kOutcomeVariable), std::getenv(kPlatformVariable), locale);
  // The device's language, unless the file or the variable chose one.
  const char* lang = std::getenv("LANG");
  // LANG is used only if neither source mentions a locale. The key is searched for in the raw
  // text, so a file whose locale was refused stays at en_US instead of taking LANG. "C" and
  // "POSIX" name no language and are passed over.
  if (!(locale && *locale) && text.find("\"locale\"") == std::string::npos && lang && *lang &&
      std::string(lang) != "C" && std::string(lang) != "POSIX")
    s.locale = lang;
  return s;
}

// --- the sheet

PurchaseSheet* PurchaseSheet::Open(const std::string& product, const std::string& price) {
  PurchaseSheet* sheet = nullptr;
  World::Current().Build([&] {
    GameObject* root = Node("PurchaseSheet", nullptr, {0, 0}, {1920, 1080});
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight(0.5f);
    scaler->keepInside = {1200, 1080};  // the sheet whole on a portrait phone
    // Keeps the sheet through a scene change, so an open purchase can still be answered.
    GameObject::DontDestroyOnLoad(root);
    // Takes every tap: the game beneath waits for the answer.
    Picture(Node("Backdrop", root, {0, 0}, {4000, 4000}), nullptr, Color::Rgb(6, 6, 12, 0.6f))
        ->raycastTarget = true;
    // A sheet risen from the bottom edge, as a phone's store shows it.
    GameObject* board = Node("Board", root, {0, -300}, {1100, 480});
    Picture(board, nullptr, Color::Rgb(244, 244, 248));  // plain: the platform's, not the game's
    Words("Title", board, kTitle, {0, 170}, {1000, 60}, 40, Color::Rgb(40, 40, 60));
    Words("Product", board, product, {0, 85}, {1000, 60}, 44, Color::Rgb(20, 20, 30));
    Words("Price", board, price, {0, 10}, {1000, 60}, 48, Color::Rgb(20, 110, 40));
    Button* buy = SheetButton("Buy", board, Color::Rgb(0, 122, 255), {180, -130}, "BUY");
    Button* cancel =
        SheetButton("Cancel", board, Color::Rgb(142, 142, 150), {-180, -130}, "CANCEL");
    sheet = root->AddComponent<PurchaseSheet>();
    const Ref<PurchaseSheet> ref(sheet);
    buy->onClick.Add(ref, &PurchaseSheet::Buy);
    cancel->onClick.Add(ref, &PurchaseSheet::Cancel);
  });
  return sheet;
}

// The flag is set before anything else, so a second tap, or Buy and Cancel together, cannot answer
// twice. The callback is moved into a local before it runs, so the sheet no longer holds it while
// the listener is at work.
void PurchaseSheet::Answer(bool buy) {
  if (_done) return;
  _done = true;
  GameObject::Destroy(gameObject());
  if (auto fn = std::move(answered)) fn(buy);
}

// --- the service

LocalPurchaseService::LocalPurchaseService(LocalStoreSettings settings, CSIAPCatalog catalog)
    : _settings(std::move(settings)),
      _catalog(std::move(catalog)),
      _alive(std::make_shared<LocalPurchaseService*>(this)) {}

LocalPurchaseService::~LocalPurchaseService() {
  *_alive = nullptr;
  // Takes an unanswered sheet off the screen; the pointer cleared above makes a late answer from
  // it do nothing.
  if (_sheet) GameObject::Destroy(_sheet->gameObject());
}

std::string LocalPurchaseService::FilePath() const {
  return (std::filesystem::path(Application::persistentDataPath()) / kFileName).string();
}

// Reports nothing itself: the listener hears the result from a later Update. The definitions are
// copied because the product list is built only then.
void LocalPurchaseService::Initialize(IStoreListener* listener,
                                      const ConfigurationBuilder& builder) {
  _listener = listener;
  _definitions = builder.products();
  _startIn =
      _settings.outcome == Outcome::InitSlow ? _settings.slowInitSeconds : _settings.initSeconds;
}

void LocalPurchaseService::Update(double seconds) {
  if (_startIn < 0) return;
  _startIn -= seconds;
  if (_startIn < 0) FinishInitialize();
}

void LocalPurchaseService::FinishInitialize() {
  _startIn = -1;
  // After Detach there is nobody to tell, and the service stays uninitialized.
  if (!_listener) return;
  if (_settings.outcome == Outcome::InitFailed) {
    _listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    return;
  }
  _products.clear();
  for (const ProductDefinition& d : _definitions) {
    const CSIAPPack* pack = _catalog.Find(d.id);
    if (!pack) continue;  // the store's console does not know it
    Product p;
    p.definition = d;
    p.metadata.localizedPriceString = CSIAPCatalog::PriceFor(*pack, _settings.locale);
    p.metadata.localizedTitle = pack->title;
    p.metadata.localizedDescription = pack->title + " for the game " + Application::identifier();
    // The Unavailable outcome still lists the products; InitiatePurchase refuses them later.
    p.availableToPurchase = _settings.outcome != Outcome::Unavailable;
    _products.push_back(std::move(p));
  }
  // Set before the listener is called, so a purchase or restore started from inside OnInitialized
  // is not refused. Pending transactions follow, when the listener already has its controller.
  _initialized = true;
  _listener->OnInitialized(this, this);
  // What was bought but never completed comes again, as a store delivers it at start-up.
  for (const Transaction& t : Pending()) Deliver(t);
}

const Product* LocalPurchaseService::WithID(const std::string& id) const {
  for (const Product& p : _products)
    if (p.definition.id == id) return &p;
  return nullptr;
}

// Builds a product even for an identifier the store does not list, so the listener can tell which
// purchase failed.
void LocalPurchaseService::Fail(const std::string& productId, PurchaseFailureReason reason) {
  if (!_listener) return;
  Product p;
  if (const Product* known = WithID(productId)) p = *known;
  p.definition.id = p.definition.storeSpecificId = productId;
  _listener->OnPurchaseFailed(p, reason);
}

// Each refusal is reported through the listener, in this order: not started or unknown product,
// not for sale, another sheet already open.
void LocalPurchaseService::InitiatePurchase(const Product& product) {
  const std::string id = product.definition.id;
  const Product* known = WithID(id);
  if (!_initialized || !known) return Fail(id, PurchaseFailureReason::PurchasingUnavailable);
  if (!known->availableToPurchase) return Fail(id, PurchaseFailureReason::ProductUnavailable);
  if (_sheet) return Fail(id, PurchaseFailureReason::ExistingPurchasePending);
  _sheet = Ref<PurchaseSheet>(
      PurchaseSheet::Open(known->metadata.localizedTitle, known->metadata.localizedPriceString));
  // The sheet can outlive the service, so its callback holds a weak pointer and checks that the
  // service is still there before calling it.
  std::weak_ptr<LocalPurchaseService*> alive = _alive;
  _sheet->answered = [alive, id](bool buy) {
    if (auto a = alive.lock(); a && *a) (*a)->Answered(id, buy);
  };
}

void LocalPurchaseService::Answered(const std::string& productId, bool buy) {
  // Cleared before the listener hears the result, so it may start another purchase from its
  // callback without being told one is pending.
  _sheet = nullptr;
  // The Cancelled outcome turns even a tap on Buy into a cancel.
  if (!buy || _settings.outcome == Outcome::Cancelled)
    return Fail(productId, PurchaseFailureReason::UserCancelled);
  if (_settings.outcome == Outcome::Declined)
    return Fail(productId, PurchaseFailureReason::PaymentDeclined);
  Transaction t;
  // The charge is on disk before the game hears of it; if the process dies in between, the next
  // start delivers it from the pending list.
  if (!Charge(productId, t)) return Fail(productId, PurchaseFailureReason::Unknown);
  Deliver(t);
}

namespace {

json Entry(const LocalPurchaseService::Transaction& t) {
  return {{"transactionId", t.transactionId}, {"productId", t.productId}};
}

// Entries without two text fields are skipped one by one, so a malformed entry does not hide the
// others.
std::vector<LocalPurchaseService::Transaction> List(const json& file, const char* key) {
  std::vector<LocalPurchaseService::Transaction> out;
  if (!file.contains(key) || !file[key].is_array()) return out;
  for (const json& e : file[key])
    if (e.is_object() && e.value("transactionId", json()).is_string() &&
        e.value("productId", json()).is_string())
      out.push_back({e["transactionId"].get<std::string>(), e["productId"].get<std::string>()});
  return out;
}

// A missing or damaged file gives an empty object, so callers can add keys without checking.
json ReadLedger(const std::string& path) {
  auto r = jsonfile::Read(path, "local store");
  return r.status == jsonfile::ReadStatus::Read ? r.value : json::object();
}

}  // namespace

std::vector<LocalPurchaseService::Transaction> LocalPurchaseService::Pending() const {
  return List(ReadLedger(FilePath()), "pending");
}

std::vector<LocalPurchaseService::Transaction> LocalPurchaseService::Charged() const {
  return List(ReadLedger(FilePath()), "charged");
}

bool LocalPurchaseService::Charge(const std::string& productId, Transaction& out) {
  json file = ReadLedger(FilePath());
  // An absent "next" falls back to the length of the history plus one: three charges give
  // "local-4", and an empty ledger gives "local-1". The default 1 is a signed number, so it fails
  // the unsigned test and leads to that fallback too.
  const uint64_t next = file.value("next", json(1)).is_number_unsigned()
                            ? file["next"].get<uint64_t>()
                            : static_cast<uint64_t>(file["charged"].size() + 1);
  out = {"local-" + std::to_string(next), productId};
  file["next"] = next + 1;
  if (!file["pending"].is_array()) file["pending"] = json::array();
  if (!file["charged"].is_array()) file["charged"] = json::array();
  file["pending"].push_back(Entry(out));
  file["charged"].push_back(Entry(out));
  return jsonfile::Write(FilePath(), file, "local store");
}

// Takes the transaction out of the pending list and leaves the history of charges as it is. An
// unknown identifier changes nothing and skips the write, so confirming twice does no harm.
void LocalPurchaseService::RemovePending(const std::string& transactionId) {
  json file = ReadLedger(FilePath());
  if (!file["pending"].is_array()) return;
  json kept = json::array();
  for (const json& e : file["pending"])
    if (!(e.is_object() && e.value("transactionId", json()) == transactionId)) kept.push_back(e);
  if (kept.size() == file["pending"].size()) return;
  file["pending"] = kept;
  jsonfile::Write(FilePath(), file, "local store");
}

// The transaction leaves the pending list only on Complete; with another answer it waits for
// ConfirmPendingPurchase or the next start. The identifiers come from the transaction, so a
// product no longer listed is still delivered under its own.
void LocalPurchaseService::Deliver(const Transaction& t) {
  if (!_listener) return;
  Product p;
  if (const Product* known = WithID(t.productId)) p = *known;
  p.definition.id = p.definition.storeSpecificId = t.productId;
  p.transactionID = t.transactionId;
  if (_listener->ProcessPurchase(p) == PurchaseProcessingResult::Complete)
    RemovePending(t.transactionId);
}

void LocalPurchaseService::ConfirmPendingPurchase(const Product& product) {
  if (product.hasReceipt()) RemovePending(product.transactionID);
}

// Works from the history of charges, not the pending list, so the listener's answer is not used
// and the ledger stays unchanged. `done` gets true even when there was nothing to bring back, and
// false only before the service has started.
void LocalPurchaseService::RestoreTransactions(std::function<void(bool)> done) {
  if (!_initialized) {
    if (done) done(false);
    return;
  }
  // Consumables are used up; what else was bought comes back.
  for (const Transaction& t : Charged()) {
    const CSIAPPack* pack = _catalog.Find(t.productId);
    if (pack && pack->product.type != ProductType::Consumable && _listener) {
      Product p;
      if (const Product* known = WithID(t.productId)) p = *known;
      p.transactionID = t.transactionId;
      _listener->ProcessPurchase(p);
    }
  }
  if (done) done(true);
}

// --- reason names

const char* ToString(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  // Reached only by a value outside the named reasons, so callers can log the result without a
  // null check.
  return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

}  // namespace slots
