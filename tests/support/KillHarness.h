#pragma once
// The one way the tests kill the game: a forked child plays (or saves, or buys)
// and tells the parent over a pipe what it has committed; it dies by SIGKILL, at a
// moment of its own (a write of a file, the end of a frame) or when the parent
// kills it. The parent then starts the game again on what the child left.
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace slots::kill {

// Everything a child told, in order, and how it ended.
struct Ended {
  std::string told;
  int status = 0;

  bool killed() const;      // by SIGKILL, as planned
  std::string how() const;  // "killed", "exited with status 12", ...
  // What was told as a sequence of records of one kind (a torn last one dropped).
  template <class T>
  std::vector<T> Records() const {
    std::vector<T> out(told.size() / sizeof(T));
    if (!out.empty()) std::memcpy(out.data(), told.data(), out.size() * sizeof(T));
    return out;
  }
};

// Runs `child` in a forked process, handing it the write end of a pipe; the child
// never returns (it ends with status 90 if it does). Without `killAfter` the
// parent reads until the child is gone; with it, once that many bytes came it runs
// `beforeKill` (a pause of the test's choosing) and kills the child.
Ended Run(const std::function<void(int tell)>& child, size_t killAfter = 0,
          const std::function<void()>& beforeKill = {});

// Tells the parent `value`; a child whose parent is gone ends with status 21.
template <class T>
void Tell(int fd, const T& value) {
  if (::write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(21);
}

[[noreturn]] inline void Die() {
  ::raise(SIGKILL);
  _exit(22);  // never reached
}

// The moments a game writes its files: every step of every write of the save
// (CSSaveFile::Step) and of the journal (CSJournalStore::Step), counted from 0
// in the order they come, and the ends of frames. A child installs it with the
// moment it is to die at.
class Moments {
 public:
  enum class Kind : uint8_t { None, Write, Frame };
  // What happens at a write step, before a kill there: the step is the save's
  // (0-3), the journal's (10 half written, 11 written) or a store record's (20
  // written, 21 replaced).
  using Seen = void (*)(int step);

  static void Install(Kind kind, int64_t at, Seen atWrite, void (*atFrame)());
  static void Uninstall();
  static int64_t writes();
  static int64_t frames();
};

}  // namespace slots::kill
