#pragma once
// What the benchmarks that time the game's own programs share: a child process whose
// standard output is read line by line as it comes, each line stamped with the
// wall time since the start, and the CPU time the child has used so far.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace slots::bench {

inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A fresh data folder (a first launch), removed when it goes.
class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "slots-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    _path = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

class Child {
 public:
  // `env` entries ("NAME=value") are added to this process's environment.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<std::string> vars = env;
    for (char** e = environ; *e; ++e) vars.emplace_back(*e);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    _start = Now();
    if (posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) _pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    _out = fdopen(out[0], "r");
  }
  ~Child() {
    if (_out) fclose(_out);
    if (_pid) waitpid(_pid, nullptr, 0);
  }
  bool started() const { return _pid > 0 && _out; }

  // The next line (without its end) and the seconds since the start at which it came;
  // false at the end of the output.
  bool Line(std::string& line, double& at) {
    line.clear();
    for (int c; (c = std::fgetc(_out)) != EOF;) {
      if (c == '\n') {
        at = Now() - _start;
        return true;
      }
      line.push_back(static_cast<char>(c));
    }
    at = Now() - _start;
    return !line.empty();
  }
  // Reads until a line that begins with `prefix`; its time, or a negative number.
  double Until(const std::string& prefix) {
    std::string line;
    double at = 0;
    while (Line(line, at))
      if (line.rfind(prefix, 0) == 0) return at;
    return -1;
  }
  // CPU seconds of every thread of the child so far (from /proc, to the nanosecond).
  double CpuSeconds() const {
    double total = 0;
    std::error_code ec;
    const std::string tasks = "/proc/" + std::to_string(_pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
      std::ifstream in(task.path() / "schedstat");
      double ns = 0;
      if (in >> ns) total += ns / 1e9;
    }
    return total;
  }
  // Waits for the end; the exit status, or -1.
  int Wait() {
    if (_out) fclose(_out);
    _out = nullptr;
    int status = 0;
    const pid_t pid = _pid;
    _pid = 0;
    if (pid <= 0 || wait4(pid, &status, 0, &_usage) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // After Wait: the child's page faults that needed no disk, which a program that keeps
  // handing memory back and asking for it again piles up.
  long minorFaults() const { return _usage.ru_minflt; }

 private:
  pid_t _pid = 0;
  FILE* _out = nullptr;
  rusage _usage{};
  double _start = 0;
};

// `--rounds N` among the arguments; make bench's --benchmark flags pass. 0, after a
// usage line, for anything else.
inline int RoundsOption(int argc, char** argv, const char* program, int rounds = 5) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg.rfind("--benchmark", 0) != 0) {
      std::fprintf(stderr, "usage: %s [--rounds N]\n", program);
      return 0;
    }
  }
  return rounds;
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace slots::bench
