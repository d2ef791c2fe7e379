#pragma once
// For tests: the account server's answer to one request, its error code read.
#include <nlohmann/json.hpp>
#include <string>

namespace accounts {

struct Answer {
  int status = 0;  // 0: no answer
  nlohmann::json body;
  std::string code() const {
    return body.contains("error") ? body["error"].value("code", "") : std::string();
  }
};

}  // namespace accounts
