/*
 * Remembers credited transactions in a JSON file and settles a credit that was cut short. A set
 * answers lookups while a deque keeps the same identifiers in order of age, and each change
 * rewrites the whole file. Load comes first, then BeginCredit and EndCredit around each payment.
 */
#include "store/CSPurchaseLedger.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Log.h"
#include "store/JsonFile.h"

namespace slots {

using nlohmann::json;

CSPurchaseLedger::CSPurchaseLedger(std::string path) : _path(std::move(path)) {}

std::string CSPurchaseLedger::DefaultPath() {
  return (std::filesystem::path(Application::persistentDataPath()) / kFileName).string();
}

// Starts from nothing each time, so a missing or damaged file leaves an empty ledger.
void CSPurchaseLedger::Load(float savedCoins) {
  _order.clear();
  _credited.clear();
  _crediting.reset();
  const auto r = jsonfile::Read(_path, "purchases");
  if (r.status != jsonfile::ReadStatus::Read) return;
  const json& j = r.value;
  if (j.contains("credited") && j["credited"].is_array())
    for (const json& id : j["credited"])
      if (id.is_string() && _credited.insert(id.get<std::string>()).second)
        _order.push_back(id.get<std::string>());
  if (j.contains("crediting") && j["crediting"].is_object()) {
    const json& c = j["crediting"];
    if (c.value("transactionId", json()).is_string() && c.value("after", json()).is_number()) {
      const std::string id = c["transactionId"].get<std::string>();
      const float after = c["after"].get<float>();
      // For an entry going from 500 to 1500, a saved 1500 marks it credited, while a saved 500
      // leaves it to be paid on the next delivery. Exact comparison works because a float passes
      // through JSON's double unchanged.
      if (savedCoins == after) {
        Debug::Log("purchase " + id + " was credited before the game stopped");
        _credited.insert(id);
        _order.push_back(id);
      } else {
        Debug::Log("purchase " + id + " was not credited before the game stopped");
      }
      // Nothing is held in _crediting at this point, so this write drops the unfinished entry from
      // the file.
      Write();
    }
  }
}

bool CSPurchaseLedger::IsCredited(const std::string& transactionId) const {
  return _credited.count(transactionId) != 0;
}

void CSPurchaseLedger::BeginCredit(const std::string& transactionId, float before, float after) {
  _crediting = Crediting{transactionId, before, after};
  Write();
}

void CSPurchaseLedger::EndCredit(const std::string& transactionId) {
  _crediting.reset();
  if (_credited.insert(transactionId).second) _order.push_back(transactionId);
  // The oldest identifier leaves both containers together: the 2001st pushes out the first.
  while (_order.size() > kKept) {
    _credited.erase(_order.front());
    _order.pop_front();
  }
  Write();
}

void CSPurchaseLedger::Write() const {
  json j = json::object();
  j["credited"] = json::array();
  for (const std::string& id : _order) j["credited"].push_back(id);
  // The "crediting" key is in the file only while a credit is open, which is how Load recognises
  // one that was interrupted.
  if (_crediting)
    j["crediting"] = {{"transactionId", _crediting->transactionId},
                      {"before", _crediting->before},
                      {"after", _crediting->after}};
  jsonfile::Write(_path, j, "purchases");
}

}  // namespace slots
