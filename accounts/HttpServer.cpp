#include "accounts/HttpServer.h"

// Before Boost: its coroutine header uses std::exchange without including it.
#include <utility>
//
#include <openssl/ssl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>

#include "accounts/Routes.h"

namespace accounts {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// Forward-secret AEAD suites only for TLS 1.2; TLS 1.3's are all of that kind.
constexpr const char* kTls12Ciphers =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

// Worker threads over a bounded queue.
class Lane {
 public:
  // `nice` above 0: the lane's threads yield the processor to the others'.
  Lane(int threads, size_t maxQueue, int nice = 0) : _max(maxQueue) {
    for (int i = 0; i < std::max(1, threads); ++i)
      _threads.emplace_back([this, nice] {
        if (nice > 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
        for (;;) {
          std::function<void()> job;
          {
            std::unique_lock lock(_mutex);
            _cv.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
          }
          job();
        }
      });
  }
  ~Lane() { Stop(); }
  // False when the queue is full or the lane stopped.
  bool Push(std::function<void()> job) {
    std::lock_guard lock(_mutex);
    if (_stopping || _jobs.size() >= _max) return false;
    _jobs.push_back(std::move(job));
    _cv.notify_one();
    return true;
  }
  size_t Waiting() {
    std::lock_guard lock(_mutex);
    return _jobs.size();
  }
  // Drops what waits; the jobs running finish.
  void Stop() {
    std::deque<std::function<void()>> dropped;
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
      dropped.swap(_jobs);
    }
    _cv.notify_all();
    for (auto& t : _threads)
      if (t.joinable()) t.join();
  }

 private:
  size_t _max;
  std::mutex _mutex;
  std::condition_variable _cv;
  std::deque<std::function<void()>> _jobs;
  std::vector<std::thread> _threads;
  bool _stopping = false;
};

int FromHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && FromHex(s[i + 1]) >= 0 &&
               FromHex(s[i + 2]) >= 0) {
      out += static_cast<char>(FromHex(s[i + 1]) * 16 + FromHex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

void ParseQuery(std::string_view q, std::map<std::string, std::string>& out) {
  while (!q.empty()) {
    const auto amp = q.find('&');
    const std::string_view pair = q.substr(0, amp);
    const auto eq = pair.find('=');
    if (!pair.empty())
      out.emplace(Unescape(pair.substr(0, eq)),
                  eq == std::string_view::npos ? std::string() : Unescape(pair.substr(eq + 1)));
    if (amp == std::string_view::npos) break;
    q.remove_prefix(amp + 1);
  }
}

// A parameter of a header value: `name="x"` or `name=x` after a ';'.
std::string Parameter(std::string_view header, std::string_view name) {
  size_t at = 0;
  while ((at = header.find(';', at)) != std::string_view::npos) {
    ++at;
    while (at < header.size() && header[at] == ' ') ++at;
    if (header.substr(at, name.size()) != name || at + name.size() >= header.size() ||
        header[at + name.size()] != '=')
      continue;
    std::string_view v = header.substr(at + name.size() + 1);
    if (!v.empty() && v[0] == '"') {
      v.remove_prefix(1);
      return std::string(v.substr(0, v.find('"')));
    }
    return std::string(v.substr(0, v.find(';')));
  }
  return {};
}

// multipart/form-data into `form`; false when it is not well formed.
bool ParseMultipart(const std::string& body, const std::string& boundary,
                    std::map<std::string, Request::Part>& form) {
  if (boundary.empty() || boundary.size() > 200) return false;
  const std::string delimiter = "--" + boundary;
  size_t at = body.find(delimiter);
  if (at == std::string::npos) return false;
  for (;;) {
    at += delimiter.size();
    if (body.compare(at, 2, "--") == 0) return true;
    if (body.compare(at, 2, "\r\n") != 0) return false;
    at += 2;
    const size_t headEnd = body.find("\r\n\r\n", at);
    if (headEnd == std::string::npos) return false;
    const std::string_view head(body.data() + at, headEnd - at);
    const size_t next = body.find("\r\n" + delimiter, headEnd + 4);
    if (next == std::string::npos) return false;
    std::string name, filename, type;
    size_t line = 0;
    while (line < head.size()) {
      size_t end = head.find("\r\n", line);
      if (end == std::string_view::npos) end = head.size();
      const std::string_view h = head.substr(line, end - line);
      const auto colon = h.find(':');
      if (colon != std::string_view::npos) {
        std::string key(h.substr(0, colon));
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string_view value = h.substr(colon + 1);
        while (!value.empty() && value[0] == ' ') value.remove_prefix(1);
        if (key == "content-disposition") {
          name = Parameter(value, "name");
          filename = Parameter(value, "filename");
        } else if (key == "content-type") {
          type = std::string(value);
        }
      }
      line = end + 2;
    }
    if (!name.empty())
      form[name] = Request::Part{filename, type, body.substr(headEnd + 4, next - headEnd - 4)};
    at = next + 2;
  }
}

// What the access log may name: a route of ours, never a path as sent (it
// could carry anything), and a method of HTTP's.
std::string LoggedRoute(std::string_view path) {
  for (const Route& r : routes::kAll)
    if (r.path == path) return std::string(path);
  return "-";
}

std::string LoggedMethod(std::string_view method) {
  for (const char* m : {"GET", "POST", "OPTIONS", "HEAD", "PUT", "DELETE", "PATCH"})
    if (method == m) return m;
  return "-";
}

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return stamp;
}

}  // namespace

