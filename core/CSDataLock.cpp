#include "core/CSDataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace slots {

bool CSDataLock::AcquireDataFolder(std::string* holder) {
  return Acquire(Application::persistentDataPath(), holder);
}

#ifdef __EMSCRIPTEN__
// The page takes the browser's lock on the saved game before the game starts
// (web/shell.html), and a tab without it waits; this says whether it holds it.
// clang-format off
EM_JS(int, PageHoldsTheSave, (), {
  return Module.slotsDataLock === false ? 0 : 1;
});
// clang-format on

bool CSDataLock::Acquire(const std::string&, std::string* holder) {
  if (PageHoldsTheSave()) return true;
  if (holder) *holder = "in another tab";
  return false;
}
#else
bool CSDataLock::Acquire(const std::string& folder, std::string* holder) {
  // Held for the life of the process. A second open of the same file in this
  // process would be a second lock that the first refuses, so one per folder.
  static std::map<std::string, int> held;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::weakly_canonical(folder, ec);
  const std::string key = (ec ? std::filesystem::path(folder) : dir).string();
  if (held.count(key)) return true;
  const std::string file = (std::filesystem::path(key) / kFileName).string();
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A folder where no lock can be made (read-only) cannot be saved to either;
    // the saves themselves say so.
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (holder) {
      char pid[32] = {};
      const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
      *holder = n > 0 ? "process " + std::string(pid, static_cast<size_t>(n)) : "another process";
      while (!holder->empty() && (holder->back() == '\n' || holder->back() == ' '))
        holder->pop_back();
    }
    ::close(fd);
    return false;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  held[key] = fd;
  return true;
}
#endif

}  // namespace slots
