#pragma once
// A load client of our own: many kept-alive HTTP/1.1 connections driven from
// one thread by epoll, each sending its next request as soon as the answer to
// the last is in. One thread, so that a thousand connections measure the
// server and not a thousand client threads.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct LoadResult {
  double perSecond = 0;
  double p50Ms = 0, p99Ms = 0;
  long answered = 0;
  long failed = 0;               // answered with a status other than 200, or the connection lost
  long unanswered = 0;           // still waiting at the end (counted in p50/p99 at that wait)
  std::map<int, long> refusals;  // the statuses other than 200, with their counts
  // "429x300 503x2": what the failures were.
  std::string Refusals() const {
    std::string out;
    for (const auto& [status, n] : refusals)
      out += (out.empty() ? "" : " ") + std::to_string(status) + "x" + std::to_string(n);
    return out;
  }
};

// `request(connection, n)`: the raw bytes of a connection's n-th request.
// Runs until every connection has made `each` requests (each > 0), or sends
// for `seconds` (each == 0) and then waits for the answers still due; either
// way no longer than `limitSeconds` in all.
inline LoadResult Load(int port, int connections,
                       const std::function<std::string(int, long)>& request, long each,
                       double seconds, double limitSeconds = 300) {
  using Clock = std::chrono::steady_clock;
  struct Conn {
    int fd = -1;
    std::string out, in;
    size_t sent = 0;
    long made = 0;
    bool waiting = false;
    Clock::time_point start;
  };
  std::vector<Conn> conns(connections);
  std::vector<double> ms;
  LoadResult r;
  const int ep = epoll_create1(0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

  auto open = [&](int i) {
    Conn& c = conns[i];
    c.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int one = 1;
    setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    connect(c.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    epoll_event e{};
    e.events = EPOLLOUT | EPOLLIN;
    e.data.u32 = static_cast<uint32_t>(i);
    epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &e);
  };
  auto next = [&](int i) {
    Conn& c = conns[i];
    c.out = request(i, c.made++);
    c.sent = 0;
    c.in.clear();
    c.waiting = true;
    c.start = Clock::now();
    epoll_event e{};
    e.events = EPOLLOUT | EPOLLIN;
    e.data.u32 = static_cast<uint32_t>(i);
    epoll_ctl(ep, EPOLL_CTL_MOD, c.fd, &e);
  };
  // A connection the server closed: made again, its unanswered request sent again.
  auto reopen = [&](int i) {
    Conn& c = conns[i];
    epoll_ctl(ep, EPOLL_CTL_DEL, c.fd, nullptr);
    close(c.fd);
    open(i);
    c.sent = 0;
    c.in.clear();
  };

  const auto begin = Clock::now();
  auto after = [&](double s) {
    return begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  };
  const auto sendUntil = after(each > 0 ? limitSeconds : seconds);
  const auto end = after(limitSeconds);
  auto lastAnswer = begin;
  long active = connections;
  for (int i = 0; i < connections; ++i) {
    open(i);
    next(i);
  }
  std::vector<epoll_event> events(1024);
  char buf[16384];
  while (active > 0 && Clock::now() < end) {
    const int n = epoll_wait(ep, events.data(), static_cast<int>(events.size()), 50);
    for (int k = 0; k < n; ++k) {
      const int i = static_cast<int>(events[k].data.u32);
      Conn& c = conns[i];
      if (!c.waiting) continue;
      if ((events[k].events & EPOLLOUT) && c.sent < c.out.size()) {
        const ssize_t w = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (w > 0) c.sent += static_cast<size_t>(w);
        if (c.sent == c.out.size()) {
          epoll_event e{};
          e.events = EPOLLIN;
          e.data.u32 = static_cast<uint32_t>(i);
          epoll_ctl(ep, EPOLL_CTL_MOD, c.fd, &e);
        }
        if (w < 0 && errno != EAGAIN) reopen(i);
        continue;
      }
      if (!(events[k].events & (EPOLLIN | EPOLLHUP | EPOLLERR))) continue;
      const ssize_t got = recv(c.fd, buf, sizeof buf, 0);
      if (got < 0 && errno == EAGAIN) continue;
      if (got <= 0) {
        if (c.in.empty()) {
          reopen(i);
        } else {
          ++r.failed;
          c.waiting = false;
          --active;
        }
        continue;
      }
      c.in.append(buf, static_cast<size_t>(got));
      const auto head = c.in.find("\r\n\r\n");
      if (head == std::string::npos) continue;
      size_t length = 0;
      for (size_t at = 0; at < head;) {
        const size_t eol = c.in.find("\r\n", at);
        std::string line = c.in.substr(at, eol - at);
        std::transform(line.begin(), line.end(), line.begin(), ::tolower);
        if (line.rfind("content-length:", 0) == 0)
          length = std::strtoul(line.c_str() + 15, nullptr, 10);
        at = eol + 2;
      }
      if (c.in.size() < head + 4 + length) continue;
      const int status = std::atoi(c.in.c_str() + 9);
      lastAnswer = Clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(lastAnswer - c.start).count());
      ++r.answered;
      if (status != 200) {
        ++r.failed;
        ++r.refusals[status];
      }
      const bool closing = c.in.substr(0, head).find("onnection: close") != std::string::npos;
      const bool more = each > 0 ? c.made < each : Clock::now() < sendUntil;
      if (!more) {
        c.waiting = false;
        --active;
        continue;
      }
      if (closing) reopen(i);
      next(i);
    }
  }
  const auto stop = Clock::now();
  for (Conn& c : conns) {
    if (c.waiting) {
      ++r.unanswered;
      ms.push_back(std::chrono::duration<double, std::milli>(stop - c.start).count());
    }
    if (c.fd >= 0) close(c.fd);
  }
  close(ep);
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    r.p50Ms = ms[ms.size() / 2];
    r.p99Ms = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  }
  r.perSecond =
      static_cast<double>(r.answered) / std::chrono::duration<double>(stop - begin).count();
  return r;
}

}  // namespace bench
