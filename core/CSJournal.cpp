/*
 * Turns journal entries into checksummed JSON slots on disk and back, and matches them to a save.
 * Write builds the text through EntryJson and ToJson and puts a header before it; Read hands each
 * slot to ParseSlot, which goes back through EntryFrom and FromJson, then orders the survivors by
 * sequence number. Both share _seq, so on an existing file Read must come before the first Write:
 * the number decides which slot is overwritten and which entry counts as newest.
 */
#include "core/CSJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/NumberText.h"

namespace slots {
namespace {

using json = nlohmann::json;

// Witness floats are stored and compared as raw bits, so no decimal rounding can break a match.
// Equal NaN bits match too, while 0.0 and -0.0 differ.
uint32_t Bits(float v) {
  return BitCast<uint32_t>(v);
}
float FromBits(uint32_t v) {
  return BitCast<float>(v);
}

// Zero amounts and absent parts are left out, so an empty journal becomes {}.
json ToJson(const CSJournal& j) {
  json out = json::object();
  if (j.pendingWin != 0) out["pendingWin"] = j.pendingWin;
  if (j.gamble != 0) out["gamble"] = j.gamble;
  if (j.rewardOwed != 0) out["rewardOwed"] = j.rewardOwed;
  if (j.spin) {
    json shown = json::array();
    for (const auto& column : j.spin->shown) shown.push_back(column);
    out["spin"] = {{"machine", j.spin->machine},
                   {"bet", j.spin->bet},
                   {"seed", j.spin->seed},
                   {"free", j.spin->free},
                   {"shown", shown}};
  }
  if (j.bonus)
    out["bonus"] = {{"machine", j.bonus->machine},     {"bet", j.bonus->bet},
                    {"scatters", j.bonus->scatters},   {"coins", j.bonus->coins},
                    {"freeSpins", j.bonus->freeSpins}, {"multiplier", j.bonus->multiplier},
                    {"seed", j.bonus->seed},           {"expandWild", j.bonus->expandWild}};
  if (j.freeGame)
    out["freeGame"] = {{"machine", j.freeGame->machine},
                       {"bet", j.freeGame->bet},
                       {"spinsLeft", j.freeGame->spinsLeft},
                       {"multiplier", j.freeGame->multiplier},
                       {"win", j.freeGame->win},
                       {"seed", j.freeGame->seed}};
  if (j.levelReward)
    out["levelReward"] = {{"level", j.levelReward->level}, {"coins", j.levelReward->coins}};
  return out;
}

// Throws on anything but what ToJson writes.
CSJournal FromJson(const json& in) {
  CSJournal j;
  j.pendingWin = in.value("pendingWin", 0.0f);
  j.gamble = in.value("gamble", 0.0f);
  j.rewardOwed = in.value("rewardOwed", 0.0f);
  if (const auto it = in.find("spin"); it != in.end()) {
    CSJournal::Spin s;
    s.machine = it->at("machine").get<std::string>();
    s.bet = it->at("bet").get<int32_t>();
    s.seed = it->at("seed").get<uint64_t>();
    s.free = it->at("free").get<bool>();
    const json& shown = it->at("shown");
    // Columns beyond the fifth are ignored; with fewer stored, the rest stay empty, as for reels
    // that have not stopped.
    for (size_t c = 0; c < s.shown.size() && c < shown.size(); ++c)
      s.shown[c] = shown[c].get<std::vector<int32_t>>();
    j.spin = std::move(s);
  }
  if (const auto it = in.find("bonus"); it != in.end())
    j.bonus =
        CSJournal::Bonus{it->at("machine").get<std::string>(), it->at("bet").get<int32_t>(),
                         it->at("scatters").get<int32_t>(),    it->at("coins").get<float>(),
                         it->at("freeSpins").get<int32_t>(),   it->at("multiplier").get<int32_t>(),
                         it->at("seed").get<uint64_t>()};
  if (const auto it = in.find("freeGame"); it != in.end())
    j.freeGame = CSJournal::FreeGame{
        it->at("machine").get<std::string>(), it->at("bet").get<int32_t>(),
        it->at("spinsLeft").get<int32_t>(),   it->at("multiplier").get<int32_t>(),
        it->at("win").get<float>(),           it->at("seed").get<uint64_t>(),
        it->value("expandWild", false)};
  if (const auto it = in.find("levelReward"); it != in.end())
    j.levelReward =
        CSJournal::LevelReward{it->at("level").get<int32_t>(), it->at("coins").get<float>()};
  return j;
}

json EntryJson(const CSJournalEntry& e) {
  return {{"coins", Bits(e.witness.coins)},
          {"xp", Bits(e.witness.xp)},
          {"level", e.witness.level},
          {"state", ToJson(e.state)}};
}

CSJournalEntry EntryFrom(const json& in) {
  CSJournalEntry e;
  e.witness.coins = FromBits(in.at("coins").get<uint32_t>());
  e.witness.xp = FromBits(in.at("xp").get<uint32_t>());
  e.witness.level = in.at("level").get<int32_t>();
  e.state = FromJson(in.at("state"));
  return e;
}

}  // namespace

// A stake above zero replaces pendingWin instead of adding to it: pendingWin 50, gamble 100 and
// rewardOwed 20 give 120, not 170.
float CSJournal::Owed() const {
  float owed = (gamble > 0 ? gamble : pendingWin) + rewardOwed;
  if (bonus) owed += bonus->coins;
  if (freeGame) owed += freeGame->win;
  if (levelReward) owed += levelReward->coins;
  return owed;
}

bool CSJournalWitness::operator==(const CSJournalWitness& o) const {
  return Bits(coins) == Bits(o.coins) && Bits(xp) == Bits(o.xp) && level == o.level;
}

// Two journal writes without a change of balance give both entries the same witness; trying
// current first makes the newer state win.
std::optional<CSJournal> CSJournalFile::Pick(const CSJournalWitness& save) const {
  if (current && current->witness == save) return current->state;
  if (previous && previous->witness == save) return previous->state;
  return std::nullopt;
}

namespace {

constexpr char kMagic[4] = {'S', 'J', '0', '1'};
// 24 bytes, which leaves 4072 of a 4096-byte slot for the JSON text.
constexpr size_t kHeader = 4 + 8 + 4 + 8;  // magic, sequence, length, checksum

// Sequence and length are mixed in with the text, so a header from one write beside a payload from
// another does not match.
uint64_t Checksum(uint64_t seq, uint32_t length, const char* payload) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  auto mix = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      h ^= static_cast<const unsigned char*>(p)[i];
      h *= 0x100000001b3ull;
    }
  };
  mix(&seq, sizeof seq);
  mix(&length, sizeof length);
  mix(payload, length);
  return h;
}