// --- the server's shared state

struct HttpServer::Impl {
  Impl(AccountService& service, ServerOptions o)
      : options(std::move(o)),
        router(service),
        fast(options.workers, 4096),
        // Hashing is what a flood asks for: under load the socket threads and
        // the other lane come first.
        hashing(options.hashWorkers, static_cast<size_t>(std::max(1, options.hashQueue)), 10) {}

  ServerOptions options;
  Router router;

  // Connections, by peer; declared before the context so that connections
  // the context still holds at its end find it alive.
  std::mutex registryMutex;
  std::condition_variable registryChanged;
  std::map<std::string, int> perAddress;
  int connections = 0;
  int accepting = 0;  // accepts whose handler has not run: each may hold a socket
  std::set<std::function<void()>*> closers;  // each open connection's "close when idle"

  net::io_context ioc;
  std::optional<ssl::context> tls;
  bool tlsValid = true;
  // Its own strand: the accepts that wait on every thread and the close from
  // Stop() must never touch it at once.
  tcp::acceptor acceptor{net::make_strand(ioc)};
  std::atomic<bool> draining{false};
  std::mutex stopMutex;
  bool stopped = false;
  std::atomic<bool> ran{false};  // Run has started the loop

  Lane fast;
  Lane hashing;

  bool Admit(const std::string& peer) {
    std::lock_guard lock(registryMutex);
    if (connections >= options.maxConnections) return false;
    int& n = perAddress[peer];
    // A balancer brings everyone's connections: only the total bounds it.
    if (n >= options.maxPerAddress && !options.trustedProxies.Contains(peer)) return false;
    ++n;
    ++connections;
    return true;
  }
  void Leave(const std::string& peer) {
    std::lock_guard lock(registryMutex);
    if (--perAddress[peer] <= 0) perAddress.erase(peer);
    --connections;
    registryChanged.notify_all();
  }

  void Log(const std::string& line) const {
    if (options.log) options.log(line);
  }

  void Accept();
};

namespace {

using Impl = HttpServer::Impl;

// One client's connection: reads a request whole under one deadline, hands it
// to a lane, writes the answer, and waits for the next on a kept-alive one.
template <class Stream>
class Connection : public std::enable_shared_from_this<Connection<Stream>> {
 public:
  Connection(Impl& server, Stream stream, std::string peer)
      : _server(server), _stream(std::move(stream)), _peer(std::move(peer)) {}
  // The socket closes itself; only the count is kept here (this may run while
  // the context is torn down, when no socket operation may be started).
  ~Connection() {
    if (!std::exchange(_left, true)) Leave();
  }

  // From the accept, which is not on this connection's strand: everything
  // the connection does, from its first step, happens there.
  void Start() {
    net::post(_stream.get_executor(), [self = this->shared_from_this()] { self->Begin(); });
  }

 private:
  void Begin() {
    auto self = this->shared_from_this();
    _closer = [weak = std::weak_ptr<Connection>(self)] {
      if (auto c = weak.lock()) net::post(c->_stream.get_executor(), [c] { c->CloseIfIdle(); });
    };
    {
      std::lock_guard lock(_server.registryMutex);
      _server.closers.insert(&_closer);
    }
    Lowest().expires_after(std::chrono::milliseconds(_server.options.requestMs));
    if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
      ReadHead();
    } else {
      _stream.async_handshake(ssl::stream_base::server, [self](beast::error_code ec) {
        if (ec) return self->Close();
        self->ReadHead();
      });
    }
  }

