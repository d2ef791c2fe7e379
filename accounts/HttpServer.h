#pragma once
// The account server: the router behind an event-driven HTTP (or, with a
// certificate and key, HTTPS) listener. A few threads wait on every socket at
// once, so a slow or idle client holds only its buffer; each request must
// arrive whole within an absolute time, and its size is judged from its head
// before the body is read. The router runs on worker threads of two lanes:
// requests that hash a password wait in a bounded queue of their own, so a
// flood of sign-ins cannot delay anyone else's answer.
// Logs one line per request (method, path, status, time), never a body,
// query or header; and, if asked, one JSON line per request for the access
// log.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "accounts/AccountService.h"
#include "accounts/ClientAddress.h"
#include "accounts/Router.h"

namespace accounts {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string certFile, keyFile;
  int threads = 4;          // socket threads
  int workers = 8;          // routes that do not hash a password
  int hashWorkers = 4;      // routes that do; each hash holds its memory cost
  int hashQueue = 64;       // waiting beyond this: 503 at once
  int hashWaitMs = 2000;    // waited longer than this: 503, the work dropped
  int busyAnswerMs = 1000;  // a full queue's 503 is sent after this
  int requestMs = 10000;    // from the end of one answer to the next request whole
  int writeMs = 10000;      // for an answer to leave
  int maxConnections = 4096;
  int maxPerAddress = 64;  // connections from one peer address
  int maxHeaderBytes = 8192;
  int maxHeaders = 64;
  int drainMs = 5000;  // Stop(): how long answers under way may finish
  // Pages served from these origins ("https://play.example.com") may call the
  // service from the browser; no other page may.
  std::vector<std::string> allowedOrigins;
  // The balancers in front (ClientAddress.h): only their X-Forwarded-For is believed.
  TrustedProxies trustedProxies;
  std::function<void(const std::string&)> log;  // none: quiet
  // One JSON line per request answered or refused: time, method, route (a
  // route of Routes.h, or "-"), status, ms, peer and, behind a trusted
  // proxy, client. Never a body, query, header, token or address of mail.
  std::function<void(const std::string&)> accessLog;
};

class HttpServer {
 public:
  HttpServer(AccountService& service, ServerOptions options);
  ~HttpServer();  // stops
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds; the port bound, or -1 with `error` set.
  int Bind(std::string& error);
  // Serves until Stop(); call after Bind.
  void Run();
  // Bind, then Run on threads of its own; the port, or -1.
  int Start(std::string& error);
  // Takes no new connection, lets answers under way finish for up to
  // drainMs, then closes the rest. Safe from any thread, and more than once.
  void Stop();
  int port() const { return _port; }
  // Requests queued for a hashing worker now.
  int HashesWaiting() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> _impl;
  std::thread _thread;
  int _port = -1;
};

}  // namespace accounts
