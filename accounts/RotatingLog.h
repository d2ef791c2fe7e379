#pragma once
// An append-only log file that never grows past a size: when the next line
// would pass it, the file becomes FILE.1 (FILE.1 becomes FILE.2, ...) and a
// new one starts; the oldest beyond `keep` is removed. Owner-only, whatever
// was there before. Safe from any thread.
#include <cstdint>
#include <mutex>
#include <string>

namespace accounts {

class RotatingLog {
 public:
  RotatingLog(std::string path, int64_t maxBytes, int keep);
  ~RotatingLog();
  RotatingLog(const RotatingLog&) = delete;
  RotatingLog& operator=(const RotatingLog&) = delete;

  // False when the file cannot be opened (the reason in `error`).
  bool Open(std::string& error);
  // One line; its end of line is added. A failed write is dropped: a full
  // disk must not stop the server answering.
  void Write(const std::string& line);

 private:
  void Rotate();

  std::string _path;
  int64_t _max;
  int _keep;
  int _fd = -1;
  int64_t _size = 0;
  std::mutex _mutex;
};

}  // namespace accounts