  beast::tcp_stream& Lowest() { return beast::get_lowest_layer(_stream); }

  void CloseIfIdle() {
    if (!_busy) Close();
  }

  // The connection leaves the count when its socket closes, not when the last
  // handler holding it lets go: a drain waits for sockets only.
  void Close() {
    // Once only: the last holder may let go while the context itself is being
    // torn down, when the socket must be left to its own destructor.
    if (std::exchange(_left, true)) return;
    beast::error_code ec;
    Lowest().socket().shutdown(tcp::socket::shutdown_both, ec);
    Lowest().close();
    Leave();
  }

  void Leave() {
    {
      std::lock_guard lock(_server.registryMutex);
      _server.closers.erase(&_closer);
    }
    _server.Leave(_peer);
  }

  // The deadline runs from the end of the last answer: the whole next request,
  // head and body, must be in before it, however its bytes trickle.
  void ReadHead() {
    if (_server.draining) return Close();
    _busy = false;
    _method = _route = "-";
    _client.clear();
    _start = Clock::now();
    _parser.emplace();
    _parser->header_limit(static_cast<std::uint32_t>(_server.options.maxHeaderBytes));
    _parser->body_limit(Router::kMaxImage + 64 * 1024);
    Lowest().expires_after(std::chrono::milliseconds(_server.options.requestMs));
    http::async_read_header(
        _stream, _buffer, *_parser,
        [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnHead(ec); });
  }

