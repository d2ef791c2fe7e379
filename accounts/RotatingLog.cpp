#include "accounts/RotatingLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace accounts {

RotatingLog::RotatingLog(std::string path, int64_t maxBytes, int keep)
    : _path(std::move(path)), _max(maxBytes < 1024 ? 1024 : maxBytes), _keep(keep < 1 ? 1 : keep) {}

RotatingLog::~RotatingLog() {
  if (_fd >= 0) ::close(_fd);
}

bool RotatingLog::Open(std::string& error) {
  std::lock_guard lock(_mutex);
  if (_fd >= 0) ::close(_fd);
  _fd = ::open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  struct stat st {};
  if (_fd < 0 || ::fstat(_fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fchmod(_fd, 0600) != 0) {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    error = "cannot write the log " + _path;
    return false;
  }
  _size = st.st_size;
  return true;
}

void RotatingLog::Rotate() {
  ::close(_fd);
  _fd = -1;
  std::remove((_path + "." + std::to_string(_keep)).c_str());
  for (int i = _keep - 1; i >= 1; --i)
    std::rename((_path + "." + std::to_string(i)).c_str(),
                (_path + "." + std::to_string(i + 1)).c_str());
  std::rename(_path.c_str(), (_path + ".1").c_str());
  _fd =
      ::open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  _size = 0;
}

void RotatingLog::Write(const std::string& line) {
  const std::string text = line + "\n";
  std::lock_guard lock(_mutex);
  if (_fd < 0) return;
  if (_size > 0 && _size + static_cast<int64_t>(text.size()) > _max) Rotate();
  if (_fd < 0) return;
  const ssize_t n = ::write(_fd, text.data(), text.size());
  if (n > 0) _size += n;
}

}  // namespace accounts
