// The access log: one JSON line per request, answered or refused, naming only
// our routes and never a secret or an address of mail; and the file it goes
// to, which never grows past its size.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/LoopbackAccountServer.h"
#include "accounts/RotatingLog.h"
#include "accounts/ServerProcess.h"

namespace accounts {
namespace {

using nlohmann::json;

TEST(AccessLog, OneJsonLinePerRequestWithNoSecretOrAddressOfMail) {
  // Declared before the server, so that both outlive it and the callback that refers to them.
  // Requests are handled off the test's own thread, hence the lock.
  std::mutex m;
  std::vector<std::string> lines;
  ServerOptions o;
  o.accessLog = [&](const std::string& line) {
    std::lock_guard lock(m);
    lines.push_back(line);
  };
  LoopbackAccountServer server(FastSettings(), o);
  httplib::Client c("127.0.0.1", server.port);
  const std::string email = "ann@example.com", password = "ann-secret-1";
  auto post = [&](const std::string& path, const json& body, const httplib::Headers& h = {}) {
    // No response gives a null value, which contains no idToken, so the sign-up assertion fails
    // before the tokens are read.
    auto r = c.Post(path, h, body.dump(), "application/json");
    return r ? json::parse(r->body, nullptr, false) : json();
  };
  const json up = post("/v1/accounts/signUp", {{"email", email}, {"password", password}});
  ASSERT_TRUE(up.contains("idToken"));
  const std::string id = up["idToken"], refresh = up["refreshToken"];
  post("/v1/accounts/refresh", {{"refreshToken", refresh}});
  c.Get("/v1/accounts/me", {{"Authorization", "Bearer " + id}});
  post("/v1/accounts/sendPasswordReset", {{"email", email}});
  // A made-up code, expected to be refused: a failed request is logged too, and neither its code
  // nor its new password may show.
  post("/v1/accounts/resetPassword",
       {{"email", email}, {"code", "123456"}, {"newPassword", "another-secret"}});
  // Puts the address in the path and the token in the query, where logging the raw URL would
  // expose both; the route must read "-" instead.
  c.Get("/v1/accounts/" + email + "?token=" + id);                             // no such route
  c.Post("/v1/accounts/signIn", std::string(20000, ' '), "application/json");  // too large

  struct Expected {
    std::string method, route;
    int status;
  };
  // Matched by position: the client waits for each answer before it sends the next request, so
  // line i belongs to request i.
  const std::vector<Expected> expected = {
      {"POST", "/v1/accounts/signUp", 200},
      {"POST", "/v1/accounts/refresh", 200},
      {"GET", "/v1/accounts/me", 200},
      {"POST", "/v1/accounts/sendPasswordReset", 200},
      {"POST", "/v1/accounts/resetPassword", 400},
      {"GET", "-", 404},
      {"POST", "/v1/accounts/signIn", 413},
  };
  // A line may be written after its answer has reached the client, so the server stops before the
  // lines are counted.
  server.server.Stop();
  std::lock_guard lock(m);
  ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (size_t i = 0; i < lines.size(); ++i) {
    // Parsing without exceptions turns a malformed line into a value that is not an object, and
    // the assertion then prints that line.
    const json j = json::parse(lines[i], nullptr, false);
    ASSERT_TRUE(j.is_object()) << lines[i];
    EXPECT_EQ(j.value("method", ""), expected[i].method) << lines[i];
    EXPECT_EQ(j.value("route", ""), expected[i].route) << lines[i];
    EXPECT_EQ(j.value("status", 0), expected[i].status) << lines[i];
    EXPECT_TRUE(j["ms"].is_number() && j["ms"].get<double>() >= 0) << lines[i];
    EXPECT_EQ(j.value("peer", ""), "127.0.0.1") << lines[i];
    EXPECT_TRUE(std::regex_match(j.value("time", ""), iso)) << lines[i];
    // In a URL "@" is written %40, so "ann%40" catches the encoded address, which a search for the
    // plain one would miss.
    for (const std::string& secret : {email, std::string("ann%40"), password, id, refresh,
                                      std::string("123456"), std::string("another-secret")})
      EXPECT_EQ(lines[i].find(secret), std::string::npos) << lines[i];
  }
}

// Gives each test a new folder; `path` names a log in it that does not exist yet.
class Rotating : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/slots-log-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    path = (dir / "access.log").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  static std::string Read(const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::filesystem::path dir;
  std::string path;
};

TEST_F(Rotating, NeverPassesItsSizeKeepsThreeOldFilesAndWholeLines) {
  {
    std::ofstream(path) << "from before\n";
    chmod(path.c_str(), 0644);
  }
  RotatingLog log(path, 1024, 3);
  std::string error;
  ASSERT_TRUE(log.Open(error)) << error;
  std::string last;
  // Each line is 47 to 49 characters plus a newline, 9,890 bytes in all. Four files of 1,024 hold
  // at most 4,096, so the oldest lines have to go.
  for (int i = 0; i < 200; ++i) {
    last = "line " + std::to_string(i) + " " + std::string(40, 'x');
    log.Write(last);
  }
  for (const std::string& p : {path, path + ".1", path + ".2", path + ".3"}) {
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0) << p;
    EXPECT_LE(st.st_size, 1024) << p;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    const std::string text = Read(p);
    ASSERT_FALSE(text.empty()) << p;
    EXPECT_EQ(text.back(), '\n') << p;
    std::istringstream in(text);
    // The tail of a line split between two files would lack the "line " prefix and fail here.
    for (std::string line; std::getline(in, line);)
      EXPECT_TRUE(line == "from before" || (line.rfind("line ", 0) == 0 && line.size() > 45))
          << p << ": " << line;
  }
  EXPECT_FALSE(std::filesystem::exists(path + ".4"));
  EXPECT_NE(Read(path).find(last + "\n"), std::string::npos) << "the newest in the current file";
  EXPECT_EQ(Read(path + ".3").find("from before"), std::string::npos) << "the oldest went";
}

TEST_F(Rotating, AFolderInItsPlaceIsAClearError) {
  // A directory cannot be opened for writing, so Open has to fail, and its message must name the
  // path.
  std::filesystem::create_directory(path);
  RotatingLog log(path, 4096, 3);
  std::string error;
  EXPECT_FALSE(log.Open(error));
  EXPECT_NE(error.find("access.log"), std::string::npos) << error;
  log.Write("dropped, not a crash");
}

// The server program writes its access log into its folder by default.
TEST_F(Rotating, TheServerWritesItsAccessLogIntoItsFolder) {
  ServerProcess server({"--data", dir.string(), "--port", "0", "--insecure-fast-hashing"},
                       (dir / "stderr.log").string());
  ASSERT_GT(server.port, 0);
  httplib::Client c("127.0.0.1", server.port);
  ASSERT_TRUE(c.Get("/health"));
  // Kill waits for the process to end, so the log is read after its last write.
  server.Kill(SIGTERM);
  // The whole file is parsed as one value, so this passes only if the single request left a single
  // line.
  const json j = json::parse(Read(path), nullptr, false);
  ASSERT_TRUE(j.is_object()) << Read(path);
  EXPECT_EQ(j.value("route", ""), "/health");
  EXPECT_EQ(j.value("status", 0), 200);
}

}  // namespace
}  // namespace accounts