  void OnHead(beast::error_code ec) {
    // A declared length past the largest any route takes is caught here.
    if (ec == http::error::body_limit)
      return Refuse(413, "RequestTooLarge", "The request body is too large.");
    if (ec == http::error::header_limit)
      return Refuse(431, "HeadersTooLarge", "The request's headers are too large.");
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == net::error::operation_aborted || ec == net::error::eof ||
        ec == net::error::connection_reset)
      return Close();
    if (ec) return Refuse(400, "BadRequest", "The request is not well formed.");
    _busy = true;
    const auto& head = _parser->get();
    _start = Clock::now();
    _method =
        LoggedMethod(std::string_view(head.method_string().data(), head.method_string().size()));
    {
      const std::string_view t(head.target().data(), head.target().size());
      _route = LoggedRoute(t.substr(0, t.find('?')));
    }
    if (std::distance(head.begin(), head.end()) > _server.options.maxHeaders)
      return Refuse(431, "HeadersTooLarge", "The request has too many headers.");
    // A compressed body could inflate past any limit; none is accepted.
    const auto encoding = head[http::field::content_encoding];
    if (!encoding.empty() && !beast::iequals(encoding, "identity"))
      return Refuse(415, "UnsupportedEncoding", "Compressed request bodies are not accepted.");
    const std::string_view target(head.target().data(), head.target().size());
    const size_t limit = Router::BodyLimit(target.substr(0, target.find('?')));
    const auto declared = _parser->content_length();
    if (declared && *declared > limit)
      return Refuse(413, "RequestTooLarge", "The request body is too large.");
    _parser->body_limit(limit);  // a chunked body stops here as it streams in
    if (_parser->is_done()) return Dispatch();
    http::async_read(
        _stream, _buffer, *_parser,
        [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnBody(ec); });
  }

  void OnBody(beast::error_code ec) {
    if (ec == http::error::body_limit)
      return Refuse(413, "RequestTooLarge", "The request body is too large.");
    if (ec) return Close();
    Dispatch();
  }

  void Dispatch() {
    Lowest().expires_never();
    auto head = _parser->release();
    _keepAlive = head.keep_alive();
    auto r = std::make_shared<Request>();
    r->method = std::string(head.method_string());
    const std::string_view target(head.target().data(), head.target().size());
    const auto q = target.find('?');
    r->path = std::string(target.substr(0, q));
    if (q != std::string_view::npos) ParseQuery(target.substr(q + 1), r->query);
    const auto auth = head[http::field::authorization];
    if (auth.size() > 7 && auth.substr(0, 7) == "Bearer ") r->bearer = std::string(auth.substr(7));
    const std::string type(head[http::field::content_type]);
    if (type.rfind("multipart/form-data", 0) == 0) {
      if (!ParseMultipart(head.body(), Parameter(type, "boundary"), r->form))
        return Refuse(400, "InvalidArgument", "The form is not well formed.");
    } else {
      r->body = std::move(head.body());
    }
    std::string forwarded;
    const auto [from, to] = head.equal_range("X-Forwarded-For");
    for (auto f = from; f != to; ++f) {
      if (!forwarded.empty()) forwarded += ',';
      forwarded.append(f->value().data(), f->value().size());
    }
    const std::string client = ClientAddress(_peer, forwarded, _server.options.trustedProxies);
    _client = client == _peer ? std::string() : client;
    r->address = LimitKey(client);
    _origin = std::string(head[http::field::origin]);
    if (r->method == "OPTIONS") return Preflight();
    if (r->method != "GET" && r->method != "POST")
      return Write(Reply{405, R"({"error":{"code":"NotFound","message":"No such operation."}})"},
                   r->method, r->path, Clock::now());

    const auto start = Clock::now();
    const bool hashes = Router::Hashes(r->path);
    auto self = this->shared_from_this();
    const int fd = Lowest().socket().native_handle();
    auto job = [self, r, start, hashes, fd] {
      Impl& s = self->_server;
      if (hashes) {
        if (Clock::now() - start > std::chrono::milliseconds(s.options.hashWaitMs))
          return self->Answer(Busy(), r, start);
        // The client has gone: nobody waits for this hash.
        char c;
        if (::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0) {
          s.Log(r->method + " " + r->path + " dropped: the client left");
          return net::post(self->_stream.get_executor(), [self] { self->Close(); });
        }
      }
      self->Answer(s.router.Handle(*r), r, start);
    };
    if ((hashes ? _server.hashing : _server.fast).Push(job)) return;
    // Refused at once, a flood would ask again at once and spend the socket
    // threads on refusals; told after a while, each of its connections costs
    // a request a second at most.
    _timer.expires_after(std::chrono::milliseconds(_server.options.busyAnswerMs));
    _timer.async_wait([self, method = r->method, path = r->path, start](beast::error_code) {
      self->Write(Busy(), method, path, start);
    });
  }

  static Reply Busy() {
    return Reply{
        503,
        R"({"error":{"code":"Unavailable","message":"The server is busy. Try again shortly."}})"};
  }

  // From a worker: the answer goes back to the connection's own strand.
  void Answer(Reply reply, const std::shared_ptr<Request>& r, Clock::time_point start) {
    net::post(_stream.get_executor(), [self = this->shared_from_this(), reply = std::move(reply),
                                       method = r->method, path = r->path, start]() mutable {
      self->Write(std::move(reply), method, path, start);
    });
  }

  void Preflight() {
    const bool listed = Listed();
    auto res = std::make_shared<http::response<http::string_body>>(
        listed ? http::status::no_content : http::status::forbidden, 11);
    if (listed) {
      res->set(http::field::access_control_allow_methods, "GET, POST");
      res->set(http::field::access_control_allow_headers, "Authorization, Content-Type");
      res->set(http::field::access_control_max_age, "600");
    }
    Access(res->result_int(), _start);
    Send(res, _keepAlive);
  }

  bool Listed() const {
    const auto& allowed = _server.options.allowedOrigins;
    return !_origin.empty() && std::find(allowed.begin(), allowed.end(), _origin) != allowed.end();
  }

  // An answer before the body was read: the connection cannot be reused.
  void Refuse(int status, const std::string& code, const std::string& message) {
    _busy = true;
    _origin.clear();
    _server.Log("refused " + std::to_string(status) + ": " + message);
    auto res =
        std::make_shared<http::response<http::string_body>>(static_cast<http::status>(status), 11);
    res->set(http::field::content_type, "application/json");
    res->body() = R"({"error":{"code":")" + code + R"(","message":")" + message + "\"}}";
    Access(status, _start);
    Send(res, false);
  }

  void Write(Reply reply, const std::string& method, const std::string& path,
             Clock::time_point start) {
    auto res = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(reply.status), 11);
    res->set(http::field::content_type, reply.contentType);
    if (reply.status == 503) res->set(http::field::retry_after, "2");
    res->body() = std::move(reply.body);
    _server.Log(
        method + " " + path + " " + std::to_string(reply.status) + " " +
        std::to_string(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count() /
            1000.0) +
        " ms");
    Access(reply.status, start);
    Send(res, _keepAlive);
  }

  void Access(int status, Clock::time_point start) {
    if (!_server.options.accessLog) return;
    nlohmann::ordered_json line = {
        {"time", UtcNow()},
        {"method", _method},
        {"route", _route},
        {"status", status},
        {"ms",
         std::round(std::chrono::duration<double, std::milli>(Clock::now() - start).count() * 100) /
             100},
        {"peer", _peer}};
    if (!_client.empty()) line["client"] = _client;
    _server.options.accessLog(line.dump());
  }

  void Send(const std::shared_ptr<http::response<http::string_body>>& res, bool keepAlive) {
    if (Listed()) {
      res->set(http::field::access_control_allow_origin, _origin);
      res->set(http::field::vary, "Origin");
    }
    res->set(http::field::cache_control, "no-store");
    res->set("X-Content-Type-Options", "nosniff");
    if (_server.tls) res->set(http::field::strict_transport_security, "max-age=31536000");
    res->keep_alive(keepAlive && !_server.draining);
    res->prepare_payload();
    Lowest().expires_after(std::chrono::milliseconds(_server.options.writeMs));
    http::async_write(_stream, *res,
                      [self = this->shared_from_this(), res](beast::error_code ec, size_t) {
                        if (ec || !res->keep_alive()) return self->Close();
                        self->ReadHead();
                      });
  }

  Impl& _server;
  Stream _stream;
  std::string _peer;
  beast::flat_buffer _buffer;
  std::optional<http::request_parser<http::string_body>> _parser;
  net::steady_timer _timer{_stream.get_executor()};
  std::function<void()> _closer;
  std::string _origin;
  // For the access log: what the request's head said, once read.
  std::string _method = "-", _route = "-", _client;
  Clock::time_point _start = Clock::now();
  bool _keepAlive = false;
  bool _busy = false;  // a request read and not yet answered
  bool _left = false;  // counted out of the server's connections
};

