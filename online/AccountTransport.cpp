/*
 * Chooses and builds the channel that carries account requests. FromSettings loads the settings: a
 * server address that passes the check gets an HTTP client, or the browser's fetch in the page,
 * and an empty address gets the service run in-process on a database file. Either way the caller
 * sees one blocking Send that returns a Reply. Building the local service can throw, which
 * FromSettings turns into a null result with an error text.
 */
#include "online/AccountTransport.h"

#ifndef __EMSCRIPTEN__
#include <httplib.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "accounts/SqliteStore.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace slots {
namespace {

// The page's build leaves out Http, the one caller, hence maybe_unused.
[[maybe_unused]] accounts::Reply NetworkFailed() {
  return accounts::ErrorReply({"NetworkRequestFailed",
                               "A network error (such as timeout, interrupted connection or "
                               "unreachable host) has occurred.",
                               "", 0});
}

class Local : public AccountTransport {
 public:
  Local(const std::string& dbPath, const std::string& outboxPath,
        accounts::ServiceSettings settings)
      : _store(dbPath),
        _outbox(outboxPath),
        _service(_store, _outbox, _clock, settings),
        _router(_service) {}
  accounts::Reply Send(const accounts::Request& request) override {
    // The request is const, so a copy takes the address. It is set here because no connection
    // exists from which a peer address could be read.
    accounts::Request r = request;
    r.address = "device";
    return _router.Handle(r);
  }

 private:
  // Members are built in the order they are declared. The service's constructor is handed the
  // store, outbox and clock, and the router's the service, so this order must stay.
  accounts::SqliteStore _store;
  accounts::OutboxSender _outbox;
  accounts::SystemClock _clock;
  accounts::AccountService _service;
  accounts::Router _router;
};

#ifndef __EMSCRIPTEN__
class Http : public AccountTransport {
 public:
  Http(const std::string& url, const std::string& caFile) : _client(url) {
    // Up to 5 seconds to connect, then 15 for a read or a write that makes no progress.
    _client.set_connection_timeout(5, 0);
    _client.set_read_timeout(15, 0);
    _client.set_write_timeout(15, 0);
    _client.set_keep_alive(true);
    _client.set_tcp_nodelay(true);
    _client.enable_server_certificate_verification(true);
    // A certificate file from the settings comes first. Otherwise the common Linux bundle is used
    // if it can be opened, and if not, the library's own default stays.
    if (!caFile.empty())
      _client.set_ca_cert_path(caFile.c_str());
    else if (FILE* f = std::fopen("/etc/ssl/certs/ca-certificates.crt", "r")) {
      std::fclose(f);
      _client.set_ca_cert_path("/etc/ssl/certs/ca-certificates.crt");
    }
  }
  accounts::Reply Send(const accounts::Request& r) override {
    httplib::Headers headers;
    if (!r.bearer.empty()) headers.emplace("Authorization", "Bearer " + r.bearer);
    std::string path = r.path;
    if (!r.query.empty()) {
      httplib::Params params(r.query.begin(), r.query.end());
      path = httplib::append_query_params(path, params);
    }
    // One client with one kept-alive connection serves all callers, so requests go out one at a
    // time and a second caller waits here for the first to finish.
    std::lock_guard lock(_mutex);
    // Anything but GET is sent as a POST: as multipart when the form has parts, in which case
    // r.body is not sent, and otherwise as JSON.
    httplib::Result res = [&] {
      if (r.method == "GET") return _client.Get(path, headers);
      if (!r.form.empty()) {
        httplib::MultipartFormDataItems items;
        for (const auto& [name, part] : r.form)
          items.push_back({name, part.content, part.filename, part.contentType});
        return _client.Post(path, headers, items);
      }
      return _client.Post(path, headers, r.body, "application/json");
    }();
    // An empty result means that no HTTP answer came. An error status such as 401 is an answer and
    // goes on to the caller as a reply.
    if (!res) return NetworkFailed();
    accounts::Reply reply;
    reply.status = res->status;
    reply.body = res->body;
    reply.contentType = res->get_header_value("Content-Type");
    return reply;
  }

