#pragma once
// For tests of the online services: a tiny HTTP server on 127.0.0.1 that the
// test itself starts.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace slots {

// A tiny HTTP server on 127.0.0.1 and an ephemeral port, answering every
// request with one scripted reply. It stops when destroyed, and by itself
// after ten seconds whatever happens, so no test can hang on it.
class LocalHttpServer {
 public:
  struct Reply {
    Reply(int status, std::string body, std::string headers = "", bool silent = false)
        : status(status), body(std::move(body)), headers(std::move(headers)), silent(silent) {}
    int status;
    std::string body;
    std::string headers;  // extra header lines, each ending in \r\n
    bool silent;          // read the request, then never answer
  };

  explicit LocalHttpServer(Reply reply) : _reply(std::move(reply)) {
    _listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(_listen, 8) != 0 ||
        getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      ADD_FAILURE() << "cannot open a local port";
      return;
    }
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { Run(); });
  }
  ~LocalHttpServer() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    close(_listen);
  }

  std::string url(const std::string& path = "/config.json") const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }
  int requests() const { return _requests; }
  // Blocks until `n` requests have arrived; false if the server stopped first.
  bool WaitForRequests(int n) {
    std::unique_lock lock(_mutex);
    _arrived.wait(lock, [&] { return _requests >= n || _ended; });
    return _requests >= n;
  }

 private:
  void Run() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<int> held;  // connections of a silent server, closed at the end
    while (!_stop && std::chrono::steady_clock::now() < end) {
      pollfd p{_listen, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int fd = accept(_listen, nullptr, nullptr);
      if (fd < 0) continue;
      ReadRequest(fd);
      {
        std::lock_guard lock(_mutex);
        ++_requests;
      }
      _arrived.notify_all();
      if (_reply.silent) {
        held.push_back(fd);
        continue;
      }
      std::string out = "HTTP/1.1 " + std::to_string(_reply.status) + " X\r\n" + _reply.headers +
                        "Content-Length: " + std::to_string(_reply.body.size()) +
                        "\r\nConnection: close\r\n\r\n" + _reply.body;
      for (size_t sent = 0; sent < out.size();) {
        const ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      close(fd);
    }
    for (int fd : held) close(fd);
    {
      std::lock_guard lock(_mutex);
      _ended = true;
    }
    _arrived.notify_all();
  }

  // Reads up to the blank line ending the headers; at most 16 KiB or 2 s.
  static void ReadRequest(int fd) {
    std::string got;
    char buf[1024];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (got.find("\r\n\r\n") == std::string::npos && got.size() < 16384 &&
           std::chrono::steady_clock::now() < end) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
  }

  Reply _reply;
  int _listen = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::atomic<int> _requests{0};
  bool _ended = false;  // under _mutex
  std::mutex _mutex;
  std::condition_variable _arrived;
  std::thread _thread;
};

// A port on which nothing listens: bound, then closed again.
inline std::string ClosedPortUrl() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

}  // namespace slots
