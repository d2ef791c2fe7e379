#pragma once
// The save file on disk. A save never leaves a damaged file: the record is
// written to a temporary file in the same folder and renamed over the old one,
// and the file it replaces is kept as a backup. A file that cannot be read is
// moved aside, never deleted, and the backup is tried in its place.
#include <optional>
#include <stdexcept>
#include <string>

#include "core/CSGameData.h"

namespace slots {

class CSSaveFile {
 public:
  explicit CSSaveFile(std::string path) : _path(std::move(path)) {}

  const std::string& path() const { return _path; }
  std::string backupPath() const { return _path + ".bak"; }

  enum class Source {
    File,     // the file read back
    Backup,   // the file was damaged; the backup was read and written back as the file
    Missing,  // there is no file: a new record starts
    Damaged,  // neither the file nor its backup could be read: a new record starts
  };
  struct LoadResult {
    std::optional<CSGameData> data;  // empty for Missing and Damaged
    Source source = Source::Missing;
  };
  // Never throws; the log says what happened.
  LoadResult Load();

  // Writes the whole record; false (and logged) when the disk refused it, in
  // which case the previous file is untouched.
  bool Save(const CSGameData& data);

  // Removes the file and its backup.
  void Delete();
  bool Exists() const;

  // Whether a save waits until the disk holds the new file (fsync) before it
  // replaces the old one. Without it a crash of the process is still safe; a
  // power cut right after a save may leave an empty file behind.
  bool sync = true;

  // One file, read without recovery. Throws std::runtime_error naming the file
  // and the reason.
  static CSGameData Read(const std::string& file);

  // Files larger than this are not save files.
  static constexpr size_t kMaxFileSize = 16 << 20;

 private:
  std::string MoveAside(const std::string& file);
  std::string _path;
};

}  // namespace slots
