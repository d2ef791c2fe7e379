#pragma once
// The service's HTTP JSON interface, apart from any socket: the server hands
// it each request, and the game calls it directly when it runs the service
// in-process. Errors answer {"error": {"code", "message", "field"}}.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounts/AccountService.h"
#include "accounts/Routes.h"

namespace accounts {

struct Request {
  std::string method;  // "GET", "POST"
  std::string path;    // without the query
  std::map<std::string, std::string> query;
  std::string bearer;  // the Authorization header's token, if any
  std::string body;
  struct Part {
    std::string filename;
    std::string contentType;
    std::string content;
  };
  std::map<std::string, Part> form;  // multipart fields, by name
  std::string address;               // the client, as the per-address limits key it (LimitKey)
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

// A request to `route`, for the game's clients to fill in.
inline Request RequestTo(const Route& route) {
  Request r;
  r.method = route.method;
  r.path = route.path;
  return r;
}

class Router {
 public:
  static constexpr size_t kMaxJsonBody = 16 * 1024;
  static constexpr size_t kMaxImage = SocialService::kMaxImage;

  explicit Router(AccountService& service) : _service(service), _social(service.social()) {}
  // Where a failure behind a 500 is told (none: nowhere).
  void SetLog(std::function<void(const std::string&)> log) { _log = std::move(log); }
  Reply Handle(const Request& request) const;
  // True when a handler answers `route` (every one of routes::kAll).
  static bool Serves(const Route& route);
  // The most a request to `path` may carry, judged before its body is read.
  static size_t BodyLimit(std::string_view path);
  // Whether `path` hashes a password: such requests wait in a lane of their own.
  static bool Hashes(std::string_view path);

 private:
  using Handler = Reply (Router::*)(const Request&) const;
  // A route of the social network's, called with the access token's owner.
  using GraphHandler = Reply (Router::*)(const Request&, const SocialUser&) const;
  struct Entry {
    Route route;
    Handler handler = nullptr;
    GraphHandler graph = nullptr;
  };
  static const std::vector<Entry>& Table();

  Reply Health(const Request& r) const;
  Reply SignUpOrIn(const Request& r) const;
  Reply SignInWithSocial(const Request& r) const;
  Reply SendVerificationCode(const Request& r) const;
  Reply SignInWithPhone(const Request& r) const;
  Reply Refresh(const Request& r) const;
  Reply SignOut(const Request& r) const;
  Reply Me(const Request& r) const;
  Reply Update(const Request& r) const;
  Reply ChangePassword(const Request& r) const;
  Reply SignOutEverywhere(const Request& r) const;
  Reply DeleteAccount(const Request& r) const;
  Reply SendPasswordReset(const Request& r) const;
  Reply ResetPassword(const Request& r) const;
  Reply SendEmailVerification(const Request& r) const;
  Reply VerifyEmail(const Request& r) const;
  Reply SocialLogin(const Request& r) const;
  Reply SocialLogout(const Request& r) const;
  Reply Graph(const Request& r, GraphHandler handler) const;
  Reply GraphMe(const Request& r, const SocialUser& me) const;
  Reply GraphFriends(const Request& r, const SocialUser& me) const;
  Reply GraphPicture(const Request& r, const SocialUser& me) const;
  Reply GraphPhotos(const Request& r, const SocialUser& me) const;
  Reply GraphFeed(const Request& r, const SocialUser& me) const;
  Reply GraphAppRequests(const Request& r, const SocialUser& me) const;

  AccountService& _service;
  SocialService& _social;
  std::function<void(const std::string&)> _log;
};

Reply ErrorReply(const Error& error);

}  // namespace accounts
