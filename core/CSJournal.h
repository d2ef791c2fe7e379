#pragma once
// What is in flight between a bet and its credit, kept beside the save in
// "settings.journal" (settings.dat's format is fixed): the spin that took a bet,
// the pending win, a level reward owed, a bonus game's result not yet collected, a
// free game under way, the free game's total not yet collected, the gamble's stake.
// At the next start the game settles it (machines/CSSettle.h).
//
// The journal is written together with the save, first: the file holds the state
// written now and the one before it, each with the balance, experience and level of
// the save it goes with. A kill between the two writes leaves a save that matches
// the earlier state, which is the one used; so nothing owed is lost and nothing is
// paid twice.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace slots {

struct CSJournal {
  // A spin whose bet was taken (or a free spin under way) and whose win is not yet
  // known. The columns that have stopped are kept: what the player has seen stays.
  struct Spin {
    std::string machine;  // design data name, "classic_seven"
    int32_t bet = 0;
    uint64_t seed = 0;  // the draws of whatever is played out for it
    bool free = false;  // a free spin: no bet, its win goes to the free game
    std::array<std::vector<int32_t>, 5> shown;  // per column, rows 0..2, once stopped
    bool operator==(const Spin&) const = default;
  };
  // A scatter bonus won: while its game runs `scatters` says what started it and
  // the result is still to be drawn; once shown (scatters 0), its coins and free
  // spins not yet collected. Every machine's bonus game plugs in the same way.
  struct Bonus {
    std::string machine;
    int32_t bet = 0;
    int32_t scatters = 0;
    float coins = 0;
    int32_t freeSpins = 0;
    int32_t multiplier = 0;
    uint64_t seed = 0;
    bool expandWild = false;  // the free spins' wilds grow over their reels
    bool operator==(const Bonus&) const = default;
  };
  // A run of free spins: those left, their multiplier and the run's win so far.
  struct FreeGame {
    std::string machine;
    int32_t bet = 0;
    int32_t spinsLeft = 0;
    int32_t multiplier = 0;
    float win = 0;
    uint64_t seed = 0;
    bool expandWild = false;
    bool operator==(const FreeGame&) const = default;
  };
  struct LevelReward {
    int32_t level = 0;
    float coins = 0;
    bool operator==(const LevelReward&) const = default;
  };

  float pendingWin = 0;
  float gamble = 0;      // the gamble's stake as it stands: owed in place of pendingWin
  float rewardOwed = 0;  // a free game's total, shown in its alert, not collected
  std::optional<Spin> spin;
  std::optional<Bonus> bonus;
  std::optional<FreeGame> freeGame;
  std::optional<LevelReward> levelReward;

  bool empty() const {
    return pendingWin == 0 && gamble == 0 && rewardOwed == 0 && !spin && !bonus && !freeGame &&
           !levelReward;
  }
  // The coins owed as they stand, without what is still to be played out.
  float Owed() const;
  bool operator==(const CSJournal&) const = default;
};

// The save a state goes with: its balance, experience and level, bit for bit.
struct CSJournalWitness {
  float coins = 0;
  float xp = 0;
  int32_t level = 0;
  bool operator==(const CSJournalWitness&) const;
};

struct CSJournalEntry {
  CSJournalWitness witness;
  CSJournal state;
};

// The states on disk: the one written last and the one before it.
struct CSJournalFile {
  std::optional<CSJournalEntry> current;
  std::optional<CSJournalEntry> previous;

  // The state that goes with a save: current if it matches, else previous, else none.
  std::optional<CSJournal> Pick(const CSJournalWitness& save) const;
};

// The journal's file: two slots, each one whole entry with its sequence number and
// a checksum. A write replaces the older slot in place with one write call (no
// temporary file, no rename, no flush to disk): a kill during it tears only that
// slot, and the other still holds the state before. A power cut may lose what is
// in flight; the save itself is flushed.
class CSJournalStore {
 public:
  static constexpr size_t kSlot = 4096;

  explicit CSJournalStore(std::string path) : _path(std::move(path)) {}
  ~CSJournalStore();
  CSJournalStore(const CSJournalStore&) = delete;
  CSJournalStore& operator=(const CSJournalStore&) = delete;

  // Whatever whole slots the file holds; empty when there is none (or it is not
  // a regular file). Continues the sequence from what it found.
  CSJournalFile Read();
  // `entry` becomes the current state, the current one the previous. False when
  // the disk refused it or the entry does not fit a slot.
  bool Write(const CSJournalEntry& entry);
  void Remove();

 private:
  std::string _path;
  int _fd = -1;
  uint64_t _seq = 0;
};

}  // namespace slots
