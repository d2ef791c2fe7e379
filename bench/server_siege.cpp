// The account server besieged, on loopback: an honest player's /health and
// GET /v1/accounts/me, each on a new connection, timed at rest, while 300
// slow clients trickle a byte a second, and while 1000 connections flood
// sign-in at the shipped hash cost. Prints p50/p99/max per phase.
//   bench_server_siege [seconds per phase, default 5]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "accounts/HttpServer.h"
#include "accounts/SqliteStore.h"

namespace accounts {
namespace {

using SteadyClock = std::chrono::steady_clock;

int Connect(int port, const std::string& from, bool nonBlocking) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in me{};
  me.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &me.sin_addr);
  bind(fd, reinterpret_cast<sockaddr*>(&me), sizeof me);
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (nonBlocking) fcntl(fd, F_SETFL, O_NONBLOCK);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
  return fd;
}

// Whether `got` holds one whole answer; its status in `status`.
bool Whole(const std::string& got, int& status) {
  const auto head = got.find("\r\n\r\n");
  if (head == std::string::npos) return false;
  const auto length = got.find("Content-Length: ");
  const size_t body = length == std::string::npos ? 0 : std::stoul(got.substr(length + 16));
  if (got.size() < head + 4 + body) return false;
  status = got.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(got.substr(9, 3)) : 0;
  return true;
}

// A blocking connection with a receive timeout of two seconds.
int Player(int port) {
  const int fd = Connect(port, "127.0.0.1", false);
  timeval tv{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  return fd;
}

// Sends `request` and reads one answer into `got`; its status, or 0.
int Exchange(int fd, const std::string& request, std::string& got) {
  int status = 0;
  if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) > 0) {
    char buf[4096];
    ssize_t n;
    while (!Whole(got, status) && (n = recv(fd, buf, sizeof buf, 0)) > 0)
      got.append(buf, static_cast<size_t>(n));
  }
  return status;
}

double MsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// One request on a new connection; ms, or -1.
double Ask(int port, const std::string& request) {
  const auto start = SteadyClock::now();
  const int fd = Player(port);
  std::string got;
  const int status = Exchange(fd, request, got);
  close(fd);
  return status == 200 ? MsSince(start) : -1;
}

struct Figures {
  std::vector<double> ms;
  int failed = 0;
};

// A player's game on one kept-alive connection.
class KeptAlive {
 public:
  explicit KeptAlive(int port) : _port(port) {}
  ~KeptAlive() {
    if (_fd >= 0) close(_fd);
  }
  double Ask(const std::string& request) {
    const auto start = SteadyClock::now();
    if (_fd < 0) _fd = Player(_port);
    std::string got;
    const int status = Exchange(_fd, request, got);
    if (status != 200 || got.find("Connection: close") != std::string::npos) {
      close(_fd);
      _fd = -1;
    }
    return status == 200 ? MsSince(start) : -1;
  }

 private:
  int _port;
  int _fd = -1;
};