struct Slot {
  uint64_t seq = 0;
  CSJournalEntry entry;
};

std::optional<Slot> ParseSlot(const char* p, size_t size) {
  if (size < kHeader || std::memcmp(p, kMagic, 4) != 0) return std::nullopt;
  Slot slot;
  uint32_t length = 0;
  uint64_t sum = 0;
  std::memcpy(&slot.seq, p + 4, 8);
  std::memcpy(&length, p + 12, 4);
  std::memcpy(&sum, p + 16, 8);
  // The length is bounded before Checksum reads that far; size is at least kHeader here, so the
  // subtraction cannot wrap.
  if (length > size - kHeader || Checksum(slot.seq, length, p + kHeader) != sum)
    return std::nullopt;
  // Text with a matching checksum may still lack a required key or hold a wrong type; that drops
  // the slot, and the other one can still be used.
  try {
    slot.entry = EntryFrom(json::parse(std::string_view(p + kHeader, length)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return slot;
}

}  // namespace

CSJournalStore::~CSJournalStore() {
  if (_fd >= 0) ::close(_fd);
}

CSJournalFile CSJournalStore::Read() {
  CSJournalFile file;
  // O_NONBLOCK keeps the open from hanging on a FIFO; the fstat below then lets only a regular
  // file be read.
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
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  std::optional<Slot> slots[2];
  // A file of 4200 bytes gives slot 0 its 4096 and slot 1 the remaining 104; at 4096 or fewer,
  // slot 1 is skipped.
  for (size_t i = 0; i < 2 && i * kSlot < bytes.size(); ++i)
    slots[i] = ParseSlot(bytes.data() + i * kSlot, std::min(kSlot, bytes.size() - i * kSlot));
  // After both swaps the newest whole slot comes first, and a lone survivor becomes current with
  // no previous.
  if (slots[0] && slots[1] && slots[1]->seq > slots[0]->seq) std::swap(slots[0], slots[1]);
  if (!slots[0]) std::swap(slots[0], slots[1]);
  if (slots[0]) {
    file.current = slots[0]->entry;
    _seq = slots[0]->seq;
  }
  if (slots[1]) file.previous = slots[1]->entry;
  return file;
}

bool CSJournalStore::Write(const CSJournalEntry& entry) {
  const std::string payload = EntryJson(entry).dump();
  // Refused before the file is touched, so both stored entries stay as they are.
  if (payload.size() > kSlot - kHeader) return false;
  if (_fd < 0) {
    // Without O_TRUNC, as the other slot's entry must outlive this write. The descriptor is kept
    // for later writes.
    _fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) return false;
    struct stat st {};
    if (::fstat(_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(_fd);
      _fd = -1;
      return false;
    }
  }
  const uint64_t seq = _seq + 1;
  const auto length = static_cast<uint32_t>(payload.size());
  const uint64_t sum = Checksum(seq, length, payload.data());
  char slot[kSlot] = {};
  std::memcpy(slot, kMagic, 4);
  std::memcpy(slot + 4, &seq, 8);
  std::memcpy(slot + 12, &length, 4);
  std::memcpy(slot + 16, &sum, 8);
  std::memcpy(slot + kHeader, payload.data(), payload.size());
  const size_t size = kHeader + payload.size();
  // Parity alternates the slots: sequence 7 goes to offset 4096, 8 to offset 0, so the entry
  // written last is never the one overwritten.
  const off_t at = static_cast<off_t>((seq % 2) * kSlot);
  ssize_t n;
  do {
    n = ::pwrite(_fd, slot, size, at);
  } while (n < 0 && errno == EINTR);
  // A short write leaves _seq alone, so the next attempt takes the same slot again and not the one
  // holding the last good entry.
  if (n != static_cast<ssize_t>(size)) return false;
  _seq = seq;
  Application::PersistentDataWritten();  // the page keeps it in the browser's storage
  return true;
}

// The descriptor must go too, or later writes would land in the unlinked file. From 0 the next
// entry is sequence 1 at offset 4096; the gap before it reads as zeros and fails the magic check.
void CSJournalStore::Remove() {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  _seq = 0;
  ::unlink(_path.c_str());
}

}  // namespace slots
