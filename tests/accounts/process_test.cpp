// The slots-server program itself: killed under load, it keeps every account
// it had answered for and starts again on its file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "accounts/ServerProcess.h"

namespace {

using accounts::ServerProcess;

// Calling this twice with the same folder makes the second process open what the first one left
// behind.
ServerProcess Start(const std::string& dir, const std::string& log) {
  return ServerProcess(
      {"--data", dir, "--port", "0", "--insecure-fast-hashing", "--sign-ups-per-hour", "100000"},
      log);
}

// Returns 0 when no answer came, as happens to requests cut off by the kill, so the caller can
// treat it like any status other than 200.
int Post(int port, const std::string& path, const std::string& body) {
  httplib::Client c("127.0.0.1", port);
  c.set_connection_timeout(2, 0);
  c.set_read_timeout(5, 0);
  auto r = c.Post(path, body, "application/json");
  return r ? r->status : 0;
}

// The password is derived from the address, so the address alone is enough to sign in later, and
// its "pw-" prefix gives the log check something to search for.
std::string Body(const std::string& email) {
  return nlohmann::json{{"email", email}, {"password", "pw-" + email}}.dump();
}

TEST(ServerProcess, KilledUnderLoadItKeepsEveryAnsweredAccountAndStartsAgain) {
  char tmpl[] = "/tmp/slots-server-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  // The log lies beside the data folder and not in it, so it has to be removed separately at the
  // end.
  const std::string log = dir + "-requests.log";
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kBeforeKill = 40;
#else
  constexpr int kBeforeKill = 300;
#endif
  std::vector<std::string> answered;
  {
    ServerProcess server = Start(dir, log);
    ASSERT_GT(server.port, 0);
    std::mutex m;
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t)
      clients.emplace_back([&, t] {
        for (int i = 0; !stop; ++i) {
          char email[64];
          std::snprintf(email, sizeof email, "u%d-%d@example.com", t, i);
          if (Post(server.port, "/v1/accounts/signUp", Body(email)) != 200) continue;
          std::lock_guard lock(m);
          answered.push_back(email);
          // Other threads may still have a 200 on its way when stop is set, so the list can end up
          // longer than kBeforeKill.
          if (answered.size() >= kBeforeKill) stop = true;
        }
      });
    while (!stop) std::this_thread::yield();
    // The threads are joined after the kill: requests in flight fail, and each thread then sees
    // stop and ends. From there on the list is read without the lock.
    server.Kill(SIGKILL);  // the clients are still sending
    for (auto& c : clients) c.join();
  }
  ASSERT_GE(answered.size(), static_cast<size_t>(kBeforeKill));

  ServerProcess again = Start(dir, log);
  ASSERT_GT(again.port, 0) << "starts again on the file it left";
  for (const std::string& email : answered)
    EXPECT_EQ(Post(again.port, "/v1/accounts/signIn", Body(email)), 200) << email;
  again.Kill(SIGTERM);

  // The sign-ins above went to the second process, so a 200 line for them shows that it wrote to
  // this log as well.
  std::ifstream in(log);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(text.find("POST /v1/accounts/signIn 200"), std::string::npos);
  EXPECT_EQ(text.find("pw-"), std::string::npos) << "no password in the log";
  EXPECT_EQ(text.find("example.com"), std::string::npos);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::remove(log, ec);
}

}  // namespace
