#pragma once
// The account server: the router behind an HTTP (or, with a certificate and
// key, HTTPS) listener. Logs one line per request (method, path, status,
// time), never a body, query or header.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "accounts/AccountService.h"
#include "accounts/ClientAddress.h"
#include "accounts/Router.h"

namespace httplib {
class Server;
}

namespace accounts {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string certFile, keyFile;
  int threads = 256;  // one per kept-alive connection: the library serves a connection per thread
  // Pages served from these origins ("https://play.example.com") may call the
  // service from the browser; no other page may.
  std::vector<std::string> allowedOrigins;
  // The balancers in front (ClientAddress.h): only their X-Forwarded-For is believed.
  TrustedProxies trustedProxies;
  std::function<void(const std::string&)> log;  // none: quiet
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
  // Bind, then Run on a thread of its own; the port, or -1.
  int Start(std::string& error);
  void Stop();
  int port() const { return _port; }

 private:
  [[maybe_unused]] AccountService& _service;  // kept for the server's lifetime; the router uses it
  Router _router;
  ServerOptions _options;
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int _port = -1;
  int _socket = -1;
};

}  // namespace accounts
