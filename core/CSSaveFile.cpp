/*
 * Turns the game record and its ledger into one checksummed run of bytes, and moves those bytes to
 * and from disk so that a failed step leaves an older copy to fall back on. Saving encodes, writes
 * a temporary file, links the current file as the backup, then renames the new one into place.
 * Loading tries the file, then the backup, then a record whose tail alone was damaged, and moves
 * aside what it could not decode. The type of the exception steers recovery: Unreadable means
 * hands off, while other exceptions count as damage.
 */
#include "core/CSSaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/CSTime.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/serial/Nrbf.h"

namespace slots {
namespace {

// Reads errno, so it must run before a later system call, such as close, can overwrite the value.
std::string Errno() {
  return std::strerror(errno);
}

std::string BaseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// write may take fewer bytes than asked: if 4096 of 10000 are taken, the loop goes on with the
// other 5904. An interrupted call is simply repeated. On false, errno still holds the cause for
// the caller's message.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Writes `bytes` to `file` (created or truncated), waiting for the disk when asked.
bool WriteFile(const std::string& file, const std::vector<uint8_t>& bytes, bool sync,
               std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + BaseName(file) + ": " + Errno();
    return false;
  }
  bool ok;
  // With a hook set, the bytes go out in two parts so that it can run between them: 5 bytes are
  // written as 2 and then 3.
  if (CSSaveFile::stepHook) {
    const size_t half = bytes.size() / 2;
    ok = WriteAll(fd, bytes.data(), half);
    if (ok) CSSaveFile::stepHook(CSSaveFile::Step::HalfWritten);
    ok = ok && WriteAll(fd, bytes.data() + half, bytes.size() - half);
  } else {
    ok = WriteAll(fd, bytes.data(), bytes.size());
  }
  if (!ok) error = "cannot write " + BaseName(file) + ": " + Errno();
  // The data must be on disk before Save renames the file; otherwise a power cut could keep the
  // new name but lose its contents.
  if (ok && sync && ::fsync(fd) != 0) {
    error = "cannot flush " + BaseName(file) + ": " + Errno();
    ok = false;
  }
  // Some file systems report a failed write only at close, so its result counts too. An earlier
  // error keeps its own message.
  if (::close(fd) != 0 && ok) {
    error = "cannot close " + BaseName(file) + ": " + Errno();
    ok = false;
  }
  return ok;
}

// Failures to open or read are the system's answer, not damage; a file that is not
// regular (a pipe would block for ever, a folder has no bytes) is not a save.
std::vector<uint8_t> ReadBytes(const std::string& file) {
  using Unreadable = CSSaveFile::Unreadable;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw Unreadable(file + ": " + Errno());
  std::vector<uint8_t> bytes;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // The reason is taken before close, which may change errno.
    const std::string why = Errno();
    ::close(fd);
    throw Unreadable(file + ": " + why);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw Unreadable(file + ": not a regular file");
  }
  // A file over the limit raises a plain runtime_error, so Load treats it as damage and not as
  // Unreadable. Exactly kMaxFileSize bytes are still accepted.
  if (static_cast<uint64_t>(st.st_size) > CSSaveFile::kMaxFileSize) {
    ::close(fd);
    throw std::runtime_error(file + ": " + std::to_string(st.st_size) +
                             " bytes is too large for a save file");
  }
  uint8_t buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = Errno();
      ::close(fd);
      throw Unreadable(file + ": " + why);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
    // The file may have grown since fstat, so the limit is checked again as bytes arrive; at most
    // one buffer is read beyond it.
    if (bytes.size() > CSSaveFile::kMaxFileSize) {
      ::close(fd);
      throw std::runtime_error(file + ": too large for a save file");
    }
  }
  ::close(fd);
  return bytes;
}

// A rename is a change to the folder, so the folder needs its own fsync for the new name to
// survive a power cut.
void SyncFolder(const std::string& file) {
  const std::string dir = std::filesystem::path(file).parent_path().string();
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
  Application::PersistentDataWritten();
}

// lstat looks at the name itself, so a symbolic link whose target is gone still counts as
// existing.
bool Exists(const std::string& file) {
  struct stat st {};
  return ::lstat(file.c_str(), &st) == 0;
}

// The damage without the file's path, for the player.
std::string Reason(const std::string& what) {
  const size_t colon = what.find(": ");
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string Stamp() {
  const DateTime now = CSTime::Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(),
                now.Hour(), now.Minute(), now.Second());
  return buf;
}

}  // namespace

