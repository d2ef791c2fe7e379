/*
 * Reads, writes and recovers the save record with POSIX file calls. Load tries the main file and
 * then the backup, and writes a restored record back through Save. Save fills a temporary file,
 * turns the current file into the backup and only then renames the temporary into place; that
 * order is what protects the old record. The kind of exception steers recovery: Unreadable leaves
 * a file where it is, while any other failure to read it gets it moved aside.
 */
#include "core/CSSaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Reads the shared errno, so it has to run before another system call, even a close, can overwrite
// the reason.
std::string Errno() {
  return std::strerror(errno);
}

std::string BaseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// write may accept fewer bytes than offered, so the loop moves past what was taken: if 60 of 100
// bytes go out, the next call offers the last 40. A call interrupted by a signal is repeated; any
// other error returns false with errno still set for the caller's message.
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
  // With a hook set, the data goes out in two pieces so that the hook runs between them; 101 bytes
  // are split into 50 and 51.
  if (CSSaveFile::stepHook) {
    const size_t half = bytes.size() / 2;
    ok = WriteAll(fd, bytes.data(), half);
    if (ok) CSSaveFile::stepHook(CSSaveFile::Step::HalfWritten);
    ok = ok && WriteAll(fd, bytes.data() + half, bytes.size() - half);
  } else {
    ok = WriteAll(fd, bytes.data(), bytes.size());
  }
  if (!ok) error = "cannot write " + BaseName(file) + ": " + Errno();
  // The contents must reach the disk before Save renames this file over the old one, or a power
  // cut could keep the rename and lose the data.
  if (ok && sync && ::fsync(fd) != 0) {
    error = "cannot flush " + BaseName(file) + ": " + Errno();
    ok = false;
  }
  // The descriptor is closed whether or not the write worked, but a close error is reported only
  // if nothing failed before it, so the first cause is kept.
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
  // O_NONBLOCK lets the open return at once on a pipe without a writer; the check for a regular
  // file can only follow on the open descriptor.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw Unreadable(file + ": " + Errno());
  std::vector<uint8_t> bytes;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // The reason is copied first because close may change errno.
    const std::string why = Errno();
    ::close(fd);
    throw Unreadable(file + ": " + why);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw Unreadable(file + ": not a regular file");
  }
  // Too large is a plain runtime_error, not Unreadable, so Load treats it as damage. The limit is
  // 16 << 20 = 16777216 bytes, and a file of exactly that size still passes.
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
    // Checked again while reading, since the file may have grown after fstat.
    if (bytes.size() > CSSaveFile::kMaxFileSize) {
      ::close(fd);
      throw std::runtime_error(file + ": too large for a save file");
    }
  }
  ::close(fd);
  return bytes;
}

// A rename lasts through a power cut only once the folder entry is flushed as well. A bare file
// name has no parent path and means the current folder. Failures are not reported, as the new file
// is already in place by then.
void SyncFolder(const std::string& file) {
  const std::string dir = std::filesystem::path(file).parent_path().string();
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
  Application::PersistentDataWritten();
}

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool Exists(const std::string& file) {
  struct stat st {};
  return ::lstat(file.c_str(), &st) == 0;
}

// Date and time to the second, zero-padded so that names sort by time. Two calls within one second
// give the same text, which is why MoveAside can add a counter.
std::string Stamp() {
  const DateTime now = CSTime::Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(),
                now.Hour(), now.Minute(), now.Second());
  return buf;
}

}  // namespace

// Applies the size limit itself, because these bytes have not passed through ReadBytes.
CSGameData CSSaveFile::Check(const std::vector<uint8_t>& bytes) {
  if (bytes.size() > kMaxFileSize)
    throw std::runtime_error(std::to_string(bytes.size()) + " bytes is too large for a save file");
  CSGameData data = CSGameData::Deserialize(bytes);
  if (std::string problem = data.Problem(); !problem.empty()) throw std::runtime_error(problem);
  return data;
}

CSGameData CSSaveFile::ReadForGame(const std::string& file) {
  CSGameData data = Read(file);
  // An empty problem text means the record is playable. Otherwise the plain runtime_error makes
  // Load handle it just like a malformed file.
  if (std::string problem = data.Problem(); !problem.empty())
    throw std::runtime_error(file + ": " + problem);
  return data;
}

