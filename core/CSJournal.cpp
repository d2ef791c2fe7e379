/*
 * Keeps the record of winnings and play still in flight, moves it from state to state as a game
 * goes on, and stores it so that a kill during a write leaves an earlier entry readable. The verbs
 * check that a step fits the present state before changing it. For storage, the state is turned
 * into JSON together with a witness, the coins, experience and level it belongs to, and written
 * twice into one of two slots used in turn. Reading sorts the slots into whole, torn and damaged,
 * orders the whole ones by sequence number, and Pick then hands out only a state whose witness
 * matches the loaded save.
 */
#include "core/CSJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/NumberText.h"

namespace slots {
namespace {

using json = nlohmann::json;

// Witness values are stored and compared by their bits, so a NaN equals itself and 0 differs from
// -0, unlike with the float ==.
uint32_t Bits(float v) {
  return BitCast<uint32_t>(v);
}
float FromBits(uint32_t v) {
  return BitCast<float>(v);
}

}  // namespace

// The only code beside the verbs that sees the journal's fields.
struct CSJournalCodec {
  static json ToJson(const CSJournal& j);
  static CSJournal FromJson(const json& in);
};

// Leaves out zero amounts and absent parts, so a journal with nothing in flight becomes an empty
// object. A key added here must also be read in FromJson, with a default if older files are to
// stay readable.
json CSJournalCodec::ToJson(const CSJournal& j) {
  json out = json::object();
  if (j._pendingWin != 0) out["pendingWin"] = j._pendingWin;
  if (j._gamble != 0) out["gamble"] = j._gamble;
  if (j._rewardOwed != 0) out["rewardOwed"] = j._rewardOwed;
  if (j._spin) {
    json shown = json::array();
    for (const auto& column : j._spin->shown) shown.push_back(column);
    out["spin"] = {{"machine", j._spin->machine},
                   {"bet", j._spin->bet},
                   {"seed", j._spin->seed},
                   {"free", j._spin->free},
                   {"shown", shown}};
  }
  if (j._bonus) {
    out["bonus"] = {{"machine", j._bonus->machine},     {"bet", j._bonus->bet},
                    {"scatters", j._bonus->scatters},   {"coins", j._bonus->coins},
                    {"freeSpins", j._bonus->freeSpins}, {"multiplier", j._bonus->multiplier},
                    {"seed", j._bonus->seed},           {"expandWild", j._bonus->expandWild}};
    if (!j._bonus->steps.empty()) out["bonus"]["steps"] = j._bonus->steps;
  }
  if (j._freeGame)
    out["freeGame"] = {{"machine", j._freeGame->machine},
                       {"bet", j._freeGame->bet},
                       {"spinsLeft", j._freeGame->spinsLeft},
                       {"multiplier", j._freeGame->multiplier},
                       {"win", j._freeGame->win},
                       {"seed", j._freeGame->seed},
                       {"expandWild", j._freeGame->expandWild}};
  if (j._levelReward)
    out["levelReward"] = {{"level", j._levelReward->level}, {"coins", j._levelReward->coins}};
  return out;
}

// Throws on anything but what ToJson writes. The expanding wild and the bonus's
// steps may be missing: journals written before they were kept.
CSJournal CSJournalCodec::FromJson(const json& in) {
  CSJournal j;
  // A missing key means zero, as ToJson leaves zeros out; a key that is there with something other
  // than a number still throws.
  j._pendingWin = in.value("pendingWin", 0.0f);
  j._gamble = in.value("gamble", 0.0f);
  j._rewardOwed = in.value("rewardOwed", 0.0f);
  if (const auto it = in.find("spin"); it != in.end()) {
    CSJournal::Spin s;
    s.machine = it->at("machine").get<std::string>();
    s.bet = it->at("bet").get<int32_t>();
    s.seed = it->at("seed").get<uint64_t>();
    s.free = it->at("free").get<bool>();
    const json& shown = it->at("shown");
    // Stops at the shorter of the two: extra columns in the file are ignored, and columns it lacks
    // keep their initial value.
    for (size_t c = 0; c < s.shown.size() && c < shown.size(); ++c)
      s.shown[c] = shown[c].get<std::vector<int32_t>>();
    j._spin = std::move(s);
  }
  if (const auto it = in.find("bonus"); it != in.end()) {
    CSJournal::Bonus b;
    b.machine = it->at("machine").get<std::string>();
    b.bet = it->at("bet").get<int32_t>();
    b.scatters = it->at("scatters").get<int32_t>();
    b.coins = it->at("coins").get<float>();
    b.freeSpins = it->at("freeSpins").get<int32_t>();
    b.multiplier = it->at("multiplier").get<int32_t>();
    b.seed = it->at("seed").get<uint64_t>();
    b.expandWild = it->value("expandWild", false);
    if (const auto steps = it->find("steps"); steps != it->end())
      b.steps = steps->get<std::vector<int32_t>>();
    j._bonus = std::move(b);
  }
  if (const auto it = in.find("freeGame"); it != in.end())
    j._freeGame = CSJournal::FreeGame{
        it->at("machine").get<std::string>(), it->at("bet").get<int32_t>(),
        it->at("spinsLeft").get<int32_t>(),   it->at("multiplier").get<int32_t>(),
        it->at("win").get<float>(),           it->at("seed").get<uint64_t>(),
        it->value("expandWild", false)};
  if (const auto it = in.find("levelReward"); it != in.end())
    j._levelReward =
        CSJournal::LevelReward{it->at("level").get<int32_t>(), it->at("coins").get<float>()};
  return j;
}

namespace {

// The witness floats go out as integer bit patterns because JSON has no NaN or infinity, and
// because Pick needs them back bit for bit.
json EntryJson(const CSJournalEntry& e) {
  return {{"coins", Bits(e.witness.coins)},
          {"xp", Bits(e.witness.xp)},
          {"level", e.witness.level},
          {"state", CSJournalCodec::ToJson(e.state)}};
}

// Throws when a field is missing or has the wrong type; ParseCopy turns that into a copy that does
// not count.
CSJournalEntry EntryFrom(const json& in) {
  CSJournalEntry e;
  e.witness.coins = FromBits(in.at("coins").get<uint32_t>());
  e.witness.xp = FromBits(in.at("xp").get<uint32_t>());
  e.witness.level = in.at("level").get<int32_t>();
  e.state = CSJournalCodec::FromJson(in.at("state"));
  return e;
}

}  // namespace

// The gamble opens on the pending win, so the two are the same money and only the stake counts
// while it is open: a pending win of 50 doubled once to a stake of 100 owes 100, not 150.
float CSJournal::Owed() const {
  float owed = (_gamble > 0 ? _gamble : _pendingWin) + _rewardOwed;
  if (_bonus) owed += _bonus->coins;
  if (_freeGame) owed += _freeGame->win;
  if (_levelReward) owed += _levelReward->coins;
  return owed;
}

namespace {
// Zero passes; NaN, infinities and negative values do not.
bool Amount(float v) {
  return std::isfinite(v) && v >= 0;
}
}  // namespace

// Logs and returns false, so a verb can return it directly. The verbs make their checks before
// their first change, which leaves a refused journal as it was.
bool CSJournal::Refuse(const char* verb, const char* why) const {
  Debug::LogError(std::string("journal: ") + verb + " refused: " + why);
  return false;
}

// Opens a spin, which stays open until ResultDecided. A free spin needs FreeGameStarted first, and
// a paid one is refused until the free game has ended and the gamble stake is back to 0.
bool CSJournal::BetTaken(Spin spin) {
  if (_spin) return Refuse("bet taken", "a spin is still under way");
  if (spin.free && !_freeGame) return Refuse("bet taken", "a free spin without a free game");
  if (!spin.free && _freeGame) return Refuse("bet taken", "a paid spin during a free game");
  if (!spin.free && spin.bet <= 0) return Refuse("bet taken", "no bet");
  if (!spin.free && _gamble > 0) return Refuse("bet taken", "the gamble is open");
  _spin = std::move(spin);
  return true;
}

// Notes what a stopped column shows, at most three kinds; a second call for the same column
// replaces the first.
bool CSJournal::ReelShown(int32_t column, std::vector<int32_t> kinds) {
  if (!_spin) return Refuse("reel shown", "no spin under way");
  if (column < 0 || column >= static_cast<int32_t>(_spin->shown.size()) || kinds.size() > 3)
    return Refuse("reel shown", "no such column");
  _spin->shown[static_cast<size_t>(column)] = std::move(kinds);
  return true;
}

// Closes the spin. In a free game `win` is the running total and not this spin's share: 30
// followed by 45 means the last spin won 15, and a total below the one before is refused.
bool CSJournal::ResultDecided(float win) {
  if (!_spin) return Refuse("result decided", "no spin under way");
  if (!Amount(win)) return Refuse("result decided", "not an amount");
  if (_spin->free) {
    if (!_freeGame) return Refuse("result decided", "a free spin without a free game");
    if (win < _freeGame->win) return Refuse("result decided", "the free game's total went down");
    _freeGame->win = win;
  } else {
    _pendingWin = win;
  }
  _spin.reset();
  return true;
}

// Comes after ResultDecided and before any free game. A non-zero `scatters` marks a bonus game
// still to be played; BonusShown sets it to 0, and the other verbs tell the two stages apart by
// it.
bool CSJournal::BonusOwed(std::string machine, int32_t bet, int32_t scatters, uint64_t seed) {
  if (scatters < 3) return Refuse("bonus owed", "fewer than three scatters");
  if (_spin || _freeGame) return Refuse("bonus owed", "the spin is not decided");
  if (_bonus) return Refuse("bonus owed", "the last bonus is not collected");
  _bonus = Bonus{std::move(machine), bet, scatters, 0, 0, 0, seed, false, {}};
  return true;
}

// Steps are kept in the order taken, which together with the seed records how far the bonus game
// has gone.
bool CSJournal::BonusStepTaken(int32_t step) {
  if (!_bonus || _bonus->scatters == 0)
    return Refuse("bonus step taken", "no bonus game under way");
  _bonus->steps.push_back(step);
  return true;
}

bool CSJournal::BonusShown(float coins, int32_t freeSpins, int32_t multiplier, bool expandWild) {
  if (!_bonus || _bonus->scatters == 0) return Refuse("bonus shown", "no bonus game under way");
  if (!Amount(coins) || freeSpins < 0) return Refuse("bonus shown", "not an amount");
  // From here the bonus is a result waiting to be paid or played, so the steps that led to it are
  // dropped below.
  _bonus->scatters = 0;
  _bonus->coins = coins;
  _bonus->freeSpins = freeSpins;
  _bonus->multiplier = multiplier;
  _bonus->expandWild = expandWild;
  _bonus->steps.clear();
  return true;
}

// Takes the new values as they are to stand and does not multiply anything itself; the expanding
// wild stays as BonusShown left it.
bool CSJournal::BonusDoubled(float coins, int32_t freeSpins, int32_t multiplier) {
  if (!_bonus || _bonus->scatters != 0) return Refuse("bonus doubled", "no bonus result shown");
  if (!Amount(coins) || freeSpins < 0) return Refuse("bonus doubled", "not an amount");
  _bonus->coins = coins;
  _bonus->freeSpins = freeSpins;
  _bonus->multiplier = multiplier;
  return true;
}

// Takes over a shown bonus, whose multiplier replaces the one passed in; `spinsLeft` stays as the
// caller gave it.
bool CSJournal::FreeGameStarted(FreeGame game) {
  if (_freeGame) return Refuse("free game started", "a free game is under way");
  if (_spin) return Refuse("free game started", "a spin is under way");
  if (_bonus && _bonus->scatters != 0)
    return Refuse("free game started", "the bonus game has not ended");
  if (_bonus) {
    // The bonus's free spins become the free game's.
    game.multiplier = _bonus->multiplier;
    game.expandWild = game.expandWild || _bonus->expandWild;
    _bonus->freeSpins = 0;
    // Coins not yet paid keep the bonus alive beside the free game, until Paid(Due::BonusCoins)
    // clears them.
    if (_bonus->coins == 0) _bonus.reset();
  }
  _freeGame = std::move(game);
  return true;
}

// Goes before BetTaken for the same free spin, since it refuses once a spin is open. The order is
// FreeSpinTaken, BetTaken, then ResultDecided.
bool CSJournal::FreeSpinTaken() {
  if (!_freeGame || _freeGame->spinsLeft <= 0) return Refuse("free spin taken", "no spins left");
  if (_spin) return Refuse("free spin taken", "a spin is under way");
  --_freeGame->spinsLeft;
  return true;
}

bool CSJournal::FreeGameEnded(bool toAlert) {
  if (!_freeGame) return Refuse("free game ended", "no free game");
  if (_spin) return Refuse("free game ended", "a spin is under way");
  // Added and not assigned, so an earlier total that is still unpaid is kept: 40 owed and a game
  // that won 60 make 100.
  if (toAlert) _rewardOwed += _freeGame->win;
  _freeGame.reset();
  return true;
}

// A stake of 0 closes the gamble from any stake. Otherwise, with a pending win of 50, the first
// stake must be 50, and the next call may pass 50 again or 100. Exact comparison works here
// because doubling a float loses nothing short of overflow.
bool CSJournal::GambleStakeChanged(float stake) {
  if (!Amount(stake)) return Refuse("gamble stake changed", "not an amount");
  if (_spin) return Refuse("gamble stake changed", "a spin is under way");
  if (stake > 0 && _gamble == 0 && stake != _pendingWin)
    return Refuse("gamble stake changed", "the gamble opens on the pending win");
  if (stake > 0 && _gamble > 0 && stake != _gamble && stake != 2 * _gamble)
    return Refuse("gamble stake changed", "a won pick doubles the stake");
  _gamble = stake;
  return true;
}

bool CSJournal::LevelRewardOwed(int32_t level, float coins) {
  if (!Amount(coins)) return Refuse("level reward owed", "not an amount");
  if (_levelReward && level < _levelReward->level)
    return Refuse("level reward owed", "an older level");
  // Keeps the coins already noted, which AlertDoubled may have raised: 100 doubled to 200 stays
  // 200 when the same level is offered with 100 again.
  if (_levelReward && level == _levelReward->level) return true;  // offered again, as it stands
  _levelReward = LevelReward{level, coins};
  return true;
}

// Doubles in place what one alert offers. The pending win and the bonus coins are refused; a bonus
// is changed through BonusDoubled.
bool CSJournal::AlertDoubled(Due what) {
  float* owed = nullptr;
  switch (what) {
    case Due::Gamble:
      owed = &_gamble;
      break;
    case Due::FreeGameTotal:
      owed = &_rewardOwed;
      break;
    case Due::LevelReward:
      if (_levelReward) owed = &_levelReward->coins;
      break;
    case Due::PendingWin:
    case Due::BonusCoins:
      return Refuse("alert doubled", "no alert of its own");
  }
  if (!owed || !(*owed > 0)) return Refuse("alert doubled", "nothing owed");
  // Doubling a very large float gives infinity, which could not be written to JSON and read back
  // as a number.
  if (!std::isfinite(*owed * 2)) return Refuse("alert doubled", "not an amount");
  *owed *= 2;
  return true;
}

// Returns the amount and clears it in one step, so a second call for the same due returns 0 and
// cannot pay twice.
float CSJournal::Paid(Due what) {
  float was = 0;
  switch (what) {
    case Due::PendingWin:
      was = std::exchange(_pendingWin, 0.0f);
      break;
    case Due::Gamble:
      was = std::exchange(_gamble, 0.0f);
      break;
    case Due::FreeGameTotal:
      was = std::exchange(_rewardOwed, 0.0f);
      break;
    case Due::BonusCoins:
      if (!_bonus) break;
      was = std::exchange(_bonus->coins, 0.0f);
      // A bonus with free spins still to start, or one not yet played, outlives the payment of its
      // coins.
      if (_bonus->freeSpins == 0 && _bonus->scatters == 0) _bonus.reset();
      break;
    case Due::LevelReward:
      if (_levelReward) was = _levelReward->coins;
      _levelReward.reset();
      break;
  }
  return was;
}

// Starts from an empty journal and copies over what survives, so a field added later is dropped
// here unless it is copied too.
void CSJournal::MachineLeft() {
  CSJournal left;
  left._pendingWin = _pendingWin;  // the bar pays it as it goes, if it has not yet
  left._levelReward = _levelReward;
  *this = std::move(left);
}

// Unlike MachineLeft, this drops the pending win as well; only the level reward stays owed.
void CSJournal::Settled() {
  CSJournal left;
  left._levelReward = _levelReward;
  *this = std::move(left);
}

bool CSJournalWitness::operator==(const CSJournalWitness& o) const {
  return Bits(coins) == Bits(o.coins) && Bits(xp) == Bits(o.xp) && level == o.level;
}

// True when the newest state may have belonged to this save but cannot be read. A damaged slot
// whose end mark names a different witness does not stand in the way of this save.
bool CSJournalFile::Lost(const CSJournalWitness& save) const {
  return damaged && damaged->newest && (!damaged->known || damaged->witness == save);
}

// The journal is written before the save, so a kill between the two leaves a save that matches the
// previous entry. The current one is tried first because several states can share a witness, when
// play moved on without a change to the record. For the same reason a lost newest state gives
// nothing, not an older one that could pay again.
std::optional<CSJournal> CSJournalFile::Pick(const CSJournalWitness& save) const {
  if (Lost(save)) return std::nullopt;
  if (current && current->witness == save) return current->state;
  if (previous && previous->witness == save) return previous->state;
  return std::nullopt;
}

namespace {

// "SJ01" slots (one copy, no end mark) are still read: journals written before
// the copy was kept.
constexpr char kMagicOne[4] = {'S', 'J', '0', '1'};
constexpr char kMagic[4] = {'S', 'J', '0', '2'};
constexpr char kEndMagic[4] = {'S', 'J', 'E', 'N'};
constexpr size_t kHeader = 4 + 8 + 4 + 8;                     // magic, sequence, length, checksum
constexpr size_t kEnd = 4 + 8 + 4 + 4 + 4 + 8;                // magic, sequence, witness, checksum
// Both copies and the end mark must fit in one slot, so this also limits the size of an entry.
constexpr size_t kCopy = (CSJournalStore::kSlot - kEnd) / 2;  // where the second copy starts

// FNV-1a with 64 bits. The result can be passed in again as `h` to hash several pieces as one.
uint64_t Fnv(uint64_t h, const void* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<const unsigned char*>(p)[i];
    h *= 0x100000001b3ull;
  }
  return h;
}
constexpr uint64_t kFnvStart = 0xcbf29ce484222325ull;

// Covers the sequence and length too, so a damaged header fails as surely as a damaged entry. The
// integers are hashed and stored in the machine's own byte order.
uint64_t Checksum(uint64_t seq, uint32_t length, const char* payload) {
  uint64_t h = Fnv(kFnvStart, &seq, sizeof seq);
  h = Fnv(h, &length, sizeof length);
  return Fnv(h, payload, length);
}

struct Copy {
  uint64_t seq = 0;
  CSJournalEntry entry;
};

std::optional<Copy> ParseCopy(const char* p, size_t size, const char (&magic)[4]) {
  // The size is checked first, as `size - kHeader` below would wrap around on a shorter piece.
  if (size < kHeader || std::memcmp(p, magic, 4) != 0) return std::nullopt;
  Copy copy;
  uint32_t length = 0;
  uint64_t sum = 0;
  std::memcpy(&copy.seq, p + 4, 8);
  std::memcpy(&length, p + 12, 4);
  std::memcpy(&sum, p + 16, 8);
  // The length comes from the file, so it must be checked before the checksum reads that many
  // bytes.
  if (length > size - kHeader || Checksum(copy.seq, length, p + kHeader) != sum)
    return std::nullopt;
  try {
    copy.entry = EntryFrom(json::parse(std::string_view(p + kHeader, length)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return copy;
}

struct EndMark {
  uint64_t seq = 0;
  CSJournalWitness witness;
};

// Repeats the sequence and witness at the slot's end, so that a slot whose entry is unreadable can
// still tell which save it went with.
void PutEnd(char* p, uint64_t seq, const CSJournalWitness& w) {
  const uint32_t coins = Bits(w.coins), xp = Bits(w.xp);
  std::memcpy(p, kEndMagic, 4);
  std::memcpy(p + 4, &seq, 8);
  std::memcpy(p + 12, &coins, 4);
  std::memcpy(p + 16, &xp, 4);
  std::memcpy(p + 20, &w.level, 4);
  // The 20 bytes after the magic: sequence 8, coins 4, experience 4 and level 4. ParseEnd must
  // hash the same range.
  const uint64_t sum = Fnv(kFnvStart, p + 4, 20);
  std::memcpy(p + 24, &sum, 8);
}

std::optional<EndMark> ParseEnd(const char* p) {
  if (std::memcmp(p, kEndMagic, 4) != 0) return std::nullopt;
  uint64_t sum = 0;
  std::memcpy(&sum, p + 24, 8);
  if (Fnv(kFnvStart, p + 4, 20) != sum) return std::nullopt;
  EndMark end;
  uint32_t coins = 0, xp = 0;
  std::memcpy(&end.seq, p + 4, 8);
  std::memcpy(&coins, p + 12, 4);
  std::memcpy(&xp, p + 16, 4);
  std::memcpy(&end.witness.level, p + 20, 4);
  end.witness.coins = FromBits(coins);
  end.witness.xp = FromBits(xp);
  return end;
}

// What one slot holds. A write goes from the slot's start to its end mark, so a
// write cut short leaves the new entry's header before the old end mark (or none):
// torn, as good as none. A slot written whole whose copies both fail is damaged.
struct SlotRead {
  enum class Kind { Empty, Whole, Torn, Damaged } kind = Kind::Empty;
  std::optional<Copy> copy;
  // Set when the first copy failed and the entry came from the second; Read then queues the first
  // for mending.
  bool repaired = false;
  size_t copySize = 0;  // the second copy's bytes, header and entry
  std::optional<EndMark> end;
};

SlotRead ReadSlot(const char* p, size_t size) {
  SlotRead slot;
  // A slot not written yet. The first write after Remove has sequence 1 and goes to the second
  // slot, which leaves the first as a hole that reads as zeros.
  if (std::all_of(p, p + size, [](char c) { return c == 0; })) return slot;
  // Without an end mark a damaged slot of this kind cannot be told from a torn one, so it counts
  // as torn.
  if (size >= kHeader && std::memcmp(p, kMagicOne, 4) == 0) {
    slot.copy = ParseCopy(p, size, kMagicOne);
    slot.kind = slot.copy ? SlotRead::Kind::Whole : SlotRead::Kind::Torn;
    return slot;
  }
  if (size == CSJournalStore::kSlot) slot.end = ParseEnd(p + CSJournalStore::kSlot - kEnd);
  // A good first copy is enough, even under an old end mark: the entry had arrived in full before
  // the write was cut short.
  if ((slot.copy = ParseCopy(p, std::min(size, kCopy), kMagic))) {
    slot.kind = SlotRead::Kind::Whole;
    return slot;
  }
  // A write starts with the magic, so a slot without it was damaged, not torn.
  const bool started = size >= kHeader && std::memcmp(p, kMagic, 4) == 0;
  uint64_t headerSeq = 0;
  // Example: a slot that held sequence 5 is next written with 7. Header 7 over end mark 5 is a cut
  // write, while header 5 with end mark 5 was written whole and has a damaged first copy.
  if (started) std::memcpy(&headerSeq, p + 4, 8);
  // Each write to a slot is two on from the one it replaces: a header that many on
  // from its end mark is a write cut short; one that names any other sequence is
  // damaged.
  const bool whole = slot.end && !(started && headerSeq == slot.end->seq + 2);
  // The second copy counts only in a slot written whole: in a torn one it is
  // still the copy of the entry the write was replacing.
  if (whole && size > kCopy) {
    auto second = ParseCopy(p + kCopy, std::min(size, 2 * kCopy) - kCopy, kMagic);
    // The second copy must carry the end mark's sequence, or it belongs to another write.
    if (second && second->seq == slot.end->seq) {
      uint32_t length = 0;
      std::memcpy(&length, p + kCopy + 12, 4);
      slot.copySize = kHeader + length;
      slot.copy = std::move(second);
      slot.kind = SlotRead::Kind::Whole;
      slot.repaired = true;
      return slot;
    }
  }
  slot.kind = started && !whole ? SlotRead::Kind::Torn : SlotRead::Kind::Damaged;
  return slot;
}

}  // namespace

CSJournalStore::~CSJournalStore() {
  if (_fd >= 0) ::close(_fd);
}

// A file that is missing or not a regular file reads as no entries. O_NONBLOCK keeps the open from
// hanging should the path be a pipe.
CSJournalFile CSJournalStore::Read() {
  CSJournalFile file;
  const int fd = ::open(_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return file;
  struct stat st {};
  std::string bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    bytes.resize(2 * kSlot);
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      // An error or the end of the file stops the loop; what was read so far is still judged slot
      // by slot, and a short last slot simply has no end mark.
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  std::vector<Copy> whole;
  std::vector<SlotRead> damaged;
  _mends.clear();
  for (size_t i = 0; i < 2 && i * kSlot < bytes.size(); ++i) {
    SlotRead slot = ReadSlot(bytes.data() + i * kSlot, std::min(kSlot, bytes.size() - i * kSlot));
    if (slot.kind == SlotRead::Kind::Whole) {
      file.repaired = file.repaired || slot.repaired;
      if (slot.repaired) {
        const char* from = bytes.data() + i * kSlot + kCopy;
        // Pairs the slot's start, where the failed first copy lies, with the bytes of the good
        // second copy.
        _mends.emplace_back(static_cast<off_t>(i * kSlot), std::string(from, slot.copySize));
      }
      whole.push_back(std::move(*slot.copy));
    } else if (slot.kind == SlotRead::Kind::Damaged) {
      damaged.push_back(std::move(slot));
    }
  }
  std::sort(whole.begin(), whole.end(), [](const Copy& a, const Copy& b) { return a.seq > b.seq; });
  if (!whole.empty()) {
    file.current = whole[0].entry;
    _seq = whole[0].seq;  // the next write goes over the other slot, damaged or not
  }
  if (whole.size() > 1) file.previous = whole[1].entry;
  if (!damaged.empty()) {
    CSJournalFile::Damage d;
    // Two damaged slots say nothing sure of which one was the newest.
    if (const auto& end = damaged[0].end; end && damaged.size() == 1) {
      d.known = true;
      // Damage to the older slot costs nothing, as the newer entry is whole; only damage to the
      // newest can make a state lost.
      d.newest = whole.empty() || end->seq > whole[0].seq;
      d.witness = end->witness;
    }
    file.damaged = d;
  }
  return file;
}

// The descriptor stays open for later writes until Remove or the destructor closes it.
bool CSJournalStore::Open() {
  if (_fd >= 0) return true;
  _fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (_fd < 0) return false;
  struct stat st {};
  if (::fstat(_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(_fd);
    _fd = -1;
    return false;
  }
  return true;
}

// Writes good second copies over the failed first ones that Read found. Sequence, second copy and
// end mark stay as they are, so the slot keeps its place in the order. The list is emptied first,
// so a failed mend is not tried again before the next Read.
void CSJournalStore::Mend() {
  const auto mends = std::exchange(_mends, {});
  if (mends.empty() || !Open()) return;
  for (const auto& [at, copy] : mends) {
    ssize_t n;
    do {
      n = ::pwrite(_fd, copy.data(), copy.size(), at);
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(copy.size())) return;
  }
  Application::PersistentDataWritten();
}

// On an existing file Read must come first, because it sets the sequence that decides which slot
// is overwritten. False means the entry is too long or the file could not be opened or written in
// full.
bool CSJournalStore::Write(const CSJournalEntry& entry) {
  const std::string payload = EntryJson(entry).dump();
  if (payload.size() > kCopy - kHeader) return false;
  if (!Open()) return false;
  const uint64_t seq = _seq + 1;
  const auto length = static_cast<uint32_t>(payload.size());
  const uint64_t sum = Checksum(seq, length, payload.data());
  // The whole slot is written, zeros included, so nothing of a longer earlier entry remains behind
  // a shorter one.
  char slot[kSlot] = {};
  for (const size_t at : {size_t{0}, kCopy}) {
    std::memcpy(slot + at, kMagic, 4);
    std::memcpy(slot + at + 4, &seq, 8);
    std::memcpy(slot + at + 12, &length, 4);
    std::memcpy(slot + at + 16, &sum, 8);
    std::memcpy(slot + at + kHeader, payload.data(), payload.size());
  }
  PutEnd(slot + kSlot - kEnd, seq, entry.witness);
  // Even sequences go to the first slot and odd ones to the second: after 7 in the second, 8 goes
  // over the first, and the newest whole entry is left alone while its successor is written.
  const off_t at = static_cast<off_t>((seq % 2) * kSlot);
  auto put = [this](const char* from, size_t count, off_t where) {
    ssize_t n;
    do {
      n = ::pwrite(_fd, from, count, where);
    } while (n < 0 && errno == EINTR);
    // A short write counts as a failure, just like an error.
    return n == static_cast<ssize_t>(count);
  };
  if (stepHook) {  // a torn slot, as a kill in the middle of the write leaves it
    // With an entry of 200 bytes this is (24 + 200) / 2 = 112: the new header and 88 bytes of the
    // entry, over whatever the slot held before.
    const size_t half = (kHeader + payload.size()) / 2;
    if (!put(slot, half, at)) return false;
    stepHook(Step::HalfWritten);
    if (!put(slot + half, kSlot - half, at + static_cast<off_t>(half))) return false;
  } else if (!put(slot, kSlot, at)) {
    return false;
  }
  if (stepHook) stepHook(Step::Written);
  // Moves on only after a full write, so a retry after a failure uses the same sequence and slot
  // and leaves the other entry untouched.
  _seq = seq;
  Application::PersistentDataWritten();  // the page keeps it in the browser's storage
  return true;
}

void CSJournalStore::Remove() {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  // The next Write creates the file anew and starts again at sequence 1.
  _seq = 0;
  ::unlink(_path.c_str());
}

}  // namespace slots
