#include "accounts/HttpServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>

namespace accounts {

HttpServer::HttpServer(AccountService& service, ServerOptions options)
    : _service(service), _router(service), _options(std::move(options)) {
  if (!_options.certFile.empty())
    _server =
        std::make_unique<httplib::SSLServer>(_options.certFile.c_str(), _options.keyFile.c_str());
  else
    _server = std::make_unique<httplib::Server>();
  const int threads = std::max(1, _options.threads);
  _server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  _server->set_payload_max_length(Router::kMaxImage + 64 * 1024);
  _server->set_keep_alive_max_count(1000);
  _server->set_tcp_nodelay(true);  // small answers: no wait for the peer's delayed ack
  _server->set_read_timeout(10, 0);
  _server->set_socket_options([this](int sock) {
    httplib::default_socket_options(sock);
    _socket = sock;
  });
  _server->set_write_timeout(10, 0);

  // The browser asks before a page from another origin may call us, and shows it an
  // answer only when the origin is on the operator's list.
  _server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const std::string origin = req.get_header_value("Origin");
    const auto& allowed = _options.allowedOrigins;
    const bool listed =
        !origin.empty() && std::find(allowed.begin(), allowed.end(), origin) != allowed.end();
    if (listed) {
      res.set_header("Access-Control-Allow-Origin", origin);
      res.set_header("Vary", "Origin");
    }
    if (req.method != "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
    if (listed) {
      res.set_header("Access-Control-Allow-Methods", "GET, POST");
      res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
      res.set_header("Access-Control-Max-Age", "600");
    }
    res.status = listed ? 204 : 403;
    return httplib::Server::HandlerResponse::Handled;
  });

  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    const auto start = std::chrono::steady_clock::now();
    Request r;
    r.method = req.method;
    r.path = req.path;
    for (const auto& [k, v] : req.params) r.query.emplace(k, v);
    const std::string auth = req.get_header_value("Authorization");
    if (auth.rfind("Bearer ", 0) == 0) r.bearer = auth.substr(7);
    if (req.is_multipart_form_data()) {
      for (const auto& [name, f] : req.files)
        r.form[name] = Request::Part{f.filename, f.content_type, f.content};
    } else {
      r.body = req.body;
    }
    std::string forwarded;
    for (size_t i = 0, n = req.get_header_value_count("X-Forwarded-For"); i < n; ++i) {
      if (i) forwarded += ',';
      forwarded += req.get_header_value("X-Forwarded-For", i);
    }
    r.address = LimitKey(ClientAddress(req.remote_addr, forwarded, _options.trustedProxies));
    const Reply reply = _router.Handle(r);
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
    res.set_header("Cache-Control", "no-store");
    if (_options.log) {
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
      _options.log(req.method + " " + req.path + " " + std::to_string(reply.status) + " " +
                   std::to_string(us / 1000.0) + " ms");
    }
  };
  _server->Get(R"(/.*)", handle);
  _server->Post(R"(/.*)", handle);
}

HttpServer::~HttpServer() {
  Stop();
}

int HttpServer::Bind(std::string& error) {
  if (!_server->is_valid()) {
    error = "the certificate or key cannot be read";
    return -1;
  }
  _port = _options.port == 0
              ? _server->bind_to_any_port(_options.host.c_str())
              : (_server->bind_to_port(_options.host.c_str(), _options.port) ? _options.port : -1);
  if (_port < 0) {
    error = "cannot listen on " + _options.host + ":" + std::to_string(_options.port);
    return _port;
  }
  // The library listens with a queue of 5; a burst of clients would be reset.
  if (_socket >= 0) ::listen(_socket, SOMAXCONN);
  return _port;
}

void HttpServer::Run() {
  _server->listen_after_bind();
}

int HttpServer::Start(std::string& error) {
  if (Bind(error) < 0) return -1;
  _thread = std::thread([this] { Run(); });
  // Stop() before the loop starts would not reach it.
  while (!_server->is_running()) std::this_thread::yield();
  return _port;
}

void HttpServer::Stop() {
  if (_server) _server->stop();
  if (_thread.joinable()) _thread.join();
}

}  // namespace accounts
