/*
 * Gives a derived test its own running server, which stops with the test, and a new client for
 * each request. SignUp and SignIn go through Call, while Me sends its own GET; the result comes
 * back as an Answer with the status and the parsed body.
 */
#pragma once
// For tests: a loopback account server and its JSON routes called over HTTP.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "accounts/Answer.h"
#include "accounts/LoopbackAccountServer.h"

namespace accounts {

class AccountCalls : public testing::Test {
 protected:
  Answer Call(const std::string& path, const nlohmann::json& body, const std::string& bearer = "") {
    httplib::Client c("127.0.0.1", server.port);
    httplib::Headers h;
    if (!bearer.empty()) h.emplace("Authorization", "Bearer " + bearer);
    auto r = c.Post(path, h, body.dump(), "application/json");
    // No response at all leaves the default Answer, with status 0.
    if (!r) return {};
    // A body that is not JSON becomes a discarded value instead of an exception, so the status can
    // still be checked.
    return {r->status, nlohmann::json::parse(r->body, nullptr, false)};
  }
  Answer Me(const std::string& idToken) {
    httplib::Client c("127.0.0.1", server.port);
    auto r = c.Get("/v1/accounts/me", {{"Authorization", "Bearer " + idToken}});
    if (!r) return {};
    return {r->status, nlohmann::json::parse(r->body, nullptr, false)};
  }
  Answer SignUp(const std::string& email, const std::string& password) {
    return Call("/v1/accounts/signUp", {{"email", email}, {"password", password}});
  }
  Answer SignIn(const std::string& email, const std::string& password) {
    return Call("/v1/accounts/signIn", {{"email", email}, {"password", password}});
  }
  LoopbackAccountServer server;
};

}  // namespace accounts
