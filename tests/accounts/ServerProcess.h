#pragma once
// For tests: a program started in the background, its output appended to a
// log, ended when this ends (and by the kernel when the test process dies).
// For slots-server, the port it chose from its "listening on PORT" line.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace accounts {

class ChildProcess {
 public:
  ChildProcess() = default;
  // `stdoutPipe`: keep the program's standard output for ReadLine.
  ChildProcess(const std::vector<std::string>& args, const std::string& log,
               bool stdoutPipe = false) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2] = {-1, -1};
    if (stdoutPipe && pipe(out) != 0) return;
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);
      if (err >= 0) dup2(err, 2);
      if (stdoutPipe) {
        dup2(out[1], 1);
        close(out[0]);
      } else if (err >= 0) {
        dup2(err, 1);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (err >= 0) close(err);
    if (stdoutPipe) {
      close(out[1]);
      _out = out[0];
    }
  }
  ChildProcess(ChildProcess&& o) noexcept : pid(o.pid), _out(o._out) {
    o.pid = -1;
    o._out = -1;
  }
  ChildProcess& operator=(ChildProcess&& o) noexcept {
    if (this != &o) {
      Kill(SIGKILL);
      pid = o.pid;
      _out = o._out;
      o.pid = -1;
      o._out = -1;
    }
    return *this;
  }
  ~ChildProcess() { Kill(SIGKILL); }

  // One line of the program's standard output (blocks); empty at its end.
  std::string ReadLine() {
    std::string line;
    char c;
    while (_out >= 0 && read(_out, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  bool Running() {
    int status = 0;
    return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
  }
  // Sends `signal` and waits for the end; the exit status, or -1.
  int Kill(int signal) {
    if (_out >= 0) close(_out);
    _out = -1;
    if (pid <= 0) return -1;
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid = -1;

 private:
  int _out = -1;
};

// slots-server on a free port of its own choosing; `port` is -1 when it did not start.
struct ServerProcess : ChildProcess {
  ServerProcess() = default;
  ServerProcess(std::vector<std::string> args, const std::string& log)
      : ChildProcess(WithBinary(std::move(args)), log, true) {
    const std::string line = ReadLine();
    if (line.rfind("listening on ", 0) == 0) port = std::stoi(line.substr(13));
  }
  int port = -1;

 private:
  static std::vector<std::string> WithBinary(std::vector<std::string> args) {
    args.insert(args.begin(), SLOTS_SERVER_BINARY);
    return args;
  }
};

}  // namespace accounts
