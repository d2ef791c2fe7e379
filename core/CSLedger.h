#pragma once
// The one owner of the coin balance. Every change of coins (a bet, a win, a reward,
// a purchase, a refund, a settled spin) goes through Apply: it names why, carries a
// key that lets it happen once, and is saved together with the state it closes (a
// timer restarted, the day moved on, a purchase marked credited, a level's reward
// claimed) in one write of the save file. No kill can separate a payment from what
// says it was paid, and a key applied twice pays once.
//
// The keys already applied live in the save file itself, after the record
// (CSSaveFile.h), so they reach the disk in the same rename as the balance.
//
//   settings.ledger.Apply({CSCoinReason::Reward, CSLedger::DayKey(day), 5000,
//                          [&] { settings.data.installDays = day; }});
//
// Coin banks on screen are views: they show balance() and listen to ChangedEvent.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/CSTimerData.h"
#include "platform/Event.h"

namespace slots {

class CSGameSettings;

enum class CSCoinReason : uint8_t {
  Bet,       // a spin's bet taken
  Win,       // a spin's or a bonus game's win credited
  Reward,    // a free-coin reward: daily card, present, wheel, welcome, sign-in, level, video
  Purchase,  // a coin pack the store charged for
  Refund,    // coins given back (a bet whose spin never happened)
  Settle,    // what the journal owed at start-up, paid out
};
const char* Name(CSCoinReason why);

struct CSCoinChange {
  CSCoinReason why = CSCoinReason::Reward;
  // Applied once per (why, key). The keys say what the change is for: a purchase's
  // transaction id, a timer's key and start (TimerKey), the day index (DayKey), the
  // level (LevelKey), a spin's id (SpinKey).
  std::string key;
  float coins = 0;  // positive pays, negative takes
  // The state the change closes, changed in memory just before the one save.
  std::function<void()> closes;
};

// Coins owed but not yet paid (a wheel prize drawn, its alert still open).
struct CSOwedCoins {
  CSCoinReason why = CSCoinReason::Reward;
  std::string key;
  float coins = 0;
  bool operator==(const CSOwedCoins&) const = default;
};

// What the save file keeps of the ledger: the keys applied (the newest last, the
// oldest forgotten past a per-reason limit), what is owed, the last id handed out.
struct CSLedgerRecord {
  uint64_t lastId = 0;
  std::map<CSCoinReason, std::deque<std::string>> applied;
  std::vector<CSOwedCoins> owed;
  bool operator==(const CSLedgerRecord&) const = default;
};

class CSLedger {
 public:
  explicit CSLedger(CSGameSettings& settings) : _settings(settings) {}
  CSLedger(const CSLedger&) = delete;
  CSLedger& operator=(const CSLedger&) = delete;

  // The settings service's ledger, or none before it exists.
  static CSLedger* instance();

  float balance() const;
  // Applies the change and saves it with what it closes. False, and nothing
  // changes, when the key was applied before or when the balance would not be
  // a finite number of zero or more (the log says which).
  bool Apply(const CSCoinChange& change);
  bool Applied(CSCoinReason why, const std::string& key) const;
  // A fresh id, unique in this save's life (saved with the next change): a spin's id.
  uint64_t NextId();
  // A change under a fresh key, for what only happens once by the caller's own
  // bookkeeping (a spin's bet and win, which the journal keeps).
  CSCoinChange Fresh(CSCoinReason why, float coins, std::function<void()> closes = {});
  // Applies `coins` of `why` under a fresh key; `what` names them in the log. For
  // what is paid on leaving a screen, whether or not a coin bank is still there.
  static void Credit(CSCoinReason why, float coins, const std::string& what);

  // Owes `change.coins` under its key, saved with what `change.closes` changes (the
  // wheel's timer started): from then on a kill cannot lose it. Owing under the
  // same key again replaces the amount (a doubled prize). Pay it with an Apply of
  // the same reason and key whose `closes` calls Forgive; what is still owed at
  // the next start is paid then (PayOwed).
  void Owe(const CSCoinChange& change);
  void Forgive(CSCoinReason why, const std::string& key);
  const std::vector<CSOwedCoins>& owed() const { return _record.owed; }
  // Pays everything owed; what was paid, for the player, or empty.
  std::string PayOwed();

  // Raised after every applied change, with the change and the new balance.
  Event<const CSCoinChange&, float> ChangedEvent;

  static std::string TimerKey(const CSTimerData& started);
  static std::string DayKey(int32_t day) { return "day " + std::to_string(day); }
  static std::string LevelKey(int32_t level) { return "level " + std::to_string(level); }
  static std::string SpinKey(uint64_t id) { return "spin " + std::to_string(id); }
  // A bonus game by its seed: settled once, by whichever of its holders leaves first.
  static std::string BonusKey(uint64_t seed) { return "bonus " + std::to_string(seed); }

  // How many keys of each reason are remembered.
  static size_t Kept(CSCoinReason why);

  // The stored part, for the save file.
  const CSLedgerRecord& record() const { return _record; }
  void record(CSLedgerRecord value) { _record = std::move(value); }

  static constexpr const char* kOldPurchasesFile = "credited_purchases.json";
  // Purchases credited by older versions of the game, from the file they kept
  // beside the save: their transactions are applied, so a redelivery pays nothing.
  // The file is removed once the save holds them.
  void ImportPurchases(const std::string& file);

 private:
  void Remember(CSCoinReason why, const std::string& key);
  CSGameSettings& _settings;
  CSLedgerRecord _record;
};

// The record's serialised form (the save file's tail); throws std::runtime_error
// on anything but what ToText writes.
std::string ToText(const CSLedgerRecord& record);
CSLedgerRecord LedgerFromText(const std::string& text);

}  // namespace slots
