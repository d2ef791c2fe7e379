// The deployment as an operator runs it: three slots-server processes on one
// PostgreSQL behind HAProxy, all on loopback. Under load one server is killed;
// nothing it acknowledged is lost, and the others carry on. Tokens, sign-outs
// and limits are the database's, so every server agrees on them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "accounts/ServerProcess.h"
#include "accounts/TestBalancer.h"
#include "accounts/TestPostgres.h"

namespace accounts {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
// An AddressSanitizer build runs slower, so it asks for 60 acknowledged sign-ups on each side of
// the kill instead of 300. Both phases share one 60-second deadline.
constexpr int kBeforeKill = 60, kAfterKill = 60;
#else
constexpr int kBeforeKill = 300, kAfterKill = 300;
#endif

// A status of 0 means no HTTP answer came. code() is the empty string when the body is no object
// or has no error member, so expecting a named code fails plainly on a successful answer.
struct Answer {
  int status = 0;
  json body;
  std::string code() const {
    return body.is_object() && body.contains("error") ? body["error"].value("code", "") : "";
  }
};

// The client is built anew for each call, so threads may call this at once without sharing a
// connection. A GET ignores the body argument.
Answer Call(int port, const std::string& method, const std::string& path, const json& body,
            const std::string& bearer = "", const std::string& forwardedFor = "") {
  httplib::Client c("127.0.0.1", port);
  c.set_connection_timeout(2, 0);
  c.set_read_timeout(10, 0);
  httplib::Headers h;
  if (!bearer.empty()) h.emplace("Authorization", "Bearer " + bearer);
  if (!forwardedFor.empty()) h.emplace("X-Forwarded-For", forwardedFor);
  auto r = method == "GET" ? c.Get(path, h) : c.Post(path, h, body.dump(), "application/json");
  if (!r) return {};
  // With exceptions off, a body that is not JSON, such as a proxy's own error page, becomes a
  // discarded value that code() reads as no code.
  return {r->status, json::parse(r->body, nullptr, false)};
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each test gets its own database, folder, three servers and balancer. The members are destroyed
// in reverse order, so pg, declared first, outlives the servers that use its databases.
class Deployment : public testing::Test {
 protected:
  // The servers must start before the balancer: each is given port 0, so its real port is known
  // only once it runs, and the balancer is built from those ports. A failed ASSERT leaves early
  // and TearDown still runs, which is why that has to cope with a half-built deployment.
  void SetUp() override {
    ASSERT_EQ(pg.error(), "");
    url = pg.NewDatabase();
    ASSERT_NE(url, "");
    // mkdtemp writes the chosen name over the X characters, so it needs a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/slots-deploy-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir = tmpl;
    for (int i = 0; i < 3; ++i) {
      const std::string data = dir + "/s" + std::to_string(i);
      std::filesystem::create_directory(data);
      servers.emplace_back(
          // One database, one key file: each signs what the others check.
          std::vector<std::string>{"--data", data, "--db", DatabaseOf(i), "--keys", dir + "/keys",
                                   "--port", "0", "--db-connections", "8", "--trusted-proxy",
                                   "127.0.0.1", "--insecure-fast-hashing", "--sign-ups-per-hour",
                                   "100000"},
          Log(i));
      ASSERT_GT(servers.back().port, 0) << Read(Log(i));
    }
    std::vector<int> ports;
    for (const auto& srv : servers) ports.push_back(srv.port);
    balancer = std::make_unique<TestBalancer>(dir, ports);
    ASSERT_EQ(balancer->error(), "");
    port = balancer->port;
  }
  // The servers are stopped before their folder goes, since their data, logs and keys lie in it.
  // If SetUp failed before making the folder, dir is empty and nothing is removed.
  void TearDown() override {
    balancer.reset();
    for (auto& s : servers) s.Kill(SIGKILL);
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  // SetUp asks this for each server index, so a subclass can move one server to another database
  // without repeating the setup.
  virtual std::string DatabaseOf(int) { return url; }
  std::string Log(int i) const { return dir + "/s" + std::to_string(i) + ".log"; }

  TestPostgres pg;
  std::string url, dir;
  std::vector<ServerProcess> servers;
  std::unique_ptr<TestBalancer> balancer;
  int port = -1;
};

// Eight threads sign players up through the balancer and note the addresses answered with 200. The
// main thread kills one server after kBeforeKill of them, the threads go on until kAfterKill more
// are noted, and then every noted account must sign in.
TEST_F(Deployment, AServerKilledUnderLoadLosesNoAcknowledgedSignUp) {
  std::mutex m;
  std::vector<std::string> acknowledged;
  std::atomic<int> afterKill{0};
  std::atomic<bool> killed{false}, stop{false};
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  std::vector<std::thread> clients;
  for (int t = 0; t < 8; ++t)
    clients.emplace_back([&, t] {
      // The index moves on even after a failure, so an address is never sent twice and a retry
      // can't be mistaken for a taken address.
      for (int i = 0; !stop && Clock::now() < deadline; ++i) {
        const std::string email =
            "load" + std::to_string(t) + "-" + std::to_string(i) + "@example.com";
        // Each player from an address of its own, as the balancer reports it.
        const std::string from = "198.18." + std::to_string(t) + "." + std::to_string(i % 250 + 1);
        const Answer a = Call(port, "POST", "/v1/accounts/signUp",
                              {{"email", email}, {"password", "pw-" + email}}, "", from);
        // A request cut off by the kill may or may not have been stored. Nobody was told it
        // succeeded, so the test makes no claim about it.
        if (a.status != 200) continue;
        std::lock_guard lock(m);
        acknowledged.push_back(email);
        if (killed && ++afterKill >= kAfterKill) stop = true;
      }
    });
  // The deadline ends this wait as well, so a deployment that stops answering fails the test
  // instead of hanging it.
  while (Clock::now() < deadline) {
    {
      std::lock_guard lock(m);
      if (acknowledged.size() >= static_cast<size_t>(kBeforeKill)) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The flag is set only after the kill call, so afterKill can't count a sign-up noted before it.
  servers[1].Kill(SIGKILL);  // the clients are still sending
  killed = true;
  for (auto& c : clients) c.join();
  ASSERT_GE(afterKill.load(), kAfterKill) << "the two left served the load on their own";

  // Every sign-up answered is there, whichever server answered it.
  int lost = 0;
  // The killed server is still down, so its accounts can only be found through the other two. Each
  // answer other than 200 adds one to lost.
  for (const std::string& email : acknowledged)
    lost += Call(port, "POST", "/v1/accounts/signIn",
                 {{"email", email}, {"password", "pw-" + email}}, "", "198.19.0.1")
                .status != 200;
  EXPECT_EQ(lost, 0) << "of " << acknowledged.size();
  const std::string killedLog = Read(Log(1));
  // Without a sign-up answered by the killed server, the check above would say nothing about
  // losing its work.
  EXPECT_GT(Count(killedLog, "POST /v1/accounts/signUp 200"), 0u)
      << "the killed server had taken its share";
}

// The token checks call the servers' own ports to choose who answers; the limit checks go through
// the balancer, which spreads them.
TEST_F(Deployment, EveryServerAgreesOnTokensSignOutsAndLimits) {
  const int a = servers[0].port, b = servers[1].port, c = servers[2].port;
  const Answer up = Call(a, "POST", "/v1/accounts/signUp",
                         {{"email", "ann@example.com"}, {"password", "ann-secret-1"}});
  ASSERT_EQ(up.status, 200);
  const std::string id = up.body["idToken"], refresh = up.body["refreshToken"];
  for (int p : {a, b, c})
    EXPECT_EQ(Call(p, "GET", "/v1/accounts/me", {}, id).body["user"]["email"], "ann@example.com")
        << "a token from one server works on " << p;
  const Answer renewed = Call(c, "POST", "/v1/accounts/refresh", {{"refreshToken", refresh}});
  ASSERT_EQ(renewed.status, 200);
  const std::string renewedId = renewed.body["idToken"];

  // Signing out with the first refresh token, at a server that neither issued nor renewed it, must
  // also end the ID token that came from the renewal.
  ASSERT_EQ(Call(b, "POST", "/v1/accounts/signOut", {{"refreshToken", refresh}}).status, 200);
  for (int p : {a, b, c}) {
    EXPECT_EQ(Call(p, "GET", "/v1/accounts/me", {}, id).code(), "SessionExpired") << p;
    EXPECT_EQ(Call(p, "GET", "/v1/accounts/me", {}, renewedId).code(), "SessionExpired") << p;
  }

  // 20 failures from one player, spread over the three by the balancer,
  // count as 20 on one: the next is refused on any server.
  const std::string player = "203.0.113.50";
  // Each guess names a different account, so the address is the only thing the 20 failures have in
  // common.
  for (int i = 0; i < 20; ++i) {
    const Answer r =
        Call(port, "POST", "/v1/accounts/signIn",
             {{"email", "who" + std::to_string(i) + "@example.com"}, {"password", "guess-guess"}},
             "", player);
    ASSERT_NE(r.code(), "TooManyRequests") << "refused after " << i;
  }
  size_t spread = 0;
  // The trailing 4 matches any 4xx status. Each log adds at most one, so 3 means that all three
  // servers refused a guess.
  for (int i = 0; i < 3; ++i) spread += Count(Read(Log(i)), "POST /v1/accounts/signIn 4") > 0;
  EXPECT_EQ(spread, 3u) << "the failures reached every server";
  // The password is right here, so the refusal can only come from the address's earlier failures.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Call(port, "POST", "/v1/accounts/signIn",
                   {{"email", "ann@example.com"}, {"password", "ann-secret-1"}}, "", player)
                  .code(),
              "TooManyRequests")
        << "try " << i;
  EXPECT_EQ(Call(port, "POST", "/v1/accounts/signIn",
                 {{"email", "ann@example.com"}, {"password", "ann-secret-1"}}, "", "203.0.113.51")
                .status,
            200)
      << "another player is not held back";
}

// The third server on a database of its own, which the test then closes.
class DeploymentWithOddServer : public Deployment {
 protected:
  // SetUp reaches this for server 2 once pg is up. The database is made on the first such call,
  // and its name is kept in odd for the SQL that closes it.
  std::string DatabaseOf(int i) override {
    if (i != 2) return url;
    if (odd.empty()) oddUrl = pg.NewDatabase(&odd);
    return oddUrl;
  }
  std::string odd, oddUrl;
};

TEST_F(DeploymentWithOddServer, TheBalancerStopsSendingToAServerThatLostItsStore) {
  ASSERT_EQ(Call(servers[2].port, "GET", "/health", {}).status, 200);
  // New connections are barred before the open ones are ended; in the other order the server could
  // reconnect in between.
  ASSERT_TRUE(pg.Exec("ALTER DATABASE " + odd + " ALLOW_CONNECTIONS false"));
  ASSERT_TRUE(pg.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                      odd + "'"));
  EXPECT_EQ(Call(servers[2].port, "GET", "/health", {}).status, 503);
  EXPECT_EQ(Call(servers[2].port, "GET", "/health", {}).status, 503) << "and stays so";
  // Its process is up, but the balancer's health check takes it out of turn:
  // soon every request lands on the two that can answer.
  int inARow = 0, i = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  // One failure sets the run back to 0, so 29 successes and then an error start again. Only 30 in
  // a row show that the bad server is out of turn.
  while (inARow < 30 && Clock::now() < deadline) {
    const std::string email = "h" + std::to_string(i++) + "@example.com";
    inARow = Call(port, "POST", "/v1/accounts/signUp", {{"email", email}, {"password", "secret-1"}})
                         .status == 200
                 ? inARow + 1
                 : 0;
  }
  EXPECT_EQ(inARow, 30);
  EXPECT_GT(Count(Read(Log(2)), "GET /health 503"), 0u);
  EXPECT_TRUE(servers[2].Running()) << "taken out by its health, not by a crash";
}

}  // namespace
}  // namespace accounts