// The honest players: /health and /me in turn, 50 a second each, for
// `seconds`: one on a new connection per request, one on a kept-alive one.
struct Probes {
  Figures fresh, kept;
};
Probes Probe(int port, const std::string& token, double seconds) {
  const std::string health = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string me =
      "GET /v1/accounts/me HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token + "\r\n\r\n";
  Probes p;
  KeptAlive player(port);
  const auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
  for (int i = 0; SteadyClock::now() < end; ++i) {
    const std::string& r = i % 2 ? me : health;
    for (auto [f, ms] : {std::pair{&p.fresh, Ask(port, r)}, std::pair{&p.kept, player.Ask(r)}}) {
      if (ms < 0)
        ++f->failed;
      else
        f->ms.push_back(ms);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return p;
}

void Print(const std::string& phase, Figures f, const std::string& extra = "") {
  std::sort(f.ms.begin(), f.ms.end());
  auto at = [&](double q) {
    return f.ms.empty() ? -1.0 : f.ms[std::min(f.ms.size() - 1, size_t(q * f.ms.size()))];
  };
  std::printf("%-42s %6zu %4d %8.2f %8.2f %8.2f  %s\n", phase.c_str(), f.ms.size(), f.failed,
              at(0.5), at(0.99), f.ms.empty() ? -1.0 : f.ms.back(), extra.c_str());
  std::fflush(stdout);
}

// 300 clients that each send a request's head a byte a second and never end
// it; a client the server closes connects again at once.
class SlowClients {
 public:
  SlowClients(int port, int count) : _port(port) {
    for (int i = 0; i < count; ++i) _fds.push_back(Open(i));
    _thread = std::thread([this] {
      const std::string head = "GET /health HTTP/1.1\r\nHost: x\r\nX-Slow: ";
      for (size_t tick = 0; !_stop; ++tick) {
        for (size_t i = 0; i < _fds.size(); ++i) {
          const char c = tick < head.size() ? head[tick] : 'a';
          char sink[512];
          if (recv(_fds[i], sink, sizeof sink, MSG_DONTWAIT) == 0 ||
              send(_fds[i], &c, 1, MSG_NOSIGNAL) < 0) {
            close(_fds[i]);
            _fds[i] = Open(static_cast<int>(i));
            ++reconnects;
          }
        }
        for (int s = 0; s < 10 && !_stop; ++s)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      for (int fd : _fds) close(fd);
    });
  }
  ~SlowClients() {
    _stop = true;
    _thread.join();
  }
  std::atomic<int> reconnects{0};

 private:
  int Open(int i) { return Connect(_port, "127.0.1." + std::to_string(1 + i % 250), false); }
  int _port;
  std::vector<int> _fds;
  std::atomic<bool> _stop{false};
  std::thread _thread;
};

// 1000 connections from 50 addresses, each signing in again as soon as it is
// answered (a wrong password, so every one is hashed).
class SignInFlood {
 public:
  SignInFlood(int port, int count) : _port(port) {
    const std::string body =
        nlohmann::json{{"email", "victim@example.com"}, {"password", "a-wrong-guess"}}.dump();
    _request =
        "POST /v1/accounts/signIn HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    _thread = std::thread([this, count] { Loop(count); });
  }
  ~SignInFlood() { Stop(); }
  void Stop() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
  }
  std::string Summary() {
    std::string s = "flood answers:";
    for (const auto& [status, n] : _answers) {
      char part[32];
      std::snprintf(part, sizeof part, " %dx%d", status, n);
      s += part;
    }
    return s;
  }

 private:
  struct Conn {
    int fd = -1;
    std::string got;
    int address = 0;
    bool sent = false;
  };
  void Start(Conn& c) {
    if (c.fd >= 0) close(c.fd);
    c.fd = Connect(_port, "127.0.2." + std::to_string(1 + c.address), true);
    c.got.clear();
    c.sent = false;
  }
  void Loop(int count) {
    std::vector<Conn> conns(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      conns[static_cast<size_t>(i)].address = i % 50;
      Start(conns[static_cast<size_t>(i)]);
    }
    std::vector<pollfd> polls(conns.size());
    while (!_stop) {
      for (size_t i = 0; i < conns.size(); ++i)
        polls[i] = {conns[i].fd, static_cast<short>(conns[i].sent ? POLLIN : POLLOUT), 0};
      poll(polls.data(), polls.size(), 50);
      for (size_t i = 0; i < conns.size(); ++i) {
        Conn& c = conns[i];
        if ((polls[i].revents & POLLOUT) && !c.sent)
          c.sent = send(c.fd, _request.data(), _request.size(), MSG_NOSIGNAL) > 0;
        if (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) {
          char buf[4096];
          const ssize_t n = recv(c.fd, buf, sizeof buf, 0);
          if (n > 0) c.got.append(buf, static_cast<size_t>(n));
          int status = 0;
          if (n > 0 && Whole(c.got, status)) {
            ++_answers[status];
            Start(c);
          } else if (n == 0 || (n < 0 && errno != EAGAIN)) {
            ++_answers[0];
            Start(c);
          }
        }
      }
    }
    for (auto& c : conns) close(c.fd);
  }
  int _port;
  std::string _request;
  std::map<int, int> _answers;
  std::atomic<bool> _stop{false};
  std::thread _thread;
};

int Main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  rlimit files{8192, 8192};
  setrlimit(RLIMIT_NOFILE, &files);
  char tmpl[] = "/tmp/slots-bench-siege-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  {
    SqliteStore store(dir + "/accounts.db");
    OutboxSender outbox(dir + "/outbox.txt");
    SystemClock clock;
    ServiceSettings settings;                               // the shipped hash cost
    settings.signInPerAddress = {1000000, 1000000, 60000};  // the flood is hashed, not limited
    settings.signInPerAccount = {1000000, 1000000, 60000};
    AccountService service(store, outbox, clock, settings);
    ServerOptions options;
    HttpServer server(service, options);
    std::string error;
    const int port = server.Start(error);
    if (port < 0) {
      std::fprintf(stderr, "bench_server_siege: %s\n", error.c_str());
      return 1;
    }
    const auto up = service.SignUp("player@example.com", "player-secret-1", "127.0.0.1");
    service.SignUp("victim@example.com", "victim-secret-1", "127.0.0.1");
    const std::string token = up.ok() ? up.value().idToken : "";

    std::printf("%-42s %6s %4s %8s %8s %8s\n", "honest /health and /me", "n", "fail", "p50 ms",
                "p99 ms", "max ms");
    auto both = [](const std::string& phase, const Probes& p, const std::string& extra) {
      Print(phase + ", new connections", p.fresh, extra);
      Print(phase + ", kept alive", p.kept);
    };
    both("at rest", Probe(port, token, seconds), "");
    {
      SlowClients slow(port, 300);
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const Probes p = Probe(port, token, seconds);
      both("300 slow clients", p,
           "slow ones cut at the deadline: " + std::to_string(slow.reconnects.load()));
    }
    {
      auto flood = std::make_unique<SignInFlood>(port, 1000);
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const Probes p = Probe(port, token, seconds);
      flood->Stop();
      both("1000-conn. sign-in flood", p, flood->Summary());
    }
    server.Stop();
  }
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace
}  // namespace accounts

int main(int argc, char** argv) {
  return accounts::Main(argc, argv);
}
