#pragma once
// Small JSON files of the purchase records in the data folder. A write goes
// to a temporary file that is flushed and renamed over the old one, so a
// process killed at any moment leaves the old file or the new one.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace slots::jsonfile {

enum class ReadStatus { Read, Missing, Damaged };
struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  nlohmann::json value;
};

// A damaged file is moved aside as FILE.damaged (never deleted) and logged.
ReadResult Read(const std::string& path, const char* what);
// False (and logged) when the disk refused it; the old file is untouched then.
bool Write(const std::string& path, const nlohmann::json& value, const char* what);

// The moments of a write, for tests that stop a process at one of them: the
// temporary file written, the file replaced.
enum class Step { Written, Replaced };
inline void (*stepHook)(Step) = nullptr;

}  // namespace slots::jsonfile
