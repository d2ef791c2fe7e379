/*
 * Changes the player's coin balance through keyed changes, so that a change whose key is still
 * remembered is not applied a second time. Apply adds the coins, records the key and saves the
 * settings in one go; Credit and PayOwed both go through it. Owe records a prize without touching
 * the balance, and PayOwed later turns such records into changes under the same reason and key.
 * The record lives beside the balance in the settings, and ToText and LedgerFromText turn it into
 * JSON and back. ImportPurchases fills it from an older list of purchases and relies on the
 * balance not having moved yet.
 */
#include "core/CSLedger.h"

#include <cassert>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/CSGameSettings.h"
#include "core/CSUtilities.h"
#include "platform/Log.h"
#include "platform/NumberText.h"

namespace slots {
namespace {

using json = nlohmann::json;

// Reading a record finds reasons only through this list. A reason missing here would still be
// written by ToText, but then refused by LedgerFromText.
constexpr CSCoinReason kReasons[] = {CSCoinReason::Bet,    CSCoinReason::Win,
                                     CSCoinReason::Reward, CSCoinReason::Purchase,
                                     CSCoinReason::Refund, CSCoinReason::Settle};

CSCoinReason Reason(const std::string& name) {
  for (CSCoinReason why : kReasons)
    if (name == Name(why)) return why;
  throw std::runtime_error("unknown reason " + name);
}

// Zero is a valid balance; a negative one, infinity and NaN are not.
bool Playable(float balance) {
  return std::isfinite(balance) && balance >= 0;
}

std::string Coins(float v) {
  return ShortestText(v);
}

}  // namespace

// These words are stored in the saved record and begin the keys made by Fresh. Changing one makes
// records that already hold it unreadable.
const char* Name(CSCoinReason why) {
  switch (why) {
    case CSCoinReason::Bet:
      return "bet";
    case CSCoinReason::Win:
      return "win";
    case CSCoinReason::Reward:
      return "reward";
    case CSCoinReason::Purchase:
      return "purchase";
    case CSCoinReason::Refund:
      return "refund";
    case CSCoinReason::Settle:
      return "settle";
  }
  return "?";
}

size_t CSLedger::Kept(CSCoinReason why) {
  // A store may deliver an old transaction again long after; spins and rewards
  // are settled within a start or two.
  return why == CSCoinReason::Purchase ? 2000 : 64;
}

CSLedger* CSLedger::instance() {
  return CSGameSettings::instance ? &CSGameSettings::instance->ledger : nullptr;
}

float CSLedger::balance() const {
  return _settings.data.coins;
}

bool CSLedger::Applied(CSCoinReason why, const std::string& key) const {
  const auto it = _record.applied.find(why);
  if (it == _record.applied.end()) return false;
  for (const std::string& k : it->second)
    if (k == key) return true;
  return false;
}

uint64_t CSLedger::NextId() {
  return ++_record.lastId;
}

// Takes a new number for the key, giving for example "win 42", so Apply cannot mistake the change
// for an earlier one. Two calls therefore make two payments; a change that may be repeated needs a
// stable key instead.
CSCoinChange CSLedger::Fresh(CSCoinReason why, float coins, std::function<void()> closes) {
  return {why, std::string(Name(why)) + " " + std::to_string(NextId()), coins, std::move(closes)};
}

void CSLedger::Credit(CSCoinReason why, float coins, const std::string& what) {
  // Written as a negation so that NaN is turned away along with zero and negative amounts.
  if (!(coins > 0)) return;
  CSLedger* ledger = instance();
  if (!ledger) {
    Debug::LogError(what + " of " + CSUtilities::WholeNumber(coins) + " had nowhere to go");
    return;
  }
  if (ledger->Apply(ledger->Fresh(why, coins)))
    Debug::Log(what + " credited on leaving: " + CSUtilities::WholeNumber(coins));
}

// The start time is part of the key: the same run of a timer gives the same key again, while a new
// run of it can be paid anew.
std::string CSLedger::TimerKey(const CSTimerData& started) {
  return started.key + " " + std::to_string(started.startDate.ticks);
}

// Drops the oldest keys beyond the limit for this reason: with 64 kept, the 65th pushes out the
// first, which Applied then no longer knows. Saving is left to the caller.
void CSLedger::Remember(CSCoinReason why, const std::string& key) {
  auto& keys = _record.applied[why];
  keys.push_back(key);
  while (keys.size() > Kept(why)) keys.pop_front();
}

bool CSLedger::Apply(const CSCoinChange& change) {
  const std::string what = std::string(Name(change.why)) + " " + change.key;
  if (Applied(change.why, change.key)) {
    Debug::Log(what + " was paid already");
    return false;
  }
  const float before = _settings.data.coins;
  // A negative change takes coins. With a balance of 100, a change of -120 would leave -20 and is
  // refused before anything is altered.
  const float after = before + change.coins;
  if (!std::isfinite(change.coins) || !Playable(after)) {
    Debug::LogError(what + " refused: " + Coins(before) + " and " + Coins(change.coins) +
                    " make no balance");
    return false;
  }
  // Runs only once the change is accepted, and before the save, so what it clears reaches the disk
  // together with the new balance. It must not alter the balance itself, since `after` is already
  // computed and would overwrite that.
  if (change.closes) change.closes();
  _settings.data.coins = after;
  Remember(change.why, change.key);
  assert(Applied(change.why, change.key));
  assert(Playable(_settings.data.coins));
  _settings.Save();  // the balance, what the change closes and its key: one write
  // Listeners are told last, when balance and key are both in place.
  ChangedEvent.Invoke(change, after);
  return true;
}

void CSLedger::Owe(const CSCoinChange& change) {
  assert(!Applied(change.why, change.key));
  if (change.closes) change.closes();
  // Removes an entry with the same reason and key first, so owing a prize again replaces its
  // amount rather than adding a second entry.
  Forgive(change.why, change.key);
  _record.owed.push_back({change.why, change.key, change.coins});
  _settings.Save();
}

void CSLedger::Forgive(CSCoinReason why, const std::string& key) {
  std::erase_if(_record.owed, [&](const CSOwedCoins& o) { return o.why == why && o.key == key; });
}

std::string CSLedger::PayOwed() {
  // A copy, because Forgive erases from the record's own list while this loop runs.
  const std::vector<CSOwedCoins> owed = _record.owed;
  if (owed.empty()) return {};
  float paid = 0;
  for (const CSOwedCoins& o : owed) {
    // The entry is removed from inside Apply, so its removal and the payment share one save; a
    // stop between two prizes leaves only the unpaid ones owed.
    const bool applied = Apply({o.why, o.key, o.coins, [this, o] { Forgive(o.why, o.key); }});
    if (applied)
      paid += o.coins;
    else
      Forgive(o.why, o.key);  // paid already: nothing is owed
  }
  // Entries dropped without a payment have not been saved by Apply.
  _settings.Save();
  if (!(paid > 0)) return {};
  return "A prize you had won was not collected when the game stopped: " +
         CSUtilities::WholeNumber(paid) + " coins are added.";
}

std::string ToText(const CSLedgerRecord& record) {
  json applied = json::object();
  for (const auto& [why, keys] : record.applied) {
    json list = json::array();
    for (const std::string& k : keys) list.push_back(k);
    applied[Name(why)] = std::move(list);
  }
  json owed = json::array();
  for (const CSOwedCoins& o : record.owed)
    owed.push_back({{"why", Name(o.why)}, {"key", o.key}, {"coins", o.coins}});
  return json{{"lastId", record.lastId}, {"applied", std::move(applied)}, {"owed", std::move(owed)}}
      .dump();
}

CSLedgerRecord LedgerFromText(const std::string& text) {
  CSLedgerRecord record;
  try {
    const json in = json::parse(text);
    record.lastId = in.at("lastId").get<uint64_t>();
    for (const auto& [name, keys] : in.at("applied").items()) {
      bool known = false;
      for (CSCoinReason why : kReasons) {
        if (name != Name(why)) continue;
        known = true;
        auto& list = record.applied[why];
        for (const json& k : keys) list.push_back(k.get<std::string>());
      }
      if (!known) throw std::runtime_error("unknown reason " + name);
    }
    // A record without "owed" reads as owing nothing, whereas "lastId" and "applied" must be
    // present.
    for (const json& o : in.value("owed", json::array())) {
      CSOwedCoins owed{Reason(o.at("why").get<std::string>()), o.at("key").get<std::string>(),
                       o.at("coins").get<float>()};
      if (!Playable(owed.coins)) throw std::runtime_error("an owed amount is not a payment");
      record.owed.push_back(std::move(owed));
    }
  } catch (const json::exception& e) {
    // JSON errors are rethrown as runtime_error, the type the other refusals here already have.
    throw std::runtime_error(std::string("the ledger is damaged: ") + e.what());
  }
  return record;
}

void CSLedger::ImportPurchases(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  json in;
  try {
    std::ifstream f(file);
    in = json::parse(f);
  } catch (const std::exception& e) {
    // Kept for a look by hand; its purchases were answered already.
    std::filesystem::rename(file, file + ".damaged", ec);
    Debug::LogWarning("the old list of credited purchases cannot be read: " +
                      std::string(e.what()) + "; moved aside as " + file + ".damaged");
    return;
  }
  size_t n = 0;
  if (in.contains("credited") && in["credited"].is_array())
    for (const json& id : in["credited"])
      if (id.is_string() && !Applied(CSCoinReason::Purchase, id.get<std::string>())) {
        Remember(CSCoinReason::Purchase, id.get<std::string>());
        ++n;
      }
  // An old credit left half done is decided as the old game did: by the balance it
  // would have made (read before anything is settled).
  if (in.contains("crediting") && in["crediting"].is_object()) {
    const json& c = in["crediting"];
    // If the stored "after" is 500 and the balance is exactly 500, the credit had reached the
    // balance, so its id is remembered as paid.
    if (c.value("transactionId", json()).is_string() && c.value("after", json()).is_number() &&
        c["after"].get<float>() == _settings.data.coins) {
      Remember(CSCoinReason::Purchase, c["transactionId"].get<std::string>());
      ++n;
    }
  }
  Debug::Log("credited purchases taken over: " + std::to_string(n));
  _settings.Save();
  // The old file goes only once its ids are saved; otherwise it stays and is read again at the
  // next import.
  if (_settings.saveProblem().empty()) std::filesystem::remove(file, ec);
}

}  // namespace slots
