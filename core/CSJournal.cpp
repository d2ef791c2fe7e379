#include "core/CSJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace slots {
namespace {

using json = nlohmann::json;

constexpr size_t kMaxFileSize = 1 << 20;

uint32_t Bits(float v) {
  return std::bit_cast<uint32_t>(v);
}
float FromBits(uint32_t v) {
  return std::bit_cast<float>(v);
}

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
    out["bonus"] = {{"machine", j.bonus->machine},
                    {"bet", j.bonus->bet},
                    {"scatters", j.bonus->scatters},
                    {"coins", j.bonus->coins},
                    {"freeSpins", j.bonus->freeSpins},
                    {"multiplier", j.bonus->multiplier},
                    {"seed", j.bonus->seed}};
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
        it->at("win").get<float>(),           it->at("seed").get<uint64_t>()};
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

std::string CSJournalFile::Encode() const {
  json out = json::object();
  if (current) out["current"] = EntryJson(*current);
  if (previous) out["previous"] = EntryJson(*previous);
  return out.dump();
}

std::optional<CSJournalFile> CSJournalFile::Decode(const std::string& text) {
  try {
    const json in = json::parse(text);
    CSJournalFile file;
    if (const auto it = in.find("current"); it != in.end()) file.current = EntryFrom(*it);
    if (const auto it = in.find("previous"); it != in.end()) file.previous = EntryFrom(*it);
    return file;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<CSJournal> CSJournalFile::Pick(const CSJournalWitness& save) const {
  if (current && current->witness == save) return current->state;
  if (previous && previous->witness == save) return previous->state;
  return std::nullopt;
}

bool CSJournalFile::Write(const std::string& path) const {
  const std::string text = Encode();
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = text.data();
  size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

std::optional<CSJournalFile> CSJournalFile::Read(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<size_t>(st.st_size) > kMaxFileSize) {
    ::close(fd);
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return Decode(text);
}

}  // namespace slots
