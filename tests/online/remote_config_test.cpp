#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "online/RemoteConfigService.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"

namespace slots {
namespace {

using namespace std::chrono_literals;

// A tiny HTTP server on 127.0.0.1 and an ephemeral port, answering every
// request with one scripted reply. It stops when destroyed, and by itself
// after ten seconds whatever happens, so no test can hang on it.
class LocalHttpServer {
 public:
  struct Reply {
    Reply(int status, std::string body, std::string headers = "", bool silent = false)
        : status(status), body(std::move(body)), headers(std::move(headers)), silent(silent) {}
    int status;
    std::string body;
    std::string headers;  // extra header lines, each ending in \r\n
    bool silent;          // read the request, then never answer
  };

  explicit LocalHttpServer(Reply reply) : _reply(std::move(reply)) {
    _listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(_listen, 8) != 0 ||
        getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      ADD_FAILURE() << "cannot open a local port";
      return;
    }
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { Run(); });
  }
  ~LocalHttpServer() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    close(_listen);
  }

  std::string url(const std::string& path = "/config.json") const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }
  int requests() const { return _requests; }

 private:
  void Run() {
    const auto end = std::chrono::steady_clock::now() + 10s;
    std::vector<int> held;  // connections of a silent server, closed at the end
    while (!_stop && std::chrono::steady_clock::now() < end) {
      pollfd p{_listen, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int fd = accept(_listen, nullptr, nullptr);
      if (fd < 0) continue;
      ReadRequest(fd);
      ++_requests;
      if (_reply.silent) {
        held.push_back(fd);
        continue;
      }
      std::string out = "HTTP/1.1 " + std::to_string(_reply.status) + " X\r\n" + _reply.headers +
                        "Content-Length: " + std::to_string(_reply.body.size()) +
                        "\r\nConnection: close\r\n\r\n" + _reply.body;
      for (size_t sent = 0; sent < out.size();) {
        const ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      close(fd);
    }
    for (int fd : held) close(fd);
  }

  // Reads up to the blank line ending the headers; at most 16 KiB or 2 s.
  static void ReadRequest(int fd) {
    std::string got;
    char buf[1024];
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (got.find("\r\n\r\n") == std::string::npos && got.size() < 16384 &&
           std::chrono::steady_clock::now() < end) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
  }

  Reply _reply;
  int _listen = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::atomic<int> _requests{0};
  std::thread _thread;
};

// A port on which nothing listens: bound, then closed again.
std::string ClosedPortUrl() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

const std::map<std::string, ConfigDefault> kDefaults = {
    {"config_auth_type", std::string("email")},
    {"config_auth_reward", 2000},
    {"config_double_effect", 1},
};

RemoteConfigSettings Settings(std::string url) {
  RemoteConfigSettings s;
  s.url = std::move(url);
  s.timeoutSeconds = 1;
  s.minimumFetchIntervalSeconds = 60;
  return s;
}

class RemoteConfigFetch : public testing::Test {
 protected:
  void SetUp() override {
    Debug::ClearCaptured();
    DeviceClock::Set(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
  }
  void TearDown() override { DeviceClock::UseSystemClock(); }

  // Starts a fetch and waits (bounded) for its download, then runs the frame
  // that hands it to the main thread. Checks the hand-over happens there.
  FetchTask FetchAndDeliver(RemoteConfigService& service, TimeSpan cache = {}) {
    int calls = 0;
    std::thread::id thread;
    FetchTask task = service.Fetch(cache, [&](const FetchTask&) {
      ++calls;
      thread = std::this_thread::get_id();
    });
    EXPECT_TRUE(service.WaitForDownloads(5s));
    EXPECT_EQ(calls, 0) << "the completion must wait for the main thread";
    EXPECT_FALSE(task.isDone());
    service.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thread, std::this_thread::get_id());
    return task;
  }
};

TEST(ConfigValue, IntegerReadingOfText) {
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {
      {"2000", 2000},
      {"-5", -5},
      {"+7", 7},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", 0},  // out of range
      {"1.5", 0},
      {"12abc", 0},
      {" 12", 0},
      {"", 0},
      {"+", 0},
      {"email", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConfigValue(c.text, ConfigValue::Source::Remote).longValue(), c.value) << c.text;
}

TEST(RemoteConfigDefaults, ReadsBeforeAnyFetch) {
  RemoteConfigService service(Settings(""));
  EXPECT_EQ(service.GetValue("config_auth_reward").source(), ConfigValue::Source::Static);
  EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 0);
  service.SetDefaults(kDefaults);
  EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 2000);
  EXPECT_EQ(service.GetValue("config_auth_reward").stringValue(), "2000");
  EXPECT_EQ(service.GetValue("config_auth_type").stringValue(), "email");
  EXPECT_EQ(service.GetValue("config_auth_type").source(), ConfigValue::Source::Default);
  EXPECT_EQ(service.GetValue("unknown").stringValue(), "");
}

