// slots-server --data DIR [--db URL|FILE] [--keys FILE] [--host H] [--port N]
//              [--cert F --key F] [--phone-auto-verify] [--allow-origin ORIGIN]...
// The account service and the social network's stand-in over HTTP, or HTTPS
// with a certificate and key. Its state is DIR/accounts.db, or the database
// --db (or $SLOTS_DB) names, which several servers may share when it is a
// postgresql:// URL; its keys are in DIR/keys or --keys, apart from the
// database; verification codes and mails are appended to DIR/outbox.txt.
#include <arpa/inet.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "accounts/HttpServer.h"
#include "accounts/OpenStore.h"
#include "accounts/RotatingLog.h"

namespace {

// 127.0.0.0/8, ::1 or localhost: nobody but this machine can connect.
bool Loopback(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  in_addr a{};
  return inet_pton(AF_INET, host.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

int Usage() {
  std::cerr
      << "usage: slots-server --data DIR [--db URL|FILE] [--keys FILE] [--db-connections N]\n"
         "                    [--host H] [--port N] [--cert FILE --key FILE] "
         "[--phone-auto-verify]\n"
         "                    [--access-log FILE] [--access-log-bytes N]\n"
         "                    [--threads N] [--allow-origin ORIGIN]... [--trusted-proxy NET]...\n"
         "       --db postgresql://USER@HOST:PORT/NAME shares one database among servers\n"
         "       (the password in ~/.pgpass or $PGPASSWORD, not in the URL); a path is an\n"
         "       SQLite file; the default is DIR/accounts.db. $SLOTS_DB sets it too.\n"
         "       --access-log FILE: one JSON line per request (default DIR/access.log),\n"
         "       rotated past --access-log-bytes N (default 16 MiB) into FILE.1 .. FILE.3.\n"
         "       --keys FILE: the keys that sign tokens (default DIR/keys, made on first\n"
         "       start, owner-only). Servers sharing a database share this file too.\n"
         "       --trusted-proxy names a balancer (127.0.0.1, 10.0.0.0/8, ::1): the limits\n"
         "       then key on the client its X-Forwarded-For names; from anyone else that\n"
         "       header is ignored. Repeat for more.\n"
         "       --allow-origin lets pages from ORIGIN (the browser build's address,\n"
         "       e.g. https://play.example.com) call the service; repeat for more.\n"
         "       --port 0 picks a free port; the port is printed as \"listening on "
         "PORT\".\n"
         "       --insecure-fast-hashing (tests only) lowers the password hash cost.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  std::string db;
  std::string keys;
  std::string accessLog;
  int64_t accessLogBytes = 16LL * 1024 * 1024;
  if (const char* env = std::getenv("SLOTS_DB"); env && *env) db = env;
  int dbConnections = 16;
  accounts::ServerOptions options;
  options.port = 8080;
  accounts::ServiceSettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--data" && (v = next())) {
      data = v;
    } else if (a == "--db" && (v = next())) {
      db = v;
    } else if (a == "--keys" && (v = next())) {
      keys = v;
    } else if (a == "--access-log" && (v = next())) {
      accessLog = v;
    } else if (a == "--access-log-bytes" && (v = next())) {
      char* end = nullptr;
      const long long n = std::strtoll(v, &end, 10);
      if (*end || n < 1024 || n > (1LL << 40)) return Usage();
      accessLogBytes = n;
    } else if (a == "--db-connections" && (v = next())) {
      char* end = nullptr;
      const long n = std::strtol(v, &end, 10);
      if (*end || n < 1 || n > 1000) return Usage();
      dbConnections = static_cast<int>(n);
    } else if (a == "--host" && (v = next())) {
      options.host = v;
    } else if (a == "--port" && (v = next())) {
      char* end = nullptr;
      const long port = std::strtol(v, &end, 10);
      if (*end || port < 0 || port > 65535) return Usage();
      options.port = static_cast<int>(port);
    } else if (a == "--threads" && (v = next())) {
      options.threads = std::max(1, std::atoi(v));
    } else if (a == "--cert" && (v = next())) {
      options.certFile = v;
    } else if (a == "--key" && (v = next())) {
      options.keyFile = v;
    } else if (a == "--trusted-proxy" && (v = next())) {
      std::string error;
      if (!options.trustedProxies.Add(v, error)) {
        std::cerr << "slots-server: --trusted-proxy: " << error << "\n";
        return 2;
      }
    } else if (a == "--allow-origin" && (v = next())) {
      options.allowedOrigins.push_back(v);
    } else if (a == "--phone-auto-verify") {
      settings.phoneAutoVerify = true;
    } else if (a == "--sign-ups-per-hour" && (v = next())) {
      char* end = nullptr;
      const long n = std::strtol(v, &end, 10);
      if (*end || n < 1 || n > 1000000) return Usage();
      settings.signUpPerAddress = {static_cast<int>(n), static_cast<int>(n), 60 * 60 * 1000};
    } else if (a == "--insecure-fast-hashing") {
      settings.cost = accounts::HashCost::TestOnly();
    } else {
      return Usage();
    }
  }
  if (data.empty() || options.certFile.empty() != options.keyFile.empty()) return Usage();
  if (settings.phoneAutoVerify) {
    // The code goes back to whoever asks for it: anyone who can connect could
    // sign in as any phone number.
    if (!Loopback(options.host)) {
      std::cerr << "slots-server: --phone-auto-verify hands every code to the asker; it is "
                   "allowed only with a loopback --host (127.0.0.1, ::1), not "
                << options.host << "\n";
      return 2;
    }
    std::cerr << "slots-server: WARNING: --phone-auto-verify is on: any local client can sign "
                 "in as any phone number. For tests only.\n";
  }
  // Owner-only, whatever it was: it holds the database and the outbox.
  ::mkdir(data.c_str(), 0700);
  if (::chmod(data.c_str(), 0700) != 0) {
    std::cerr << "slots-server: cannot make " << data << " owner-only\n";
    return 1;
  }

  {
    std::string error;
    settings.keys = accounts::KeyRing::Load(keys.empty() ? data + "/keys" : keys, error);
    if (!settings.keys) {
      std::cerr << "slots-server: " << error << "\n";
      return 1;
    }
  }

  // Three old files kept beside the current one: a flood fills 64 MiB at most.
  accounts::RotatingLog access(accessLog.empty() ? data + "/access.log" : accessLog, accessLogBytes,
                               3);
  {
    std::string error;
    if (!access.Open(error)) {
      std::cerr << "slots-server: " << error << "\n";
      return 1;
    }
  }
  options.accessLog = [&access](const std::string& line) { access.Write(line); };

  std::mutex logMutex;
  options.log = [&logMutex](const std::string& line) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::lock_guard lock(logMutex);
    std::cerr << stamp << " " << line << "\n";
  };
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGINT);
  sigaddset(&stopping, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);  // every thread from here inherits it
  try {
    const auto store = accounts::OpenStore(db.empty() ? data + "/accounts.db" : db, dbConnections);
    accounts::OutboxSender outbox(data + "/outbox.txt");
    accounts::SystemClock clock;
    accounts::AccountService service(*store, outbox, clock, settings);
    service.SetEvents(options.log);
    accounts::HttpServer server(service, options);
    std::string error;
    const int port = server.Bind(error);
    if (port < 0) {
      std::cerr << "slots-server: " << error << "\n";
      return 1;
    }
    // SIGTERM or SIGINT drains: no new connection, answers under way finish
    // within the drain time, then the rest are closed. The signals wait on a
    // thread of their own, where stopping may block.
    std::thread signals([&server, &stopping] {
      int sig = 0;
      sigwait(&stopping, &sig);
      if (sig != SIGUSR1) server.Stop();
    });
    // Expired sessions, codes and old limit rows go every 10 minutes.
    std::mutex cleanMutex;
    std::condition_variable cleanWake;
    bool ending = false;
    std::thread cleaner([&] {
      std::unique_lock lock(cleanMutex);
      while (!cleanWake.wait_for(lock, std::chrono::minutes(10), [&] { return ending; })) {
        try {
          service.RemoveExpired();
        } catch (const std::exception& e) {
          options.log(std::string("clean-up failed: ") + e.what());
        }
      }
    });
    std::cout << "listening on " << port << std::endl;
    server.Run();
    pthread_kill(signals.native_handle(), SIGUSR1);  // stopped otherwise: end the waiter
    signals.join();
    {
      std::lock_guard lock(cleanMutex);
      ending = true;
    }
    cleanWake.notify_all();
    cleaner.join();
  } catch (const std::exception& e) {
    std::cerr << "slots-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