CSGameData CSSaveFile::Read(const std::string& file) {
  const std::vector<uint8_t> bytes = ReadBytes(file);
  // Only decoding sits inside the try: the exceptions from ReadBytes already carry the file name.
  try {
    return CSGameData::Deserialize(bytes);
  } catch (const nrbf::FormatError& e) {
    throw std::runtime_error(file + ": " + e.what());
  }
}

bool CSSaveFile::Exists() const {
  return slots::Exists(_path);
}

// Returns the new path, or the old one if the rename fails, so the caller's log names where the
// file really is. rename would silently replace an existing target, so taken names get a counter:
// first no suffix, then "-2", then "-3".
std::string CSSaveFile::MoveAside(const std::string& file) {
  std::string aside = file + ".damaged-" + Stamp();
  for (int n = 2; slots::Exists(aside); ++n)
    aside = file + ".damaged-" + Stamp() + "-" + std::to_string(n);
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    Debug::LogError("cannot move " + BaseName(file) + " aside: " + Errno());
    return file;
  }
  return aside;
}

CSSaveFile::LoadResult CSSaveFile::Load() {
  const std::string backup = backupPath();
  if (!Exists()) {
    if (!slots::Exists(backup)) {
      Debug::Log("no save file: starting a new record");
      return {std::nullopt, Source::Missing, {}};
    }
    // The last save was lost after its file was moved aside or removed; the
    // backup still holds the game.
    Debug::LogWarning("no save file, but a backup: restoring it");
  } else {
    try {
      return {ReadForGame(_path), Source::File, {}};
    } catch (const Unreadable& e) {
      // Must stand before the std::exception handler, which would also match Unreadable and move
      // the file aside. The backup is not tried here, because restoring it would save over a file
      // that may be sound.
      Debug::LogError(std::string("save file cannot be read: ") + e.what() + "; left as it is");
      return {std::nullopt, Source::Unreadable, e.what()};
    } catch (const std::exception& e) {
      // Once the damaged file is out of the way, the Save in the restore step finds no current
      // file to turn into a backup and leaves the good backup alone.
      const std::string aside = MoveAside(_path);
      Debug::LogError(std::string("save file cannot be read: ") + e.what() + "; kept as " +
                      BaseName(aside));
    }
    if (!slots::Exists(backup)) {
      Debug::LogError("no backup to restore");
      Debug::LogError("starting a new record");
      return {std::nullopt, Source::Damaged, "the saved game is damaged"};
    }
  }
  try {
    CSGameData data = ReadForGame(backup);
    Debug::LogWarning("save restored from the backup " + BaseName(backup));
    // A failed write-back does not fail the load: Save logs it, and the record in memory is
    // returned either way.
    Save(data);
    return {std::move(data), Source::Backup, {}};
  } catch (const Unreadable& e) {
    Debug::LogError(std::string("backup cannot be read: ") + e.what() + "; left as it is");
    return {std::nullopt, Source::Unreadable, e.what()};
  } catch (const std::exception& e) {
    const std::string aside = MoveAside(backup);
    Debug::LogError(std::string("backup cannot be read either: ") + e.what() + "; kept as " +
                    BaseName(aside));
  }
  Debug::LogError("starting a new record");
  return {std::nullopt, Source::Damaged, "the saved game is damaged"};
}

bool CSSaveFile::Save(const CSGameData& data, std::string* failure) {
  // The record is serialized before any file is touched.
  const std::vector<uint8_t> bytes = data.Serialize();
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
    // link refuses an existing target, so the new backup is made under a temporary name, after
    // clearing any leftover, and then renamed over the old one. That way the old backup stays
    // until its successor is complete.
    const std::string backupTmp = backup + ".tmp";
    ::unlink(backupTmp.c_str());
    bool linked = ::link(_path.c_str(), backupTmp.c_str()) == 0;
    if (!linked) {
      try {
        // A failed copy puts its reason in error. After a successful link or copy error is still
        // empty, and the warning below takes the reason of the failed rename from errno.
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
  // The commit point: until this rename _path holds the old record, and afterwards the complete
  // new one.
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

void CSSaveFile::RemoveFile() {
  ::unlink(_path.c_str());
}

// Results are ignored, so files that do not exist are no error. Copies that MoveAside set apart
// are not removed.
void CSSaveFile::Delete() {
  ::unlink(_path.c_str());
  ::unlink(backupPath().c_str());
  ::unlink((_path + ".journal").c_str());
}

}  // namespace slots
