#pragma once
// Which purchases have been credited, kept beside the save in
// "credited_purchases.json" (settings.dat's format has no room for them), so a
// purchase that the store delivers again (the game died before answering
// Complete) never pays twice.
//
// Crediting is a small journal: the transaction is written as "crediting" with
// the balance before and after, then the coins are credited (the save is
// written), then the transaction is marked credited. At start-up, before any
// coins change, an unfinished entry is settled by the saved balance: the
// balance after means the credit reached the save; anything else means it did
// not, and the store's next delivery credits it.
#include <deque>
#include <optional>
#include <set>
#include <string>

namespace slots {

class CSPurchaseLedger {
 public:
  static constexpr const char* kFileName = "credited_purchases.json";
  // The oldest identifiers are forgotten past this many.
  static constexpr size_t kKept = 2000;

  explicit CSPurchaseLedger(std::string path);
  // Beside the save in the data folder.
  static std::string DefaultPath();

  // Reads the file and settles an unfinished credit against `savedCoins`.
  void Load(float savedCoins);

  bool IsCredited(const std::string& transactionId) const;
  void BeginCredit(const std::string& transactionId, float before, float after);
  void EndCredit(const std::string& transactionId);

  struct Crediting {
    std::string transactionId;
    float before = 0, after = 0;
  };
  const std::optional<Crediting>& crediting() const { return _crediting; }
  const std::string& path() const { return _path; }

 private:
  void Write() const;
  std::string _path;
  std::deque<std::string> _order;
  std::set<std::string> _credited;
  std::optional<Crediting> _crediting;
};

}  // namespace slots
