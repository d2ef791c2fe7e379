#pragma once
// Our own client of the social network (the account server's stand-in for
// it): initialisation, login through a dialog the game supplies, the access
// token, graph requests, link sharing and invitations. Answers come on the
// main thread inside Poll(). The access token is kept across runs in
// social_session.json of the data folder, readable by the owner only.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "online/AccountTransport.h"
#include "online/RequestWorker.h"

namespace slots {

struct SocialLoginForm {
  std::string email;
  std::string password;
  std::string name;
};

struct LoginResult {
  bool cancelled = false;
  std::string error;
};

// A graph answer: the error text (empty when it went through), the raw body
// and the body parsed.
struct GraphResult {
  bool cancelled = false;
  std::string error;
  std::string rawResult;
  nlohmann::json resultDictionary;
};

enum class HttpMethod { GET, POST };

class SocialNetwork {
 public:
  SocialNetwork(std::unique_ptr<AccountTransport> transport, std::string sessionFile);

  static SocialNetwork* DefaultInstance();
  static void SetDefaultInstance(std::unique_ptr<SocialNetwork> network);

  // The login dialog: shown with the permissions asked for; it answers with
  // what the player typed, or nothing when they cancelled. The game's panel
  // sets it; without one every login is cancelled.
  using LoginDialog = std::function<void(const std::vector<std::string>& permissions,
                                         std::function<void(std::optional<SocialLoginForm>)>)>;
  LoginDialog loginDialog;
  // The share and invitation dialogs: true to go ahead. Without one they go ahead.
  std::function<void(const std::string& what, std::function<void(bool)>)> confirmDialog;

  void Init(std::function<void()> onInit, std::function<void(bool shown)> onHideUnity);
  bool IsInitialized() const { return _initialized; }
  bool IsLoggedIn() const { return !_token.empty(); }
  const std::string& accessToken() const { return _token; }
  const std::vector<std::string>& permissions() const { return _permissions; }

  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const LoginResult&)> callback);
  void LogOut();
  // `path` as the game writes it ("/me?fields=...", "me/picture?..."); `form`
  // fields are sent as a multipart form (a file field has a file name).
  struct FormField {
    std::string content;
    std::string filename;
    std::string contentType;
  };
  void API(const std::string& path, HttpMethod method,
           std::function<void(const GraphResult&)> callback,
           std::map<std::string, FormField> form = {});
  void ShareLink(const std::string& uri, const std::string& title, const std::string& description,
                 const std::string& photo, std::function<void(const GraphResult&)> callback);
  void AppRequest(const std::string& message, const std::string& title,
                  std::function<void(const GraphResult&)> callback);
  // A bounded GET of a picture's address, answered on the main thread.
  void Download(const std::string& url,
                std::function<void(bool ok, std::string bytes, std::string error)> done);
  void ActivateApp() { ++_activations; }
  int activations() const { return _activations; }

  void Poll() { _worker.Poll(); }
  bool Drain(double seconds = 20) { return _worker.Drain(seconds); }

 private:
  void Graph(accounts::Request request, std::function<void(const GraphResult&)> callback);
  void Save() const;

  std::unique_ptr<AccountTransport> _transport;
  std::string _sessionFile;
  std::string _token;
  std::vector<std::string> _permissions;
  bool _initialized = false;
  int _activations = 0;
  RequestWorker _worker;
};

// The request a graph path makes: "me/picture?redirect=false&type=normal" is
// GET /me/picture with its query.
accounts::Request GraphRequest(const std::string& path, HttpMethod method);
// A graph path for API(): the route's path and a query ("fields=id,name").
std::string GraphPath(const accounts::Route& route, const std::string& query);

}  // namespace slots