 private:
  httplib::Client _client;
  std::mutex _mutex;
};
#endif

// localhost, or a numeric 127.x.y.z (not a name that starts so).
bool Loopback(const std::string& host) {
  if (host == "localhost") return true;
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3;
}

}  // namespace

bool WriteOwnerOnly(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".tmp";
  // The mode given to open counts only when the file is created. A temporary file left from an
  // earlier run keeps its old mode, so fchmod sets it again before any text is written.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  // A short write counts as failure. The fsync comes before the rename so that the new name does
  // not end up on a file whose text has not reached the disk.
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  ::fsync(fd) == 0;
  ::close(fd);
  if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) {
    Application::PersistentDataWritten();  // the page keeps it in the browser's storage
    return true;
  }
  std::remove(tmp.c_str());
  return false;
}

bool AllowedAccountUrl(const std::string& url) {
  std::string lower;
  // Scheme and host ignore case, so the checks run on a lower-case copy.
  for (char c : url) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.rfind("https://", 0) == 0) return lower.size() > 8;
  if (lower.rfind("http://", 0) != 0) return false;
  std::string host = lower.substr(7);
  host = host.substr(0, host.find('/'));
  if (host.rfind('@') != std::string::npos) return false;
  if (host.rfind("[::1]", 0) == 0) return true;
  return Loopback(host.substr(0, host.find(':')));
}

AccountServerSettings AccountServerSettings::Load() {
  AccountServerSettings s;
  const std::string path = Application::persistentDataPath() + "/account_server.json";
  if (std::ifstream in(path); in) {
    // With exceptions turned off, bad JSON gives a discarded value, which the is_object test below
    // catches.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
      Debug::LogWarning("account_server.json is not a JSON object: ignored");
    } else {
      if (j.contains("url") && j["url"].is_string()) s.url = j["url"].get<std::string>();
      if (j.contains("ca_file") && j["ca_file"].is_string())
        s.caFile = j["ca_file"].get<std::string>();
    }
  }
  // Read after the file so that the environment wins. A variable that is set but empty leaves the
  // file's value.
  if (const char* url = std::getenv("SLOTS_ACCOUNT_URL"); url && *url) s.url = url;
  if (const char* ca = std::getenv("SLOTS_ACCOUNT_CA"); ca && *ca) s.caFile = ca;
  return s;
}

std::unique_ptr<AccountTransport> AccountTransport::FromSettings(std::string& error) {
  const AccountServerSettings s = AccountServerSettings::Load();
  if (!s.url.empty()) {
    // A refused address is an error and does not fall back to the local service here;
    // AuthService::DefaultInstance makes that choice.
    if (!AllowedAccountUrl(s.url)) {
      error = "the account server must be https (plain http only on this machine)";
      return nullptr;
    }
    if (auto http = HttpAccountTransport(s.url, s.caFile)) return http;
    error = "this build reaches no account server";
    return nullptr;
  }
  const std::string dir = Application::persistentDataPath();
  try {
    return LocalAccountTransport(dir + "/accounts.db", dir + "/outbox.txt");
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

std::unique_ptr<AccountTransport> LocalAccountTransport(const std::string& dbPath,
                                                        const std::string& outboxPath,
                                                        accounts::ServiceSettings settings) {
  return std::make_unique<Local>(dbPath, outboxPath, settings);
}

std::unique_ptr<AccountTransport> HttpAccountTransport(const std::string& url,
                                                       const std::string& caFile) {
#ifdef __EMSCRIPTEN__
  (void)caFile;
  return FetchAccountTransport(url);
#else
  return std::make_unique<Http>(url, caFile);
#endif
}

}  // namespace slots