// Refused at the door: a short answer if the socket takes it at once, then,
// for half a second at most, what the client still sends is read and thrown
// away, so that closing does not reset the connection before the client
// reads the answer. The lingering ones are few: past a cap they close at once.
class Turned : public std::enable_shared_from_this<Turned> {
 public:
  static void Away(tcp::socket socket) {
    static constexpr char kFull[] =
        "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 2\r\nContent-Length: 0\r\n"
        "Connection: close\r\n\r\n";
    [[maybe_unused]] const auto sent =
        ::send(socket.native_handle(), kFull, sizeof kFull - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    beast::error_code ec;
    socket.shutdown(tcp::socket::shutdown_send, ec);
    if (lingering >= 1024) {
      socket.close(ec);
      return;
    }
    auto t = std::make_shared<Turned>(std::move(socket));
    t->_timer.expires_after(std::chrono::milliseconds(500));
    t->_timer.async_wait([t](beast::error_code) {
      beast::error_code ec;
      t->_socket.close(ec);
    });
    t->Drain();
  }
  explicit Turned(tcp::socket socket) : _socket(std::move(socket)), _timer(_socket.get_executor()) {
    ++lingering;
  }
  ~Turned() { --lingering; }

 private:
  void Drain() {
    _socket.async_read_some(net::buffer(_sink),
                            [self = shared_from_this()](beast::error_code ec, size_t) {
                              if (!ec) return self->Drain();
                              self->_timer.cancel();
                            });
  }
  static inline std::atomic<int> lingering{0};
  tcp::socket _socket;
  net::steady_timer _timer;
  char _sink[1024];
};

}  // namespace

void HttpServer::Impl::Accept() {
  {
    std::lock_guard lock(registryMutex);
    ++accepting;
  }
  acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    {
      std::lock_guard lock(registryMutex);
      --accepting;
      registryChanged.notify_all();
    }
    // Closed: a socket taken in at the last moment closes with this handler.
    if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
    if (!ec) {
      beast::error_code pe;
      auto address = socket.remote_endpoint(pe).address();
      if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
      const std::string peer = pe ? std::string("?") : address.to_string();
      if (draining || !Admit(peer)) {
        Turned::Away(std::move(socket));
      } else {
        socket.set_option(tcp::no_delay(true), pe);  // small answers: no wait for the peer's ack
        if (tls) {
          std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(
              *this, beast::ssl_stream<beast::tcp_stream>(std::move(socket), *tls), peer)
              ->Start();
        } else {
          std::make_shared<Connection<beast::tcp_stream>>(
              *this, beast::tcp_stream(std::move(socket)), peer)
              ->Start();
        }
      }
    }
    Accept();
  });
}

