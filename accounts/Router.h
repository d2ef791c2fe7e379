#pragma once
// The service's HTTP JSON interface, apart from any socket: the server hands
// it each request, and the game calls it directly when it runs the service
// in-process. Errors answer {"error": {"code", "message", "field"}}.
#include <map>
#include <string>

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
  std::string address;               // the client, as the per-address limits key it (LimitKey)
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

  explicit Router(AccountService& service) : _service(service) {}
  Reply Handle(const Request& request) const;

 private:
  AccountService& _service;
};

Reply ErrorReply(const Error& error);

}  // namespace accounts
