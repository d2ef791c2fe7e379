// The account server under attack over loopback: raw bytes from clients that
// trickle, idle, flood or send too much, each with the answer it must get,
// while an honest client's /health is still answered. Deadlines are shortened
// so that every case ends in a second or two.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "accounts/LoopbackAccountServer.h"
#include "accounts/ServerProcess.h"

namespace accounts {
namespace {

using SteadyClock = std::chrono::steady_clock;

double MsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// A client socket from `from` (any 127.x.y.z: each its own peer address).
class Raw {
 public:
  Raw(int port, const char* from = "127.0.0.1") {
    _fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in me{};
    me.sin_family = AF_INET;
    inet_pton(AF_INET, from, &me.sin_addr);
    bind(_fd, reinterpret_cast<sockaddr*>(&me), sizeof me);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    connected = connect(_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~Raw() {
    if (_fd >= 0) close(_fd);
  }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  bool Send(const std::string& bytes) {
    return send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  // Everything until the server closes or `ms` pass; `closed` tells which.
  std::string Read(int ms, bool* closed = nullptr) {
    std::string got;
    const auto end = SteadyClock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now()).count();
      pollfd p{_fd, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
      char buf[4096];
      const ssize_t n = recv(_fd, buf, sizeof buf, 0);
      if (n <= 0) {
        if (closed) *closed = true;
        return got;
      }
      got.append(buf, static_cast<size_t>(n));
    }
    if (closed) *closed = false;
    return got;
  }
  // The status of the first answer read whole within `ms`, or 0.
  int Status(int ms) {
    const std::string got = Whole(ms);
    return got.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(got.substr(9, 3)) : 0;
  }
  // The first answer, once it is whole or `ms` have passed.
  std::string Whole(int ms) {
    std::string got;
    const auto end = SteadyClock::now() + std::chrono::milliseconds(ms);
    while (SteadyClock::now() < end) {
      const auto head = got.find("\r\n\r\n");
      if (head != std::string::npos) {
        const auto length = got.find("Content-Length: ");
        const size_t body = length == std::string::npos ? 0 : std::stoul(got.substr(length + 16));
        if (got.size() >= head + 4 + body) break;
      }
      pollfd p{_fd, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      char buf[4096];
      const ssize_t n = recv(_fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }

  // Whether anything (or the end) has arrived.
  bool Ready() {
    pollfd p{_fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }

  bool connected = false;

 private:
  int _fd = -1;
};

ServerOptions Tight() {
  ServerOptions o;
  o.requestMs = 600;
  o.maxPerAddress = 8;
  o.maxConnections = 600;
  o.busyAnswerMs = 200;
  return o;
}

std::string Post(const std::string& path, const std::string& body, const std::string& extra = "") {
  return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" + extra +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string kHealth = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";

class Attack : public testing::Test {
 protected:
  // An honest client's /health from its own address, in milliseconds (-1: no answer).
  double Health() {
    Raw c(server.port, "127.0.0.1");
    const auto start = SteadyClock::now();
    if (!c.Send(kHealth) || c.Status(2000) != 200) return -1;
    return MsSince(start);
  }

  LoopbackAccountServer server{FastSettings(), Tight()};
};

// One request each: what it sends and the answer it must get before its body
// (if any) is read. Status 0: the server closes without an answer.
TEST_F(Attack, OversizedOrUnreadableRequestsAreRefusedFromTheirHead) {
  struct Case {
    const char* attack;
    std::string bytes;
    int status;
  };
  std::string manyHeaders = "GET /health HTTP/1.1\r\nHost: x\r\n";
  for (int i = 0; i < 100; ++i) manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
  const std::vector<Case> cases = {
      {"a 512 MB body declared",
       "POST /v1/accounts/signIn HTTP/1.1\r\nHost: x\r\nContent-Length: 536870912\r\n\r\n", 413},
      {"a 9 MB photo without a token",
       "POST /me/photos HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; "
       "boundary=b\r\nContent-Length: 9437184\r\n\r\n",
       413},
      {"a JSON body over 16 KB", Post("/v1/accounts/signIn", std::string(20000, ' ')), 413},
      {"a gzip body",
       Post("/v1/accounts/signIn", std::string(10, 'x'), "Content-Encoding: gzip\r\n"), 415},
      {"100 headers", manyHeaders + "\r\n", 431},
      {"a 20 KB header",
       "GET /health HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n", 431},
      {"not HTTP", "HELLO THERE\r\n\r\n", 400},
      {"a broken form",
       "POST /me/photos HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; "
       "boundary=b\r\nContent-Length: 5\r\n\r\nhello",
       400},
  };
  for (const Case& c : cases) {
    Raw r(server.port);
    ASSERT_TRUE(r.connected);
    r.Send(c.bytes);
    bool closed = false;
    const std::string answer = r.Read(1500, &closed);
    const int status = answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
    EXPECT_EQ(status, c.status) << c.attack << ": " << answer.substr(0, 200);
    EXPECT_TRUE(closed) << c.attack << ": the connection is not kept";
    EXPECT_EQ(answer.find("xception"), std::string::npos) << c.attack;
    EXPECT_EQ(answer.find("what"), std::string::npos) << c.attack;
  }
  EXPECT_GE(Health(), 0);
}

// A chunked body has no length to judge: it is cut off where it passes the
// limit, and what was sent is never all read.
TEST_F(Attack, AChunkedBodyIsCutOffAtTheLimitAsItStreams) {
  Raw r(server.port);
  r.Send(
      "POST /v1/accounts/signIn HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Transfer-Encoding: chunked\r\n\r\n");
  const std::string chunk = "1000\r\n" + std::string(4096, 'x') + "\r\n";
  int sent = 0;
  while (sent < 64 && r.Send(chunk)) ++sent;  // 256 KB offered
  EXPECT_EQ(r.Status(1500), 413);
}

// Bytes trickled, or none at all: the whole request must be in within the
// request time however often a byte arrives, and the connection is closed.
TEST_F(Attack, TrickledAndIdleConnectionsAreClosedByAnAbsoluteDeadline) {
  Raw idle(server.port);
  Raw trickle(server.port);
  const std::string head = "GET /health HTTP/1.1\r\nHost: x\r\nX-Slow: ";
  const auto start = SteadyClock::now();
  bool closed = false;
  for (size_t i = 0; i < 40 && !closed; ++i) {
    trickle.Send(std::string(1, head[i % head.size()]));
    trickle.Read(50, &closed);  // one byte every 50 ms: never idle for long
  }
  const double ms = MsSince(start);
  EXPECT_TRUE(closed) << "still open after " << ms << " ms";
  EXPECT_LT(ms, 1500);
  bool idleClosed = false;
  idle.Read(1500, &idleClosed);
  EXPECT_TRUE(idleClosed);
}

// Slow clients from many addresses hold only a buffer each: others are
// answered at once while they wait.
TEST(AttackSlow, HundredsOfSlowClientsDoNotDelayOthers) {
  // The slow ones may hold their connections for a minute: a server that gave each a
  // thread of its own would leave /health unanswered all that time. How fast it is
  // answered is the benchmark's to measure; here it only has to be answered at all.
  ServerOptions o = Tight();
  o.requestMs = 60000;
  LoopbackAccountServer server(FastSettings(), o);
  std::vector<std::unique_ptr<Raw>> slow;
  for (int i = 0; i < 300; ++i) {
    const std::string from = "127.0.1." + std::to_string(1 + i % 250);
    slow.push_back(std::make_unique<Raw>(server.port, from.c_str()));
    slow.back()->Send("GET /health HTTP/1.1\r\nHost: x\r\n");  // never finished
  }
  for (int i = 0; i < 5; ++i) {
    Raw c(server.port, "127.0.0.1");
    ASSERT_TRUE(c.Send(kHealth));
    EXPECT_EQ(c.Status(5000), 200) << "another client is answered while they hang on";
  }
}

// The connections of one address are capped; other addresses are let in.
TEST_F(Attack, OneAddressGetsNoMoreThanItsShareOfConnections) {
  std::vector<std::unique_ptr<Raw>> held;
  for (int i = 0; i < 8; ++i) held.push_back(std::make_unique<Raw>(server.port, "127.0.0.9"));
  for (auto& h : held) {  // answered, so surely let in, and kept alive
    h->Send(kHealth);
    ASSERT_EQ(h->Status(2000), 200);
  }
  Raw ninth(server.port, "127.0.0.9");
  ninth.Send(kHealth);
  EXPECT_EQ(ninth.Status(1000), 503);
  EXPECT_GE(Health(), 0) << "another address is served";
}

// Sign-ins beyond what the hash lane holds are told to come back, with
// Retry-After, after a short while (a flood cannot spin on refusals);
// nobody else waits behind them.
TEST(AttackHashing, AFullHashQueueAnswers503WithRetryAfterAndOthersStillGetAnswers) {
  ServerOptions o = Tight();
  o.hashWorkers = 1;
  o.hashQueue = 2;
  o.maxPerAddress = 200;
  ServiceSettings s;  // the shipped hash cost: each sign-in takes real time
  LoopbackAccountServer server(s, o);
  const std::string body =
      nlohmann::json{{"email", "flood@example.com"}, {"password", "some-guess-1"}}.dump();
  std::vector<std::unique_ptr<Raw>> flood;
  for (int i = 0; i < 40; ++i) {
    const std::string from = "127.0.2." + std::to_string(1 + i);
    flood.push_back(std::make_unique<Raw>(server.port, from.c_str()));
    flood.back()->Send(Post("/v1/accounts/signIn", body));
  }
  Raw honest(server.port);
  honest.Send(kHealth);
  EXPECT_EQ(honest.Status(2000), 200);
  int waiting = 0;  // sign-ins not yet answered when the honest client was
  for (auto& f : flood) waiting += !f->Ready();
  EXPECT_GT(waiting, 0) << "answered ahead of the hashes";
  int busy = 0, retryAfter = 0;
  for (auto& f : flood) {
    const std::string a = f->Whole(2000);
    if (a.rfind("HTTP/1.1 503", 0) == 0) {
      ++busy;
      retryAfter += a.find("Retry-After: ") != std::string::npos;
    }
  }
  EXPECT_GT(busy, 20);
  EXPECT_EQ(retryAfter, busy);
}

// A store whose look-up of one address waits until the test lets it go: a
// sign-in for it holds the one hashing worker as long as the test wants.
class HeldStore : public SqliteStore {
 public:
  using SqliteStore::SqliteStore;
  std::optional<UserRecord> UserByEmail(const std::string& email) override {
    if (email == "hold@example.com") {
      entered.set_value();
      released.wait();
    }
    return SqliteStore::UserByEmail(email);
  }
  std::promise<void> entered;
  std::shared_future<void> released;
};

// Work queued for a client that has hung up is dropped, not hashed.
TEST(AttackHashing, SignInsOfClientsThatLeftAreDroppedUnhashed) {
  char tmpl[] = "/tmp/slots-held-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  HeldStore store(dir + "/accounts.db");
  std::promise<void> release;
  store.released = release.get_future().share();
  OutboxSender outbox(dir + "/outbox.txt");
  ManualClock clock;
  AccountService service(store, outbox, clock, FastSettings());
  std::mutex m;
  std::vector<std::string> lines;
  ServerOptions o = Tight();
  o.hashWorkers = 1;
  o.hashWaitMs = 60000;
  o.log = [&](const std::string& l) {
    std::lock_guard lock(m);
    lines.push_back(l);
  };
  HttpServer server(service, o);
  std::string error;
  const int port = server.Start(error);
  ASSERT_GT(port, 0) << error;
  auto body = [](const char* email) {
    return nlohmann::json{{"email", email}, {"password", "some-guess-1"}}.dump();
  };
  Raw first(port, "127.0.3.1");  // holds the one hashing worker
  first.Send(Post("/v1/accounts/signIn", body("hold@example.com")));
  ASSERT_EQ(store.entered.get_future().wait_for(std::chrono::seconds(10)),
            std::future_status::ready);
  for (int i = 0; i < 5; ++i) {
    const std::string from = "127.0.3." + std::to_string(2 + i);
    Raw gone(port, from.c_str());
    gone.Send(Post("/v1/accounts/signIn", body("gone@example.com")));
  }  // each closed at once
  const auto until = SteadyClock::now() + std::chrono::seconds(5);
  while (server.HashesWaiting() < 5 && SteadyClock::now() < until) std::this_thread::yield();
  ASSERT_EQ(server.HashesWaiting(), 5);
  release.set_value();
  EXPECT_EQ(first.Status(5000), 401);
  Raw last(port, "127.0.3.9");  // queued behind the dropped ones: answered in turn
  last.Send(Post("/v1/accounts/signIn", body("last@example.com")));
  EXPECT_EQ(last.Status(5000), 401);
  server.Stop();
  std::lock_guard lock(m);
  int dropped = 0, hashed = 0;
  for (const auto& l : lines) {
    dropped += l.find("dropped: the client left") != std::string::npos;
    hashed += l.rfind("POST /v1/accounts/signIn 401", 0) == 0;
  }
  EXPECT_EQ(dropped, 5) << testing::PrintToString(lines);
  EXPECT_EQ(hashed, 2) << "only the two that stayed";
  std::filesystem::remove_all(dir);
}

// A store that fails: the answer says so in general terms, the log says why.
class FailingStore : public SqliteStore {
 public:
  using SqliteStore::SqliteStore;
  std::optional<UserRecord> UserByEmail(const std::string& email) override {
    if (email == "boom@example.com")
      throw std::runtime_error("storage: disk I/O error\nDETAIL: Key (email)=(boom@example.com)");
    return SqliteStore::UserByEmail(email);
  }
};

TEST(AttackStorage, AStorageFailureIsLoggedAndNotTold) {
  char tmpl[] = "/tmp/slots-failing-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  FailingStore store(dir + "/accounts.db");
  OutboxSender outbox(dir + "/outbox.txt");
  ManualClock clock;
  AccountService service(store, outbox, clock, FastSettings());
  std::mutex m;
  std::vector<std::string> lines;
  ServerOptions o = Tight();
  o.log = [&](const std::string& l) {
    std::lock_guard lock(m);
    lines.push_back(l);
  };
  HttpServer server(service, o);
  std::string error;
  const int port = server.Start(error);
  ASSERT_GT(port, 0) << error;
  Raw c(port);
  c.Send(Post("/v1/accounts/signIn",
              nlohmann::json{{"email", "boom@example.com"}, {"password", "some-guess-1"}}.dump()));
  const std::string answer = c.Whole(3000);
  EXPECT_EQ(answer.rfind("HTTP/1.1 500", 0), 0u) << answer;
  EXPECT_EQ(answer.find("disk"), std::string::npos) << answer;
  server.Stop();
  std::lock_guard lock(m);
  const std::string all = testing::PrintToString(lines);
  EXPECT_NE(all.find("POST /v1/accounts/signIn failed: storage: disk I/O error"), std::string::npos)
      << all;
  EXPECT_EQ(all.find("DETAIL"), std::string::npos) << "its first line only";
  std::filesystem::remove_all(dir);
}

// Stop() while a client trickles: the server is gone within the drain time.
TEST(AttackDrain, StopReturnsWithinTheDrainTimeWhateverTheClientsDo) {
  ServerOptions o = Tight();
  o.requestMs = 60000;
  o.drainMs = 300;
  auto server = std::make_unique<LoopbackAccountServer>(FastSettings(), o);
  std::vector<std::unique_ptr<Raw>> slow;
  for (int i = 0; i < 20; ++i) {
    const std::string from = "127.0.4." + std::to_string(1 + i);
    slow.push_back(std::make_unique<Raw>(server->port, from.c_str()));
    slow.back()->Send("GET /health HTTP/1.1\r\n");
  }
  const auto start = SteadyClock::now();
  server->server.Stop();
  EXPECT_LT(MsSince(start), 1000);
  bool closed = false;
  slow.front()->Read(500, &closed);
  EXPECT_TRUE(closed);
}

// Stop() while clients pour in: the accepts waiting on every thread race the
// listener's close, and whoever got in, even at the last moment, is let go.
TEST(AttackDrain, StopWhileClientsPourInLetsEveryoneGo) {
  ServerOptions o = Tight();
  o.requestMs = 60000;
  o.drainMs = 300;
  o.maxPerAddress = 1000;
  o.maxConnections = 4000;
  LoopbackAccountServer server(FastSettings(), o);
  std::atomic<bool> pouring{true};
  std::mutex m;
  std::condition_variable some;
  std::vector<std::unique_ptr<Raw>> in;
  std::vector<std::thread> clients;
  for (int t = 0; t < 4; ++t)
    clients.emplace_back([&, t] {
      const std::string from = "127.0.5." + std::to_string(1 + t);
      while (pouring) {
        auto c = std::make_unique<Raw>(server.port, from.c_str());
        if (!c->connected) break;  // the listener has closed
        c->Send("GET /health HTTP/1.1\r\n");
        std::lock_guard lock(m);
        in.push_back(std::move(c));
        some.notify_all();
      }
    });
  {
    std::unique_lock lock(m);  // some are in, more are coming
    some.wait_for(lock, std::chrono::seconds(10), [&] { return in.size() >= 40; });
  }
  server.server.Stop();
  pouring = false;
  for (auto& c : clients) c.join();
  ASSERT_FALSE(in.empty());
  int open = 0;
  for (auto& c : in) {
    bool closed = false;
    c->Read(1000, &closed);
    open += !closed;
  }
  EXPECT_EQ(open, 0) << "of " << in.size() << " connections, still held after Stop()";
}

// The limits, called as the router calls the service, each client by its address.
class AttackLimits : public testing::Test {
 protected:
  std::string SignIn(const std::string& email, const std::string& password,
                     const std::string& address) {
    auto r = server.service.SignIn(email, password, address);
    return r.ok() ? "ok" : r.error().code;
  }
  LoopbackAccountServer server;
};

// Guesses from elsewhere lock the guesser out, never the owner.
TEST_F(AttackLimits, ALockoutHoldsTheGuesserNotTheOwner) {
  ASSERT_TRUE(server.service.SignUp("own@example.com", "owner-secret", "203.0.113.5").ok());
  for (int i = 0; i < 20; ++i) {
    server.clock.Advance(60 * 1000);
    SignIn("own@example.com", "guess-" + std::to_string(i), "198.51.100.1");
  }
  EXPECT_EQ(SignIn("own@example.com", "owner-secret", "198.51.100.1"), "TooManyRequests");
  EXPECT_EQ(SignIn("own@example.com", "owner-secret", "203.0.113.5"), "ok");
}

// 200 guesses at once get no more tries than 200 one after another.
TEST_F(AttackLimits, SimultaneousGuessesAreCountedBeforeTheyAreTried) {
  ASSERT_TRUE(server.service.SignUp("par@example.com", "owner-secret", "203.0.113.6").ok());
  std::atomic<int> tried{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 200; ++i)
    threads.emplace_back([&, i] {
      const std::string address = "198.51.100." + std::to_string(i % 2);
      tried += SignIn("par@example.com", "guess", address) == "WrongPassword";
    });
  for (auto& t : threads) t.join();
  EXPECT_LE(tried.load(), 2 * server.service.settings().signInPerAccount.free);
}

// Photos: so many an hour, counted as they come, and so many bytes a day.
TEST(AttackPhotos, OnePosterUploadsNoMoreThanItsShare) {
  ServiceSettings s = FastSettings();
  s.photoBytesPerDay = 3 * 1024 * 1024 + 512 * 1024;
  s.photosPerPoster = {4, 4, 60 * 60 * 1000};
  LoopbackAccountServer server(s);
  SocialService& social = server.service.social();
  auto login = social.Login("pix@example.com", "pix-secret-1", "Pix", "", "203.0.113.9");
  ASSERT_TRUE(login.ok()) << login.error().message;
  const SocialUser me = social.Owner(login.value().accessToken).value();
  const std::string png = "\x89PNG\r\n\x1a\n";
  const std::string mega = png + std::string(1024 * 1024 - png.size(), 'x');
  auto post = [&](const std::string& image) {
    auto r = social.PostPhoto(me, "", image);
    return r.ok() ? std::string("ok") : r.error().code;
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(post(mega), "ok") << i;
  EXPECT_EQ(post(mega), "QuotaExceeded") << "the day's bytes";
  EXPECT_EQ(post(png + "small"), "ok") << "what still fits";
  EXPECT_EQ(post(png + "small"), "TooManyRequests") << "the hour's count";
  server.clock.Advance(24LL * 60 * 60 * 1000 + 1);
  EXPECT_EQ(post(mega), "ok") << "a day later";
}

// One address makes only so many accounts; another is not held back.
TEST_F(AttackLimits, SignUpIsLimitedPerAddress) {
  int made = 0;
  for (int i = 0; i < 40; ++i) {
    made += server.service
                .SignUp("many" + std::to_string(i) + "@example.com", "secret-long", "198.51.100.2")
                .ok();
  }
  EXPECT_EQ(made, server.service.settings().signUpPerAddress.free) << "then one a second at most";
  EXPECT_TRUE(server.service.SignUp("other@example.com", "secret-long", "198.51.100.3").ok());
}

// A wrong address and a wrong password answer alike.
TEST_F(AttackLimits, SignInSaysNothingOfWhichAddressesHaveAccounts) {
  ASSERT_TRUE(server.service.SignUp("real@example.com", "owner-secret", "203.0.113.7").ok());
  const auto wrong = server.service.SignIn("real@example.com", "not-it-at-all", "198.51.100.4");
  const auto none = server.service.SignIn("none@example.com", "not-it-at-all", "198.51.100.4");
  ASSERT_FALSE(wrong.ok());
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(wrong.error().code, none.error().code);
  EXPECT_EQ(wrong.error().message, none.error().message);
  EXPECT_EQ(wrong.error().status, none.error().status);
  EXPECT_EQ(wrong.error().field, none.error().field);
}

// Handing codes to whoever asks is for a server nobody else can reach.
TEST(AttackStartUp, PhoneAutoVerifyStartsOnlyOnLoopbackAndWarns) {
  char tmpl[] = "/tmp/slots-autoverify-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  struct Case {
    const char* host;
    bool starts;
  };
  for (const Case c : {Case{"0.0.0.0", false}, Case{"192.0.2.1", false}, Case{"::", false},
                       Case{"127.0.0.1", true}}) {
    const std::string log = dir + "/" + c.host + ".log";
    ServerProcess p({"--data", dir, "--host", c.host, "--port", "0", "--phone-auto-verify"}, log);
    EXPECT_EQ(p.port > 0, c.starts) << c.host;
    const int status = p.Kill(SIGTERM);
    std::ifstream in(log);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (c.starts) {
      EXPECT_NE(text.find("WARNING: --phone-auto-verify"), std::string::npos) << text;
      EXPECT_EQ(status, 0) << "SIGTERM drains and ends well";
    } else {
      EXPECT_NE(text.find("only with a loopback --host"), std::string::npos) << c.host << text;
      EXPECT_EQ(status, 2) << c.host;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace accounts
