/*
 * Reads and replaces small JSON object files so that a failure leaves something usable on disk.
 * Read tells a missing file from a damaged one, and Write carries its result through each stage,
 * so the first failure skips the rest and removes the temporary file.
 */
#include "store/JsonFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Application.h"
#include "platform/Log.h"

namespace slots::jsonfile {

ReadResult Read(const std::string& path, const char* what) {
  ReadResult r;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return r;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  // With exceptions off, bad text yields a discarded value; valid JSON that is not an object
  // counts as damaged too.
  r.value = nlohmann::json::parse(all.str(), nullptr, false);
  if (!r.value.is_discarded() && r.value.is_object()) {
    r.status = ReadStatus::Read;
    return r;
  }
  r.status = ReadStatus::Damaged;
  // Callers get an empty object here, whereas a missing file leaves the value null.
  r.value = nlohmann::json::object();
  const std::string aside = path + ".damaged";
  std::filesystem::rename(path, aside, ec);
  Debug::LogError(std::string(what) + ": " + std::filesystem::path(path).filename().string() +
                  " is damaged; moved aside as " +
                  std::filesystem::path(aside).filename().string());
  return r;
}

bool Write(const std::string& path, const nlohmann::json& value, const char* what) {
  const std::string tmp = path + ".tmp";
  const std::string text = value.dump(1);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal may interrupt the write before any byte is taken; the same remainder is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so the new name cannot reach the disk ahead of its contents.
  if (ok) ok = ::fsync(fd) == 0;
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (ok && stepHook) stepHook(Step::Written);
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (ok && stepHook) stepHook(Step::Replaced);
  if (ok) Application::PersistentDataWritten();  // the page keeps it in the browser's storage
  if (!ok) {
    Debug::LogError(std::string(what) + ": cannot write " +
                    std::filesystem::path(path).filename().string() + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
  }
  return ok;
}

}  // namespace slots::jsonfile
