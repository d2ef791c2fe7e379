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
#include <sys/types.h>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace slots {

class CSJournal {
 public:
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
  // A scatter bonus won: while its game runs `scatters` says what started it, and
  // `steps` what the player has seen of it so far (a mill's stops, the graves'
  // picks); the rest is still to be drawn. Once shown (scatters 0), its coins and
  // free spins not yet collected. Every machine's bonus game plugs in the same way.
  struct Bonus {
    std::string machine;
    int32_t bet = 0;
    int32_t scatters = 0;
    float coins = 0;
    int32_t freeSpins = 0;
    int32_t multiplier = 0;
    uint64_t seed = 0;
    bool expandWild = false;  // the free spins' wilds grow over their reels
    std::vector<int32_t> steps;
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
  // What an alert pays, each owed until it is collected.
  enum class Due { PendingWin, Gamble, FreeGameTotal, BonusCoins, LevelReward };

  // One verb per step of play, in the order play takes them. Each checks that it
  // follows the step before it; one that does not changes nothing, says why in the
  // log and returns false (a state the game never makes is never written).

  // A spin's bet is taken (a free spin: one of the free game's spins).
  bool BetTaken(Spin spin);
  // A column of the spin under way has stopped with these symbols (rows 0..2).
  bool ReelShown(int32_t column, std::vector<int32_t> kinds);
  // The spin under way is evaluated: `win` is a paid spin's win, now the pending
  // win, or the free game's total so far for a free spin.
  bool ResultDecided(float win);
  // The spin just decided started a bonus with `scatters` scatters.
  bool BonusOwed(std::string machine, int32_t bet, int32_t scatters, uint64_t seed);
  // One step of the bonus game under way, as the player sees it start.
  bool BonusStepTaken(int32_t step);
  // The bonus game's result, as its win alert shows it.
  bool BonusShown(float coins, int32_t freeSpins, int32_t multiplier, bool expandWild);
  // The bonus's free spins (or none: free spins without a bonus) start their game.
  bool FreeGameStarted(FreeGame game);
  // One of the free game's spins starts: one fewer left.
  bool FreeSpinTaken();
  // The free game's last spin is done; its total is owed by its alert (`toAlert`)
  // or was paid with the end.
  bool FreeGameEnded(bool toAlert);
  // The gamble's stake as it stands: the pending win it opens on, twice the stake
  // on a won pick, 0 on a lost one.
  bool GambleStakeChanged(float stake);
  // A level reached whose reward is owed until collected (one at a time: the last).
  bool LevelRewardOwed(int32_t level, float coins);
  // An alert's reward doubled by the video: owed doubled from now on.
  bool AlertDoubled(Due what);
  // The bonus alert's double: its result as it stands after the double effect.
  bool BonusDoubled(float coins, int32_t freeSpins, int32_t multiplier);
  // What was owed is paid (or gone where it is owed next): no longer owed. Returns
  // what it was, 0 when nothing was: a second call pays nothing.
  float Paid(Due what);
  // Leaving the machine: the spin and free game under way (played out by the
  // caller) and the bonus go; the pending win and a level reward stay owed.
  void MachineLeft();
  // Everything but the level reward is paid (the settlement at the start).
  void Settled();

  float pendingWin() const { return _pendingWin; }
  float gamble() const { return _gamble; }          // the stake: owed in place of the pending win
  float rewardOwed() const { return _rewardOwed; }  // a free game's total, in its alert
  const std::optional<Spin>& spin() const { return _spin; }
  const std::optional<Bonus>& bonus() const { return _bonus; }
  const std::optional<FreeGame>& freeGame() const { return _freeGame; }
  const std::optional<LevelReward>& levelReward() const { return _levelReward; }

  bool empty() const {
    return _pendingWin == 0 && _gamble == 0 && _rewardOwed == 0 && !_spin && !_bonus &&
           !_freeGame && !_levelReward;
  }
  // The coins owed as they stand, without what is still to be played out.
  float Owed() const;
  bool operator==(const CSJournal&) const = default;

 private:
  friend struct CSJournalCodec;  // the file's reader and writer
  bool Refuse(const char* verb, const char* why) const;

  float _pendingWin = 0;
  float _gamble = 0;
  float _rewardOwed = 0;
  std::optional<Spin> _spin;
  std::optional<Bonus> _bonus;
  std::optional<FreeGame> _freeGame;
  std::optional<LevelReward> _levelReward;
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

  // A slot that was written whole but no longer reads back (a flipped bit on disk,
  // not a write cut short by a kill). Its end mark says which state it held and
  // which save that state went with, when the mark itself is whole.
  struct Damage {
    bool known = false;  // the end mark read back: `newest` and `witness` hold
    bool newest = true;  // it was written after `current`
    CSJournalWitness witness;
  };
  std::optional<Damage> damaged;
  // A state read back from its slot's second copy: the first one was damaged.
  bool repaired = false;

  // The state that goes with a save: current if it matches, else previous, else
  // none. None too when the state that may go with it is the damaged one: the one
  // before it might pay a pick already lost.
  std::optional<CSJournal> Pick(const CSJournalWitness& save) const;
  // Whether the state that goes with `save` may have been the damaged one.
  bool Lost(const CSJournalWitness& save) const;
};

// The journal's file: two slots, each one whole entry with its sequence number and
// a checksum, twice (a flipped bit spoils one copy, not both), then an end mark
// with the sequence number and the save the entry goes with. A write replaces the
// older slot in place with one write call (no temporary file, no rename, no flush
// to disk): a kill during it tears only that slot, whose end mark is then still
// the one of the entry it replaced, and the other slot still holds the state
// before. A power cut may lose what is in flight; the save itself is flushed.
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
  // Writes back, from its second copy, a slot that Read found damaged in its
  // first, so that it is not found damaged again.
  void Mend();
  void Remove();

  // For tests that stop a process at each step of a write: half the entry's
  // first copy is on disk, then all of the slot.
  enum class Step { HalfWritten, Written };
  static inline void (*stepHook)(Step) = nullptr;

 private:
  std::string _path;
  bool Open();
  int _fd = -1;
  uint64_t _seq = 0;
  std::vector<std::pair<off_t, std::string>> _mends;  // where, and the whole copy
};

}  // namespace slots
