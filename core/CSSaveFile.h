#pragma once
// The save file on disk. A save never leaves a damaged file: the record is
// written to a temporary file in the same folder and renamed over the old one,
// and the file it replaces is kept as a backup. A damaged file is moved aside,
// never deleted, and the backup is tried in its place. A file the game may not
// read (permissions, not a regular file) is not damaged: it is left as it is.
//
// The file is the record's MS-NRBF stream (all that a .NET reader looks at: it
// stops at the end-of-message record), then the ledger's applied keys and a
// checksum of everything before it, so that the balance and what it paid for reach
// the disk in one rename and a flipped bit is seen:
//
//   stream | "SLOTLED1" | ledger text | u32 its length | u64 checksum | "SLOTSUM1"
//
// A file without that tail (written by .NET, or by an older game) is read as it
// is, and so are the bytes of a longer stream written before it, as .NET leaves
// them. Any other bytes after the stream are the game's tail, damaged: when its
// backup has a tail, so does every file the game wrote there, and one without it
// lost it too.
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CSGameData.h"
#include "core/CSLedger.h"

namespace slots {

class CSSaveFile {
 public:
  explicit CSSaveFile(std::string path) : _path(std::move(path)) {}

  const std::string& path() const { return _path; }
  std::string backupPath() const { return _path + ".bak"; }

  enum class Source {
    File,        // the file read back
    Backup,      // the file was damaged; the backup was read and written back as the file
    Missing,     // neither the file nor a backup: a new record starts
    Damaged,     // neither the file nor its backup could be read: a new record starts
    Unreadable,  // the file (or the backup standing in for it) may not be read; it is
                 // left untouched and nothing must be saved over it
    Salvaged,    // the file's tail (checksum and ledger) was damaged and there was no
                 // backup: its record is used as it reads, without the ledger's keys
  };
  struct LoadResult {
    std::optional<CSGameData> data;  // empty for Missing, Damaged and Unreadable
    CSLedgerRecord ledger;           // what the file's tail holds
    Source source = Source::Missing;
    std::string error;  // why the file was not used, for the player
    // Damaged files moved aside, by their new names.
    std::vector<std::string> keptAside;
  };
  // What one file holds.
  struct Contents {
    CSGameData data;
    CSLedgerRecord ledger;
    bool checked = false;  // it had a checksum, and the checksum matched
    // Without a checksum: the bytes after the record's stream, and whether they
    // are something other than the end of a longer stream written before (what a
    // .NET writer leaves behind): the game's own tail, damaged past knowing.
    size_t trailing = 0;
    bool tailDamaged = false;
  };
  // A file that exists but may not be read: not a sign of damage.
  struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  // Never throws; the log says what happened.
  LoadResult Load();

  // Writes the whole record; false (and logged, and in `error` if given) when the
  // disk refused it, in which case the previous file is untouched.
  bool Save(const CSGameData& data, std::string* error = nullptr);
  bool Save(const CSGameData& data, const CSLedgerRecord& ledger, std::string* error = nullptr);

  // The file's bytes, and back (throws std::runtime_error naming the damage).
  static std::vector<uint8_t> Encode(const CSGameData& data, const CSLedgerRecord& ledger);
  static Contents Decode(std::span<const uint8_t> bytes);

  // Renames a damaged file to "<file>.damaged-<date>"; its new name, or `file`
  // when it could not be moved.
  static std::string MoveAside(const std::string& file);
  // A free name beside `file` for a damaged copy of it.
  static std::string AsideName(const std::string& file);

  // Removes the file only; the backup stays for a later recovery.
  void RemoveFile();
  // Removes the file, its backup and the journal beside them.
  void Delete();
  bool Exists() const;

  // Whether a save waits until the disk holds the new file (fsync) before it
  // replaces the old one. Without it a crash of the process is still safe; a
  // power cut right after a save may leave an empty file behind.
  bool sync = syncByDefault;
  // What new instances start with; a soak test that is not about the disk turns it off.
  static inline bool syncByDefault = true;

  // One file, read without recovery. Throws Unreadable when the file may not be
  // read, std::runtime_error naming the file and the reason when it is not a
  // record. Only a regular file is read.
  static CSGameData Read(const std::string& file);
  static Contents ReadContents(const std::string& file);
  // Read, and refused as damaged when the game cannot play on it (Problem).
  static Contents ReadForGame(const std::string& file);
  // The ledger a new write of `file` keeps: its own when it was checked, else its
  // backup's when that one was (a file rewritten by another program, or damaged),
  // else the file's (a file that never had one). Empty when neither reads.
  static CSLedgerRecord LedgerToKeep(const std::string& file);
  // What ReadForGame would make of these bytes; throws std::runtime_error with the reason.
  static CSGameData Check(const std::vector<uint8_t>& bytes);

  // The moments of a save, for tests that stop a process at one of them: half the
  // temporary file written, all of it, the backup linked, the file replaced.
  enum class Step { HalfWritten, Written, BackedUp, Replaced };
  static inline void (*stepHook)(Step) = nullptr;

  // Files larger than this are not save files.
  static constexpr size_t kMaxFileSize = 16 << 20;

 private:
  std::string _path;
};

}  // namespace slots
