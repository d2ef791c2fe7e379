// Pages served from another address reach the account server only from the
// origins its operator lists.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>

#include "accounts/HttpServer.h"
#include "accounts/SqliteStore.h"

namespace accounts {
namespace {

// Members initialise in this order, which is the order of need: the directory before the store and
// outbox that take paths in it, those two and the clock before the service, the service before the
// server.
struct OriginsServer : ::testing::Test {
  std::filesystem::path dir = [] {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // array, not a pointer to a literal.
    char tmpl[] = "/tmp/slots-origins-XXXXXX";
    return std::filesystem::path(mkdtemp(tmpl));
  }();
  SqliteStore store{(dir / "accounts.db").string()};
  OutboxSender outbox{(dir / "outbox.txt").string()};
  ManualClock clock;
  AccountService service{store, outbox, clock, [] {
                           ServiceSettings s;
                           s.cost = HashCost::TestOnly();
                           return s;
                         }()};
  HttpServer server{service, [] {
                      ServerOptions o;
                      o.allowedOrigins = {"https://play.example.com"};
                      return o;
                    }()};
  int port = -1;

  void SetUp() override {
    std::string error;
    port = server.Start(error);
    ASSERT_GT(port, 0) << error;
  }
  void TearDown() override {
    server.Stop();
    std::filesystem::remove_all(dir);
  }
  // Uses a fresh client per call. The extra Access-Control-Request-Method header makes the OPTIONS
  // request a CORS preflight; any other method name is sent as a GET.
  httplib::Result Ask(const std::string& method, const std::string& origin) {
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers{{"Origin", origin}};
    if (method == "OPTIONS") {
      headers.emplace("Access-Control-Request-Method", "POST");
      return client.Options("/health", headers);
    }
    return client.Get("/health", headers);
  }
};

TEST_F(OriginsServer, AListedOriginIsAnsweredAndAnyOtherIsNot) {
  struct Case {
    const char* method;
    const char* origin;
    bool allowed;
  };
  // The third origin begins with the whole listed one, so a check that compared only prefixes
  // would fail this row.
  for (const Case c : {Case{"OPTIONS", "https://play.example.com", true},
                       Case{"OPTIONS", "https://evil.example.com", false},
                       Case{"OPTIONS", "https://play.example.com.evil.com", false},
                       Case{"GET", "https://play.example.com", true},
                       Case{"GET", "https://evil.example.com", false}}) {
    SCOPED_TRACE(std::string(c.method) + " from " + c.origin);
    auto res = Ask(c.method, c.origin);
    ASSERT_TRUE(res);
    // get_header_value gives an empty string for a missing header, which is what a refused origin
    // expects. A refused GET still ends in 200: the missing header is what makes a browser
    // withhold the answer from the page.
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "");
    if (std::string(c.method) == "OPTIONS") {
      EXPECT_EQ(res->status, c.allowed ? 204 : 403);
      EXPECT_EQ(res->has_header("Access-Control-Allow-Headers"), c.allowed);
    } else {
      EXPECT_EQ(res->status, 200);  // the request itself went to the service
    }
  }
}

}  // namespace
}  // namespace accounts
