#pragma once
// For tests and benchmarks: HAProxy on a loopback port in front of servers on
// loopback, configured as the README's deployment, with short health-check
// intervals. Ended when this ends.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "accounts/ServerProcess.h"

namespace accounts {

class TestBalancer {
 public:
  static constexpr const char* kHaproxy = "/usr/sbin/haproxy";

  // `dir` holds its configuration and log; `checks`: how often the servers'
  // health is asked and how many answers take one out and back in.
  TestBalancer(const std::string& dir, const std::vector<int>& serverPorts,
               std::string checks = "inter 300ms fall 1 rise 2")
      : _dir(dir), _checks(std::move(checks)) {
    if (access(kHaproxy, X_OK) != 0) {
      _error = "no HAProxy (scripts/install-deps.sh installs it)";
      return;
    }
    // The port is found free, then handed over: another program may take it
    // in between, so a start that cannot bind is tried again on another.
    for (int attempt = 0; attempt < 5 && process.pid < 0; ++attempt) {
      port = FreePort();
      WriteConfig(serverPorts);
      ChildProcess p({kHaproxy, "-db", "-f", dir + "/haproxy.cfg"}, dir + "/haproxy.log");
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < deadline && p.Running() && !Healthy())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (p.Running() && Healthy()) process = std::move(p);
    }
    if (process.pid < 0) {
      std::ifstream in(dir + "/haproxy.log");
      _error = "HAProxy did not start: " + std::string(std::istreambuf_iterator<char>(in), {});
    }
  }

  // Empty when it runs; else why not.
  const std::string& error() const { return _error; }

  int port = -1;
  ChildProcess process;

 private:
  static int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int found = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
      found = ntohs(a.sin_port);
    close(s);
    return found;
  }
  bool Healthy() const {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(1, 0);
    auto r = c.Get("/health");
    return r && r->status == 200;
  }
  void WriteConfig(const std::vector<int>& serverPorts) const {
    std::ofstream cfg(_dir + "/haproxy.cfg");
    cfg << "global\n  maxconn 8192\n"
           "defaults\n  mode http\n  timeout connect 2s\n  timeout client 60s\n"
           "  timeout server 60s\n  timeout queue 60s\n  retries 3\n  option redispatch 1\n"
           "frontend accounts\n  bind 127.0.0.1:"
        << port
        << "\n  option forwardfor\n  default_backend servers\n"
           "backend servers\n  balance roundrobin\n  option httpchk GET /health\n"
           "  http-check expect status 200\n  default-server maxconn 200 check "
        << _checks << "\n";
    for (size_t i = 0; i < serverPorts.size(); ++i)
      cfg << "  server s" << i << " 127.0.0.1:" << serverPorts[i] << "\n";
  }

  std::string _dir;
  std::string _checks;
  std::string _error;
};

}  // namespace accounts