namespace {

constexpr char kLedgerMagic[8] = {'S', 'L', 'O', 'T', 'L', 'E', 'D', '1'};
// These arrays have no terminating zero, so they are compared and copied as exactly 8 bytes and
// must not be used as C strings.
constexpr char kSumMagic[8] = {'S', 'L', 'O', 'T', 'S', 'U', 'M', '1'};
constexpr size_t kTail = 4 + 8 + 8;  // length, checksum, magic

// FNV-1a: any one changed byte changes the sum.
uint64_t Checksum(std::span<const uint8_t> bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) {
    h ^= b;
    // Both the xor and the multiplication by an odd number can be undone modulo 2^64, so two sums
    // that differ after one byte stay different while the same bytes follow.
    h *= 0x100000001b3ull;
  }
  return h;
}

// Writes the lowest byte first whatever the machine's own order: 300 as a uint32_t becomes 2C 01
// 00 00.
template <class T>
void Put(std::vector<uint8_t>& out, T v) {
  for (size_t i = 0; i < sizeof v; ++i) out.push_back(static_cast<uint8_t>(uint64_t{v} >> (8 * i)));
}

// The reverse of Put. The caller must have checked that sizeof(T) bytes can be read at p. Each
// byte is widened before the shift, since shifting an int by 32 or more is undefined.
template <class T>
T Get(const uint8_t* p) {
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t{p[i]} << (8 * i);
  return static_cast<T>(v);
}

bool StartsWith(std::span<const uint8_t> bytes, const char (&magic)[8]) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), magic, 8) == 0;
}

}  // namespace

// A 1000-byte stream with 92 bytes of ledger text gives a length of 100 (the magic counts), and
// 1000 + 100 + 20 = 1120 bytes in all.
std::vector<uint8_t> CSSaveFile::Encode(const CSGameData& data, const CSLedgerRecord& ledger) {
  std::vector<uint8_t> out = data.Serialize();
  const std::string text = ToText(ledger);
  out.insert(out.end(), kLedgerMagic, kLedgerMagic + 8);
  out.insert(out.end(), text.begin(), text.end());
  Put(out, static_cast<uint32_t>(8 + text.size()));
  // The sum is computed before its own bytes are appended, so it covers the stream, the ledger and
  // the length: the first 1104 bytes of the 1120 in the example above.
  Put(out, Checksum(out));
  out.insert(out.end(), kSumMagic, kSumMagic + 8);
  return out;
}

CSSaveFile::Contents CSSaveFile::Decode(std::span<const uint8_t> bytes) {
  Contents c;
  size_t end = 0;
  const size_t size = bytes.size();
  // The size test comes first because the offsets below are unsigned and would wrap on a shorter
  // file.
  if (size >= kTail && std::memcmp(bytes.data() + size - 8, kSumMagic, 8) == 0) {
    const uint64_t sum = Get<uint64_t>(bytes.data() + size - 16);
    if (Checksum(bytes.first(size - 16)) != sum)
      throw std::runtime_error("the file does not match its checksum");
    const uint32_t length = Get<uint32_t>(bytes.data() + size - kTail);
    // The length must at least hold the magic and must fit before the fixed tail, or the
    // subtraction below would wrap. For 1120 bytes and a length of 100, the stream is 1000 bytes
    // long.
    if (length < 8 || length > size - kTail) throw std::runtime_error("the ledger is cut short");
    const size_t stream = size - kTail - length;
    try {
      c.data = CSGameData::Deserialize(bytes.first(stream), &end);
    } catch (const nrbf::FormatError& e) {
      // Parser errors are turned into runtime_error, the one type that Decode promises its
      // callers.
      throw std::runtime_error(e.what());
    }
    const auto ledger = bytes.subspan(stream, length);
    // The parser must stop exactly where the length says the ledger starts.
    if (end != stream || !StartsWith(ledger, kLedgerMagic))
      throw std::runtime_error("the record and its ledger do not line up");
    c.ledger = LedgerFromText(std::string(ledger.begin() + 8, ledger.end()));
    c.checked = true;
    return c;
  }
  try {
    c.data = CSGameData::Deserialize(bytes, &end);
  } catch (const nrbf::FormatError& e) {
    throw std::runtime_error(e.what());
  }
  // Bytes of a longer record written before are ignored; a tail of ours that lost
  // its end is damage.
  const size_t n = std::min<size_t>(8, size - end);
  // Four matching bytes are enough to know our ledger: a file that ends in "SLOTLE" is cut short.
  // With only "SLO" left this test is skipped, but the last byte is not kMessageEnd, so
  // tailDamaged is set below.
  if (n >= 4 && std::memcmp(bytes.data() + end, kLedgerMagic, n) == 0)
    throw std::runtime_error("the file is cut short");
  c.trailing = size - end;
  constexpr uint8_t kMessageEnd = 0x0B;  // the last byte of every stream
  c.tailDamaged = c.trailing > 0 && bytes.back() != kMessageEnd;
  return c;
}

