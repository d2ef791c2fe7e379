#pragma once
// For tests and benchmarks: a PostgreSQL server of its own, made by initdb in
// a temporary folder and reached only through a socket in that folder (no
// port to collide with anyone's). As root it runs as "nobody", since the
// server refuses to run as root. It stops when this ends, and with the
// process that started it.
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace accounts {

class TestPostgres {
 public:
  // `durable`: fsync as a deployment would (for benchmarks); tests go without.
  explicit TestPostgres(bool durable = false) {
    const std::string bin = BinDir();
    if (bin.empty()) {
      _error = "no PostgreSQL server programs (scripts/install-deps.sh installs them)";
      return;
    }
    char tmpl[] = "/tmp/slots-pg-XXXXXX";
    if (!mkdtemp(tmpl)) {
      _error = "no temporary folder";
      return;
    }
    _dir = tmpl;
    if (geteuid() == 0) {
      const passwd* pw = getpwnam("nobody");
      if (!pw) {
        _error = "running as root and there is no user nobody to run the server as";
        return;
      }
      _uid = pw->pw_uid;
      _gid = pw->pw_gid;
      if (chown(_dir.c_str(), _uid, _gid) != 0) {
        _error = "cannot hand the folder to nobody";
        return;
      }
    }
    const std::string log = _dir + "/server.log";
    const int rc = Wait(Spawn({bin + "/initdb", "-D", _dir + "/data", "-U", "slots", "--auth=trust",
                               "-E", "UTF8", "--locale=C", "--no-sync"},
                              log));
    if (rc != 0) {
      _error = "initdb failed: " + Tail(log);
      return;
    }
    std::vector<std::string> args = {
        bin + "/postgres",   "-D", _dir + "/data",       "-k", _dir, "-c",
        "listen_addresses=", "-c", "max_connections=300"};
    if (!durable) args.insert(args.end(), {"-c", "fsync=off", "-c", "synchronous_commit=off"});
    _pid = Spawn(args, log);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::string info = Conninfo("postgres");
    while (PQping(info.c_str()) != PQPING_OK) {
      int status = 0;
      if (_pid <= 0 || waitpid(_pid, &status, WNOHANG) == _pid) {
        _pid = -1;
        _error = "the server stopped: " + Tail(log);
        return;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        _error = "the server did not start in 30 s: " + Tail(log);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~TestPostgres() {
    if (_pid > 0) {
      kill(_pid, SIGINT);  // fast shutdown: its clients are ours and are done
      int status = 0;
      waitpid(_pid, &status, 0);
    }
    if (!_dir.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(_dir, ec);
    }
  }
  TestPostgres(const TestPostgres&) = delete;
  TestPostgres& operator=(const TestPostgres&) = delete;

  // The server's own files: its data folder and its log.
  const std::string& dir() const { return _dir; }
  // Empty when the server runs; else why not.
  const std::string& error() const { return _error; }

  // A fresh database; its URL for the store, and its name in `name`.
  std::string NewDatabase(std::string* name = nullptr) {
    const std::string db = "accounts" + std::to_string(++_databases);
    if (name) *name = db;
    return Exec("CREATE DATABASE " + db) ? Url(db) : std::string();
  }
  // Runs `sql` as the server's owner; false when it failed.
  bool Exec(const std::string& sql, const std::string& database = "postgres") const {
    PGconn* c = PQconnectdb(Conninfo(database).c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const auto st = PQresultStatus(r);
    PQclear(r);
    PQfinish(c);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
  }
  std::string Url(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + _dir + "&user=slots";
  }
  std::string Conninfo(const std::string& database) const {
    return "host=" + _dir + " user=slots dbname=" + database;
  }

 private:
  static std::string BinDir() {
    if (const char* env = std::getenv("SLOTS_PG_BIN"); env && *env) return env;
    std::string best;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
      const std::string bin = e.path().string() + "/bin";
      if (std::filesystem::exists(bin + "/postgres") &&
          (best.empty() || std::stoi(e.path().filename().string()) >
                               std::stoi(std::filesystem::path(best).parent_path().filename()))) {
        best = bin;
      }
    }
    return best;
  }

  // Runs `args` as the server's user, its output appended to `log`.
  pid_t Spawn(const std::vector<std::string>& args, const std::string& log) const {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      if (_uid != 0 && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(_gid) != 0 || setuid(_uid) != 0) _exit(126);
      }
      // After the change of user, which would clear it: the server ends with us.
      prctl(PR_SET_PDEATHSIG, SIGQUIT);
      if (getppid() != parent) _exit(1);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (out >= 0) close(out);
    return pid;
  }
  static int Wait(pid_t pid) {
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Tail(const std::string& log) {
    std::ifstream in(log);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
  }

  std::string _dir;
  std::string _error;
  pid_t _pid = -1;
  uid_t _uid = 0;
  gid_t _gid = 0;
  int _databases = 0;
};

}  // namespace accounts
