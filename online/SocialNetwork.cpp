/*
 * Turns calls from the game into account server requests and brings the answers back as callbacks.
 * The main thread builds each request completely, token included, and queues it; the worker thread
 * only sends and parses; the closure it returns then runs in Poll, where the session may be
 * changed. So the token and permissions are touched on the main thread alone and need no lock.
 * Without regular Poll calls no queued answer arrives. The worker is the last member and so is
 * destroyed first, waiting for the request in flight while the transport still exists.
 */
#include "online/SocialNetwork.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "online/AuthService.h"
#include "online/HttpGet.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace slots {
namespace {

using nlohmann::json;

// One slot for the whole process, made on first use and shared by DefaultInstance and
// SetDefaultInstance.
std::unique_ptr<SocialNetwork>& DefaultSlot() {
  static std::unique_ptr<SocialNetwork> network;
  return network;
}

// Undoes the escaping of a URL query: "a%20b+c" becomes "a b c". A percent sign with fewer than
// two characters after it is kept as it stands.
std::string Decode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

// Runs on the worker. A body that isn't JSON raises no exception: parse returns a discarded value,
// while rawResult still holds the text. Any status but 200 fills in the error.
GraphResult ResultOf(const accounts::Reply& reply) {
  GraphResult r;
  r.rawResult = reply.body;
  r.resultDictionary = json::parse(reply.body, nullptr, false);
  if (reply.status != 200) {
    const auto errors = ErrorsOf(reply);
    r.error = errors.front().message;
  }
  return r;
}

}  // namespace

// Splits at the first question mark: "me/feed?a=1&&b" gives the path "/me/feed" with a set to "1"
// and b to an empty string, the empty pair between them being skipped. Names and values are
// decoded only after the split, so an escaped "&" or "=" stays part of its text.
accounts::Request GraphRequest(const std::string& path, HttpMethod method) {
  accounts::Request r;
  r.method = method == HttpMethod::GET ? "GET" : "POST";
  const auto q = path.find('?');
  r.path = path.substr(0, q);
  if (r.path.empty() || r.path[0] != '/') r.path = "/" + r.path;
  if (q != std::string::npos) {
    const std::string query = path.substr(q + 1);
    size_t start = 0;
    while (start <= query.size()) {
      // For the last pair find returns npos and min cuts that to the length; start then lands one
      // past it and ends the loop.
      const size_t end = std::min(query.find('&', start), query.size());
      const std::string pair = query.substr(start, end - start);
      if (!pair.empty()) {
        const auto eq = pair.find('=');
        r.query[Decode(pair.substr(0, eq))] =
            eq == std::string::npos ? "" : Decode(pair.substr(eq + 1));
      }
      start = end + 1;
    }
  }
  return r;
}

std::string GraphPath(const accounts::Route& route, const std::string& query) {
  std::string path(route.path);
  if (!query.empty()) path += "?" + query;
  return path;
}

// Null when the settings give no transport. The slot stays empty then, so the next call tries
// again and logs again.
SocialNetwork* SocialNetwork::DefaultInstance() {
  auto& slot = DefaultSlot();
  if (!slot) {
    std::string error;
    auto transport = AccountTransport::FromSettings(error);
    if (!transport) {
      Debug::LogError("social network: " + error);
      return nullptr;
    }
    slot = std::make_unique<SocialNetwork>(
        std::move(transport), Application::persistentDataPath() + "/social_session.json");
  }
  return slot.get();
}

// Destroys the previous instance, so pointers taken from DefaultInstance earlier must not be used
// afterwards. Passing null makes the next DefaultInstance call build one from the settings.
void SocialNetwork::SetDefaultInstance(std::unique_ptr<SocialNetwork> network) {
  DefaultSlot() = std::move(network);
}

// A missing file, broken JSON or a token that isn't text leaves the token empty, which means
// logged out. Permissions are not stored, so a restored session starts with none listed.
SocialNetwork::SocialNetwork(std::unique_ptr<AccountTransport> transport, std::string sessionFile)
    : _transport(std::move(transport)), _sessionFile(std::move(sessionFile)) {
  if (_sessionFile.empty()) return;
  std::ifstream in(_sessionFile);
  if (!in) return;
  const auto j = json::parse(in, nullptr, false);
  if (j.is_object() && j.contains("accessToken") && j["accessToken"].is_string())
    _token = j["accessToken"].get<std::string>();
}

void SocialNetwork::Save() const {
  if (_sessionFile.empty()) return;
  // No token means no session: the file is removed rather than written empty.
  if (_token.empty()) {
    std::remove(_sessionFile.c_str());
    return;
  }
  const std::string text = json{{"accessToken", _token}}.dump();
  WriteOwnerOnly(_sessionFile, text);
}

void SocialNetwork::Init(std::function<void()> onInit, std::function<void(bool)> onHideUnity) {
  (void)onHideUnity;  // the stand-in's screens are panels of the game: it is never hidden
  // Deferred to Poll, so onInit never runs inside Init and IsInitialized stays false until then.
  _worker.Later([this, onInit] {
    _initialized = true;
    if (onInit) onInit();
  });
}

void SocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                             std::function<void(const LoginResult&)> callback) {
  if (!loginDialog) {
    _worker.Later([callback] {
      if (callback) callback(LoginResult{true, ""});
    });
    return;
  }
  loginDialog(permissions, [this, permissions, callback](std::optional<SocialLoginForm> form) {
    // Cancelling reports straight from the dialog's answer, without the worker or Poll.
    if (!form) {
      if (callback) callback(LoginResult{true, ""});
      return;
    }
    accounts::Request r = accounts::RequestTo(accounts::routes::kSocialLogin);
    r.body =
        json{{"email", form->email}, {"password", form->password}, {"name", form->name}}.dump();
    _worker.Queue([this, r, permissions, callback]() -> std::function<void()> {
      const accounts::Reply reply = _transport->Send(r);
      const auto j = json::parse(reply.body, nullptr, false);
      std::string token;
      if (reply.status == 200 && j.is_object() && j.contains("accessToken") &&
          j["accessToken"].is_string())
        token = j["accessToken"].get<std::string>();
      // Only a 200 reply with a text accessToken counts as a login; otherwise the first error read
      // from the reply is reported.
      const std::string error = token.empty() ? ErrorsOf(reply).front().message : "";
      return [this, token, error, permissions, callback] {
        // Back on the main thread. After a failed login the earlier token, permissions and file
        // stay as they were.
        if (!token.empty()) {
          _token = token;
          _permissions = permissions;
          Save();
        }
        if (callback) callback(LoginResult{false, error});
      };
    });
  });
}

void SocialNetwork::LogOut() {
  if (_token.empty()) return;
  accounts::Request r = accounts::RequestTo(accounts::routes::kSocialLogout);
  // Copied before the clear below, since the server needs the token to end the session. Locally
  // the player is logged out at once; the reply is ignored, and the empty function leaves Poll
  // nothing to run.
  r.bearer = _token;
  _token.clear();
  _permissions.clear();
  Save();
  _worker.Queue([this, r]() -> std::function<void()> {
    _transport->Send(r);
    return {};
  });
}

void SocialNetwork::Graph(accounts::Request request,
                          std::function<void(const GraphResult&)> callback) {
  // The token is taken at the time of the call, so a later LogOut doesn't change a request already
  // queued.
  request.bearer = _token;
  _worker.Queue([this, request, callback]() -> std::function<void()> {
    GraphResult result = ResultOf(_transport->Send(request));
    return [result, callback] {
      if (callback) callback(result);
    };
  });
}

void SocialNetwork::API(const std::string& path, HttpMethod method,
                        std::function<void(const GraphResult&)> callback,
                        std::map<std::string, FormField> form) {
  accounts::Request r = GraphRequest(path, method);
  // The request's form field takes the file name first, FormField the content first, hence the
  // changed order.
  for (auto& [name, f] : form) r.form[name] = {f.filename, f.contentType, f.content};
  Graph(std::move(r), std::move(callback));
}

void SocialNetwork::ShareLink(const std::string& uri, const std::string& title,
                              const std::string& description, const std::string& photo,
                              std::function<void(const GraphResult&)> callback) {
  json body = {{"link", uri}, {"name", title}, {"description", description}};
  if (!photo.empty()) body["picture"] = photo;
  // Holds copies of what it needs, as the dialog may answer after ShareLink has returned. A
  // refusal calls back directly and sends nothing.
  auto send = [this, body, callback](bool go) {
    if (!go) {
      if (callback) callback(GraphResult{true, "", "", nullptr});
      return;
    }
    accounts::Request r = accounts::RequestTo(accounts::routes::kGraphFeed);
    r.body = body.dump();
    Graph(std::move(r), callback);
  };
  if (confirmDialog)
    confirmDialog("share " + uri, send);
  else
    send(true);
}

void SocialNetwork::AppRequest(const std::string& message, const std::string& title,
                               std::function<void(const GraphResult&)> callback) {
  auto send = [this, message, title, callback](bool go) {
    if (!go) {
      // Unlike a refused share, a refused invitation carries an empty JSON object instead of null.
      if (callback) callback(GraphResult{true, "", "{}", json::object()});
      return;
    }
    accounts::Request r = accounts::RequestTo(accounts::routes::kGraphAppRequests);
    r.body = json{{"message", message}, {"title", title}, {"to", json::array()}}.dump();
    Graph(std::move(r), callback);
  };
  if (confirmDialog)
    confirmDialog("invite: " + title, send);
  else
    send(true);
}

}  // namespace slots

namespace slots {

// Shares the worker with the graph requests, so a download waits its turn behind them. It bypasses
// the transport and passes no token; an address that isn't http(s) gets its error without a
// request.
void SocialNetwork::Download(const std::string& url,
                             std::function<void(bool, std::string, std::string)> done) {
  _worker.Queue([url, done]() -> std::function<void()> {
    HttpResponse r = IsHttpUrl(url) ? HttpGet(url, HttpOptions{}) : HttpResponse{};
    if (!IsHttpUrl(url)) r.error = "not a web address";
    return [r, done] {
      if (done) done(r.ok, r.body, r.error);
    };
  });
}

}  // namespace slots
