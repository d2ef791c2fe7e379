/*
 * Forks a child, collects what it writes to a pipe and reports how it ended. The child can be
 * killed by the parent after a number of bytes, or kill itself at a chosen write step or frame
 * through the hooks that Moments installs. Those hooks share one global state per process, so a
 * child installs its own before it plays.
 */
#include "KillHarness.h"

#include <sys/wait.h>

#include <cerrno>

#include "HeadlessGame.h"
#include "core/CSJournal.h"
#include "core/CSSaveFile.h"
#include "store/JsonFile.h"

namespace slots::kill {

bool Ended::killed() const {
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::string Ended::how() const {
  if (killed()) return "killed";
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  return "status " + std::to_string(status);
}

Ended Run(const std::function<void(int tell)>& child, size_t killAfter,
          const std::function<void()>& beforeKill) {
  Ended out;
  int fds[2];
  if (::pipe(fds) != 0) {
    // Neither an exit nor a signal, so how() reports it as "status -1".
    out.status = -1;
    return out;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    out.status = -1;
    return out;
  }
  if (pid == 0) {
    ::close(fds[0]);
    child(fds[1]);
    // Leaves at once, without running exit handlers or flushing buffers copied from the parent.
    _exit(90);
  }
  ::close(fds[1]);
  char buffer[4096];
  bool sent = false;
  // Ends when the pipe has no writer left, which is why the parent closed its own write end first.
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.told.append(buffer, static_cast<size_t>(n));
    // Kills once only, then keeps reading so that bytes already in the pipe are not lost.
    if (killAfter > 0 && !sent && out.told.size() >= killAfter) {
      if (beforeKill) beforeKill();
      ::kill(pid, SIGKILL);
      sent = true;
    }
  }
  ::close(fds[0]);
  // Collects the child's status and retries when a signal interrupts the wait.
  while (::waitpid(pid, &out.status, 0) < 0 && errno == EINTR) {
  }
  return out;
}

namespace {

struct State {
  Moments::Kind kind = Moments::Kind::None;
  // Counters start at 0, so -1 matches no moment.
  int64_t at = -1;
  int64_t writes = 0;
  int64_t frames = 0;
  Moments::Seen atWrite = nullptr;
  void (*atFrame)() = nullptr;
};
State g_state;

void Write(int step) {
  State& s = g_state;
  if (s.atWrite) s.atWrite(step);
  // Compared before counting, so 0 dies at the first step. The callback above has run by then and
  // can still tell the parent.
  if (s.kind == Moments::Kind::Write && s.writes == s.at) Die();
  ++s.writes;
}

}  // namespace

void Moments::Install(Kind kind, int64_t at, Seen atWrite, void (*atFrame)()) {
  // Replaces the whole state, so both counters restart at 0.
  g_state = State{kind, at, 0, 0, atWrite, atFrame};
  CSSaveFile::stepHook = [](CSSaveFile::Step step) { Write(static_cast<int>(step)); };
  CSJournalStore::stepHook = [](CSJournalStore::Step step) { Write(10 + static_cast<int>(step)); };
  jsonfile::stepHook = [](jsonfile::Step step) { Write(20 + static_cast<int>(step)); };
  HeadlessGame::frameHook = [] {
    State& s = g_state;
    if (s.atFrame) s.atFrame();
    if (s.kind == Kind::Frame && s.frames == s.at) Die();
    ++s.frames;
  };
}

void Moments::Uninstall() {
  CSSaveFile::stepHook = nullptr;
  CSJournalStore::stepHook = nullptr;
  jsonfile::stepHook = nullptr;
  HeadlessGame::frameHook = nullptr;
  g_state = {};
}

int64_t Moments::writes() {
  return g_state.writes;
}

int64_t Moments::frames() {
  return g_state.frames;
}

}  // namespace slots::kill