HttpServer::HttpServer(AccountService& service, ServerOptions options)
    : _impl(std::make_unique<Impl>(service, std::move(options))) {
  const ServerOptions& o = _impl->options;
  if (o.log) _impl->router.SetLog(o.log);
  if (!o.certFile.empty()) {
    auto& ctx = _impl->tls.emplace(ssl::context::tls_server);
    ctx.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                    ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 |
                    ssl::context::single_dh_use | ssl::context::no_compression);
    SSL_CTX_set_options(ctx.native_handle(),
                        SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_RENEGOTIATION);
    beast::error_code ec;
    ctx.use_certificate_chain_file(o.certFile, ec);
    if (!ec) ctx.use_private_key_file(o.keyFile, ssl::context::pem, ec);
    _impl->tlsValid = !ec && SSL_CTX_set_cipher_list(ctx.native_handle(), kTls12Ciphers) == 1 &&
                      SSL_CTX_check_private_key(ctx.native_handle()) == 1;
  }
}

int HttpServer::HashesWaiting() const {
  return static_cast<int>(_impl->hashing.Waiting());
}

HttpServer::~HttpServer() {
  // The handlers and the thread use this object, and destroying a joinable std::thread would end
  // the program, so both are stopped before the members go.
  Stop();
}

int HttpServer::Bind(std::string& error) {
  Impl& s = *_impl;
  if (!s.tlsValid) {
    error = "the certificate or key cannot be read";
    return -1;
  }
  beast::error_code ec;
  const auto address =
      net::ip::make_address(s.options.host == "localhost" ? "127.0.0.1" : s.options.host, ec);
  if (ec) {
    error = "cannot listen on " + s.options.host + ": not an address";
    return -1;
  }
  const tcp::endpoint at(address, static_cast<unsigned short>(s.options.port));
  s.acceptor.open(at.protocol(), ec);
  if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) s.acceptor.bind(at, ec);
  if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + s.options.host + ":" + std::to_string(s.options.port);
    return -1;
  }
  _port = s.acceptor.local_endpoint().port();
  return _port;
}

void HttpServer::Run() {
  Impl& s = *_impl;
  {
    std::lock_guard lock(s.stopMutex);
    if (s.stopped || !s.acceptor.is_open()) return;
    s.ran = true;
  }
  // An accept waiting per thread, so one wake-up takes in a burst; their
  // handlers run one at a time on the acceptor's strand, and do little.
  net::post(s.acceptor.get_executor(), [&s] {
    for (int i = 0; i < std::max(1, s.options.threads); ++i) s.Accept();
  });
  std::vector<std::thread> more;
  for (int i = 1; i < std::max(1, s.options.threads); ++i) more.emplace_back([&s] { s.ioc.run(); });
  s.ioc.run();
  for (auto& t : more) t.join();
}

int HttpServer::Start(std::string& error) {
  if (Bind(error) < 0) return -1;
  _thread = std::thread([this] { Run(); });
  return _port;
}

void HttpServer::Stop() {
  Impl& s = *_impl;
  {
    std::lock_guard lock(s.stopMutex);
    if (s.stopped) return;
    s.stopped = true;
  }
  s.draining = true;
  // The acceptor is closed on the loop's own thread, or here when none runs;
  // clients still in the listen queue are then refused by the system.
  auto closed = std::make_shared<std::promise<void>>();
  net::post(s.acceptor.get_executor(), [&s, closed] {
    beast::error_code ec;
    s.acceptor.close(ec);
    closed->set_value();
  });
  const bool looping =
      s.ran && closed->get_future().wait_for(std::chrono::milliseconds(s.options.drainMs)) ==
                   std::future_status::ready;
  if (!looping) {
    s.ioc.stop();
    if (_thread.joinable()) _thread.join();
    beast::error_code ec;
    s.acceptor.close(ec);
  } else {
    // Idle connections close now; those with a request under way after its
    // answer. Without a loop nothing would close them: the wait is skipped.
    std::vector<std::function<void()>> closers;
    {
      std::lock_guard lock(s.registryMutex);
      for (auto* close : s.closers) closers.push_back(*close);
    }
    for (auto& close : closers) close();
    std::unique_lock lock(s.registryMutex);
    s.registryChanged.wait_for(lock, std::chrono::milliseconds(s.options.drainMs),
                               [&s] { return s.connections == 0 && s.accepting == 0; });
  }
  // Connections still open are ended by the context's own end, after the loop.
  s.ioc.stop();
  if (_thread.joinable()) _thread.join();
  s.fast.Stop();
  s.hashing.Stop();
}

}  // namespace accounts
