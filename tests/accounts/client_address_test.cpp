// Whose address the limits count: the peer's, or the balancer's word for it
// when the peer is a balancer the operator trusts; never a client's own word.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "accounts/ClientAddress.h"
#include "accounts/LoopbackAccountServer.h"

namespace accounts {
namespace {

TrustedProxies Trust(std::initializer_list<const char*> nets) {
  TrustedProxies t;
  std::string error;
  for (const char* n : nets) EXPECT_TRUE(t.Add(n, error)) << error;
  return t;
}

TEST(ClientAddress, IsTheBalancersWordOnlyWhenTheBalancerIsTrusted) {
  const TrustedProxies none;
  const TrustedProxies lb = Trust({"127.0.0.1", "10.0.0.0/8", "fd00::/8"});
  struct Case {
    const TrustedProxies& trusted;
    std::string peer, forwarded, client;
  };
  const std::vector<Case> cases = {
      {none, "203.0.113.9", "198.51.100.1", "203.0.113.9"},  // nobody trusted: header ignored
      {lb, "203.0.113.9", "198.51.100.1", "203.0.113.9"},    // an untrusted peer's header
      {lb, "127.0.0.1", "198.51.100.1", "198.51.100.1"},
      {lb, "127.0.0.1", "", "127.0.0.1"},  // no header: the balancer itself
      // A client's own header comes first; the balancer appends the real peer.
      {lb, "127.0.0.1", "1.2.3.4, 198.51.100.1", "198.51.100.1"},
      {lb, "127.0.0.1", "1.2.3.4,198.51.100.1", "198.51.100.1"},
      // Two balancers in a row: the nearest address that is not one of ours.
      {lb, "127.0.0.1", "1.2.3.4, 198.51.100.1, 10.1.2.3", "198.51.100.1"},
      {lb, "127.0.0.1", "10.9.9.9, 10.1.2.3", "10.9.9.9"},
      // Garbage stops the walk at the trusted hop that passed it on.
      {lb, "127.0.0.1", "1.2.3.4, not-an-address", "127.0.0.1"},
      {lb, "127.0.0.1", "1.2.3.4, 198.51.100.1; DROP", "127.0.0.1"},
      {lb, "127.0.0.1", "2001:db8::7", "2001:db8::7"},
      {lb, "127.0.0.1", "[2001:db8::7]", "2001:db8::7"},
      {lb, "fd00::1", "198.51.100.1", "198.51.100.1"},
      {lb, "::ffff:127.0.0.1", "198.51.100.1", "198.51.100.1"},  // IPv4 written as IPv6
      {lb, "127.0.0.2", "198.51.100.1", "127.0.0.2"},            // not in the list
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClientAddress(c.peer, c.forwarded, c.trusted), c.client)
        << c.peer << " / " << c.forwarded;
}

TEST(ClientAddress, LimitKeysGroupAnIPv6ClientByItsSlash64) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"198.51.100.1", "198.51.100.1"},
      {"::ffff:198.51.100.1", "198.51.100.1"},
      {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"2001:DB8:1:2:0:0:0:9", "2001:db8:1:2::/64"},
      {"::1", "::/64"},
      {"device", "device"},  // the game's own service: no address
  };
  for (const auto& [address, key] : cases) EXPECT_EQ(LimitKey(address), key) << address;
}

TEST(ClientAddress, ATrustedProxyListRefusesWhatIsNoNetwork) {
  TrustedProxies t;
  std::string error;
  for (const char* bad :
       {"", "localhost", "10.0.0.0/33", "10.0.0.0/", "::1/129", "1.2.3.4/x", "10.0.0.0/-1"}) {
    EXPECT_FALSE(t.Add(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(t.Add("0.0.0.0/0", error));
  EXPECT_TRUE(t.Contains("8.8.8.8"));
  EXPECT_FALSE(t.Contains("2001:db8::1")) << "an IPv4 network holds no IPv6 address";
}

// Over HTTP: with no proxy trusted, a client that writes a fresh
// X-Forwarded-For on every guess is still one address; behind a trusted
// balancer, two clients are two.
TEST(ClientAddress, TheLimitsKeyOnTheBalancersWordAndOnlyOnIt) {
  auto guesses = [](int port, const std::string& forwardedFor, int i) {
    httplib::Client c("127.0.0.1", port);
    std::string from = forwardedFor;
    if (from.empty()) (from = "198.51.100.") += std::to_string(i % 250);
    const httplib::Headers h = {{"X-Forwarded-For", from}};
    std::string email = "u";
    (email += std::to_string(i)) += "@example.com";
    auto r = c.Post("/v1/accounts/signIn", h,
                    nlohmann::json{{"email", email}, {"password", "guess-guess"}}.dump(),
                    "application/json");
    return r ? nlohmann::json::parse(r->body, nullptr, false)["error"].value("code", "")
             : std::string("no answer");
  };
  {
    LoopbackAccountServer server;  // trusts no proxy
    int refused = 0;
    for (int i = 0; i < 40; ++i) {
      server.clock.Advance(100);
      refused += guesses(server.port, "", i) == "TooManyRequests";
    }
    EXPECT_GT(refused, 0) << "a header the client wrote made each guess a new address";
  }
  {
    LoopbackAccountServer server;
    ServerOptions options;
    std::string error;
    ASSERT_TRUE(options.trustedProxies.Add("127.0.0.1", error));
    HttpServer behind(server.service, options);
    const int port = behind.Start(error);
    ASSERT_GT(port, 0) << error;
    for (int i = 0; i < 40; ++i) {
      server.clock.Advance(100);
      EXPECT_NE(guesses(port, "198.51.100.1", i), "no answer");
    }
    EXPECT_EQ(guesses(port, "198.51.100.1", 99), "TooManyRequests") << "the client behind";
    EXPECT_NE(guesses(port, "198.51.100.2", 99), "TooManyRequests") << "another client";
    behind.Stop();
  }
}

}  // namespace
}  // namespace accounts