CSGameData CSSaveFile::Check(const std::vector<uint8_t>& bytes) {
  if (bytes.size() > kMaxFileSize)
    throw std::runtime_error(std::to_string(bytes.size()) + " bytes is too large for a save file");
  CSGameData data = Decode(bytes).data;
  if (std::string problem = data.Problem(); !problem.empty()) throw std::runtime_error(problem);
  return data;
}

CSSaveFile::Contents CSSaveFile::ReadForGame(const std::string& file) {
  Contents c = ReadContents(file);
  if (std::string problem = c.data.Problem(); !problem.empty())
    throw std::runtime_error(file + ": " + problem);
  return c;
}

namespace {
std::optional<CSSaveFile::Contents> CheckedContents(const std::string& file) {
  try {
    // Contents without a checksum, like a missing or damaged file, end as nullopt, so callers need
    // only one test.
    if (CSSaveFile::Contents c = CSSaveFile::ReadContents(file); c.checked) return c;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}
}  // namespace

CSLedgerRecord CSSaveFile::LedgerToKeep(const std::string& file) {
  std::optional<Contents> own;
  try {
    own = ReadContents(file);
  } catch (const std::exception&) {
  }
  if (own && own->checked) return own->ledger;
  if (auto backup = CheckedContents(file + ".bak")) return backup->ledger;
  return own ? own->ledger : CSLedgerRecord{};
}

CSGameData CSSaveFile::Read(const std::string& file) {
  return ReadContents(file).data;
}

CSSaveFile::Contents CSSaveFile::ReadContents(const std::string& file) {
  // Kept outside the try: the handler below would turn an Unreadable into a plain runtime_error,
  // and Load would then move aside a file it must leave alone. These messages name the file
  // already.
  const std::vector<uint8_t> bytes = ReadBytes(file);
  try {
    return Decode(bytes);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(file + ": " + e.what());
  }
}

bool CSSaveFile::Exists() const {
  return slots::Exists(_path);
}

std::string CSSaveFile::AsideName(const std::string& file) {
  // If the name is taken, as by a second copy within the same second, "-2", "-3" and so on are
  // added until a free one is found.
  std::string aside = file + ".damaged-" + Stamp();
  for (int n = 2; slots::Exists(aside); ++n)
    aside = file + ".damaged-" + Stamp() + "-" + std::to_string(n);
  return aside;
}

std::string CSSaveFile::MoveAside(const std::string& file) {
  const std::string aside = AsideName(file);
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    Debug::LogError("cannot move " + BaseName(file) + " aside: " + Errno());
    // Getting the same name back tells the caller that nothing was moved.
    return file;
  }
  return aside;
}

