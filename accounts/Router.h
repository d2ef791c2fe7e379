#pragma once
// The service's HTTP JSON interface, apart from any socket: the server hands
// it each request, and the game calls it directly when it runs the service
// in-process. Errors answer {"error": {"code", "message", "field"}}.
#include <map>
#include <string>
#include <string_view>

#include "accounts/AccountService.h"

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
  std::string address;               // the peer, for the per-address limits
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

class Router {
 public:
  static constexpr size_t kMaxJsonBody = 16 * 1024;
  static constexpr size_t kMaxImage = 8 * 1024 * 1024;

  // The most a request to `path` may carry, judged before its body is read.
  static size_t BodyLimit(std::string_view path);
  // Whether `path` hashes a password: such requests wait in a lane of their own.
  static bool Hashes(std::string_view path);

  explicit Router(AccountService& service) : _service(service) {}
  Reply Handle(const Request& request) const;

 private:
  AccountService& _service;
};

Reply ErrorReply(const Error& error);

}  // namespace accounts
