/*
 * Appends each message to the outbox as one line, opening and closing the file on every call, so
 * no descriptor outlives a send.
 */
#include "accounts/TextSender.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace accounts {

bool OutboxSender::Send(const std::string& phoneNumber, const std::string& text) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  // Twenty characters plus the terminator for a four-digit year, within the 32 bytes.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  const std::string line = std::string(stamp) + " " + phoneNumber + " " + text + "\n";
  // Held until return, so threads sharing this sender append one at a time.
  std::lock_guard lock(_mutex);
  const int fd = ::open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);  // owner-only even when it was there before
  // A short write also counts as failure; bytes already appended stay.
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  return ok;
}

}  // namespace accounts