CSSaveFile::LoadResult CSSaveFile::Load() {
  const std::string backup = backupPath();
  LoadResult result;
  // A readable record whose tail is damaged: used when nothing better is left.
  std::optional<Contents> salvage;
  auto salvaged = [&] {
    Debug::LogError("keeping the record of the file whose tail is damaged");
    // Saved before the move below empties the salvaged data. This overload writes an empty ledger,
    // as the keys were lost with the tail.
    Save(salvage->data);
    result.data = std::move(salvage->data);
    result.source = Source::Salvaged;
    return result;
  };
  if (!Exists()) {
    if (!slots::Exists(backup)) {
      Debug::Log("no save file: starting a new record");
      return result;
    }
    // The last save was lost after its file was moved aside or removed; the
    // backup still holds the game.
    Debug::LogWarning("no save file, but a backup: restoring it");
    result.error = "the saved game is missing";
  } else {
    try {
      Contents c = ReadForGame(_path);
      if (c.checked) {
        result.data = std::move(c.data);
        result.ledger = std::move(c.ledger);
        result.source = Source::File;
        return result;
      }
      // Without a tail: a file written by .NET or an older game, or one of ours
      // that lost its tail, and with it the keys of what the ledger paid.
      std::optional<Contents> before = CheckedContents(backup);
      // Accepted when nothing suggests a lost tail. If the backup has a checksum, even bytes that
      // look like the rest of a longer stream count as damage; without such a backup they are
      // harmless leftovers.
      if (!c.tailDamaged && !(before && c.trailing > 0)) {
        if (before) {
          // Rewritten by another program over the game's save: what was paid
          // stays paid, as the save before it says.
          Debug::LogWarning("the save file has no checksum; the ledger is the backup's");
          c.ledger = std::move(before->ledger);
        }
        result.data = std::move(c.data);
        result.ledger = std::move(c.ledger);
        result.source = Source::File;
        return result;
      }
      salvage = std::move(c);
      // Thrown to reach the damage handler below, so this file too is moved aside and the backup
      // tried before the salvaged record is used.
      throw std::runtime_error(_path + ": the end of the file, with its checksum, is damaged");
    } catch (const Unreadable& e) {
      // Unreadable derives from runtime_error, so its handler must stay ahead of the general one.
      // Nothing is moved or written here.
      Debug::LogError(std::string("save file cannot be read: ") + e.what() + "; left as it is");
      return {std::nullopt, {}, Source::Unreadable, e.what(), {}};
    } catch (const std::exception& e) {
      const std::string aside = MoveAside(_path);
      Debug::LogError(std::string("save file cannot be read: ") + e.what() + "; kept as " +
                      BaseName(aside));
      result.error = Reason(e.what());
      if (aside != _path) result.keptAside.push_back(aside);
    }
    if (!slots::Exists(backup)) {
      Debug::LogError("no backup to restore");
      if (salvage) return salvaged();
      Debug::LogError("starting a new record");
      result.source = Source::Damaged;
      return result;
    }
  }
  try {
    Contents c = ReadForGame(backup);
    Debug::LogWarning("save restored from the backup " + BaseName(backup));
    // Must come before the moves that empty c. With no file at the path, Save skips its backup
    // step, so the backup just read stays in place.
    Save(c.data, c.ledger);
    result.data = std::move(c.data);
    result.ledger = std::move(c.ledger);
    result.source = Source::Backup;
    return result;
  } catch (const Unreadable& e) {
    Debug::LogError(std::string("backup cannot be read: ") + e.what() + "; left as it is");
    result.source = Source::Unreadable;
    result.error = e.what();
    return result;
  } catch (const std::exception& e) {
    const std::string aside = MoveAside(backup);
    Debug::LogError(std::string("backup cannot be read either: ") + e.what() + "; kept as " +
                    BaseName(aside));
    // The first failure, that of the main file, is the one the player is told about.
    if (result.error.empty()) result.error = Reason(e.what());
    if (aside != backup) result.keptAside.push_back(aside);
  }
  if (salvage) return salvaged();
  Debug::LogError("starting a new record");
  result.source = Source::Damaged;
  return result;
}

bool CSSaveFile::Save(const CSGameData& data, std::string* failure) {
  return Save(data, CSLedgerRecord{}, failure);
}

bool CSSaveFile::Save(const CSGameData& data, const CSLedgerRecord& ledger, std::string* failure) {
  const std::vector<uint8_t> bytes = Encode(data, ledger);
  const std::string tmp = _path + ".tmp";
  std::string error;
  if (!WriteFile(tmp, bytes, sync, error)) {
    ::unlink(tmp.c_str());
    Debug::LogError("save failed: " + error);
    if (failure) *failure = error;
    return false;
  }
  if (stepHook) stepHook(Step::Written);
  // The file about to be replaced becomes the backup. A hard link leaves the
  // file in place throughout; where links are refused it is copied.
  if (Exists()) {
    const std::string backup = backupPath();
    // link fails if the name exists, so a leftover is removed first. One can remain even after a
    // successful rename, which does nothing when both names already refer to the same file. Going
    // through this name keeps the old backup until the new one replaces it.
    const std::string backupTmp = backup + ".tmp";
    ::unlink(backupTmp.c_str());
    bool linked = ::link(_path.c_str(), backupTmp.c_str()) == 0;
    if (!linked) {
      try {
        linked = WriteFile(backupTmp, ReadBytes(_path), sync, error);
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
    if (!linked || ::rename(backupTmp.c_str(), backup.c_str()) != 0) {
      // The save itself can still go ahead; only the backup is stale.
      Debug::LogWarning("cannot keep a backup of the save file: " +
                        (error.empty() ? Errno() : error));
      ::unlink(backupTmp.c_str());
    }
    if (stepHook) stepHook(Step::BackedUp);
  }
  // The switch to the new save. Until it succeeds the path still leads to the old file, so a
  // failure costs only the temporary one.
  if (::rename(tmp.c_str(), _path.c_str()) != 0) {
    error = "cannot replace " + BaseName(_path) + ": " + Errno();
    Debug::LogError("save failed: " + error);
    ::unlink(tmp.c_str());
    if (failure) *failure = error;
    return false;
  }
  if (sync) SyncFolder(_path);
  if (stepHook) stepHook(Step::Replaced);
  return true;
}

// With the backup still there, the next Load restores the game from it.
void CSSaveFile::RemoveFile() {
  ::unlink(_path.c_str());
}

// Failed removals, such as for a journal that does not exist, are ignored. Damaged copies moved
// aside stay.
void CSSaveFile::Delete() {
  ::unlink(_path.c_str());
  ::unlink(backupPath().c_str());
  ::unlink((_path + ".journal").c_str());
}

}  // namespace slots