TEST_F(RemoteConfigFetch, GoodValuesActivateOverTheDefaults) {
  LocalHttpServer server({200,
                          R"({"config_auth_reward": 5000, "config_auth_type": "facebook",
                              "config_ratio": 1.5, "flag": true, "list": [1], "none": null})"});
  RemoteConfigService service(Settings(server.url()));
  service.SetDefaults(kDefaults);
  const FetchTask task = FetchAndDeliver(service);
  EXPECT_TRUE(task.isCompleted());
  EXPECT_EQ(service.info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(service.info().fetchTime, DeviceClock::Now());
  // Fetched values wait for activation.
  EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 2000);
  EXPECT_TRUE(service.Activate());
  EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 5000);
  EXPECT_EQ(service.GetValue("config_auth_reward").source(), ConfigValue::Source::Remote);
  EXPECT_EQ(service.GetValue("config_auth_type").stringValue(), "facebook");
  EXPECT_EQ(service.GetValue("config_ratio").stringValue(), "1.5");
  EXPECT_EQ(service.GetValue("config_double_effect").longValue(), 1);  // not supplied
  for (const char* key : {"flag", "list", "none"}) {
    EXPECT_EQ(service.GetValue(key).source(), ConfigValue::Source::Static) << key;
    EXPECT_TRUE(Debug::Contains(std::string("remote configuration: value of \"") + key +
                                "\" is not text or a number; ignored"));
  }
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(RemoteConfigFetch, FailuresKeepTheActiveValues) {
  LocalHttpServer notJson({200, "<html>hello</html>"});
  LocalHttpServer array({200, "[1, 2]"});
  LocalHttpServer error({500, R"({"config_auth_reward": 1})"});
  LocalHttpServer tooLarge({200, R"({"config_auth_text": ")" + std::string(5000, 'x') + "\"}"});
  LocalHttpServer redirectToFile({302, "", "Location: file:///etc/passwd\r\n"});
  const struct {
    std::string url;
    const char* log;
  } cases[] = {
      {notJson.url(), "remote configuration: the answer is not a JSON object of key to value"},
      {array.url(), "remote configuration: the answer is not a JSON object of key to value"},
      {error.url(), "remote configuration: HTTP status 500"},
      {tooLarge.url(), "remote configuration: the answer is larger than 1000 bytes"},
      {redirectToFile.url(), nullptr},
      {ClosedPortUrl(), nullptr},
      {"file:///etc/passwd", "remote configuration: only http and https addresses are fetched"},
      {"", "remote configuration: no address is set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Debug::ClearCaptured();
    RemoteConfigSettings settings = Settings(c.url);
    settings.maxBodyBytes = 1000;
    RemoteConfigService service(settings);
    service.SetDefaults(kDefaults);
    const FetchTask task = FetchAndDeliver(service);
    EXPECT_TRUE(task.isFaulted());
    EXPECT_EQ(service.info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(service.info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_FALSE(service.Activate());
    EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 2000);
    if (c.log) {
      EXPECT_TRUE(Debug::Contains(c.log));
    }
    // Every failure says why, in one line of its own.
    EXPECT_EQ(Debug::Captured().size(), 1u);
  }
}

TEST_F(RemoteConfigFetch, RedirectsAreFollowedOnlyAFewTimes) {
  // A server that sends every request back to itself.
  LocalHttpServer self({302, "", "Location: /again\r\n"});
  RemoteConfigService service(Settings(self.url()));
  const FetchTask task = FetchAndDeliver(service);
  EXPECT_TRUE(task.isFaulted());
  EXPECT_EQ(self.requests(), 4);  // the first request and three redirects
}

TEST_F(RemoteConfigFetch, AServerThatNeverAnswersTimesOut) {
  LocalHttpServer server({200, "{}", "", /*silent=*/true});
  RemoteConfigService service(Settings(server.url()));
  service.SetDefaults(kDefaults);
  const auto start = std::chrono::steady_clock::now();
  const FetchTask task = FetchAndDeliver(service);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(task.isFaulted());
  EXPECT_EQ(service.info().lastFetchFailureReason, FetchFailureReason::Error);
  EXPECT_GE(seconds, 0.9);
  EXPECT_LT(seconds, 3.0);
  EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 2000);
}

TEST_F(RemoteConfigFetch, ARefetchWithinTheMinimumIntervalIsThrottled) {
  LocalHttpServer server({200, R"({"config_auth_reward": 3000})"});
  RemoteConfigService service(Settings(server.url()));
  ASSERT_TRUE(FetchAndDeliver(service).isCompleted());
  const DateTime success = DeviceClock::Now();

  DeviceClock::Advance(TimeSpan::FromSeconds(59));
  EXPECT_TRUE(FetchAndDeliver(service).isFaulted());
  EXPECT_EQ(service.info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(service.info().lastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(service.info().throttledEndTime, success + TimeSpan::FromSeconds(60));
  EXPECT_EQ(server.requests(), 1);

  // Cached values young enough are served without asking.
  EXPECT_TRUE(FetchAndDeliver(service, TimeSpan::FromHours(1)).isCompleted());
  EXPECT_EQ(server.requests(), 1);

  DeviceClock::Advance(TimeSpan::FromSeconds(1));
  EXPECT_TRUE(FetchAndDeliver(service).isCompleted());
  EXPECT_EQ(server.requests(), 2);
}

TEST_F(RemoteConfigFetch, AnOlderFetchEndingFirstSeesTheLatestStillPending) {
  LocalHttpServer fast({200, R"({"config_auth_reward": 1})"});
  RemoteConfigService service(Settings(""));
  std::vector<int> order;
  service.Fetch({}, [&](const FetchTask&) { order.push_back(1); });  // fails at once
  service.settings().url = fast.url();
  service.Fetch({}, [&](const FetchTask&) {
    order.push_back(2);
    EXPECT_EQ(service.info().lastFetchStatus, LastFetchStatus::Success);
  });
  ASSERT_TRUE(service.WaitForDownloads(5s));
  EXPECT_EQ(service.info().lastFetchStatus, LastFetchStatus::Pending);
  service.Poll();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace slots
