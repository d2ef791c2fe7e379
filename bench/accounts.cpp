// The account server: one Argon2id hash at the shipped cost; identity-checked
// requests (GET /v1/accounts/me: signature, expiry, the session row, the user
// row) through the router alone and through HTTP with one server thread; and
// 200 clients at once, each with its own connection, reporting p50/p99.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "accounts/HttpServer.h"
#include "accounts/SqliteStore.h"

namespace accounts {
namespace {

// A whole account service in its own temporary folder, with one user signed up whose token the
// benchmarks send. Each benchmark function builds its own, outside the timed loop.
struct Fixture {
  Fixture() {
    // An array rather than a literal pointer, because mkdtemp writes the final name over the X
    // characters.
    char tmpl[] = "/tmp/slots-bench-accounts-XXXXXX";
    dir = mkdtemp(tmpl);
    store = std::make_unique<SqliteStore>(dir + "/accounts.db");
    outbox = std::make_unique<OutboxSender>(dir + "/outbox.txt");
    ServiceSettings s;
    s.cost = HashCost::TestOnly();  // sign-up is not what is measured here
    service = std::make_unique<AccountService>(*store, *outbox, clock, s);
    router = std::make_unique<Router>(*service);
    token = service->SignUp("bench@example.com", "bench-secret", "b").value().idToken;
  }
  ~Fixture() {
    // Taken down from the top: the router was built on the service and the service on the store.
    // The store goes before the folder is removed, so the database file is no longer in use by
    // then.
    router.reset();
    service.reset();
    store.reset();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  SystemClock clock;
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<OutboxSender> outbox;
  std::unique_ptr<AccountService> service;
  std::unique_ptr<Router> router;
  std::string token;
};

void Argon2idHash(benchmark::State& state) {
  // Done once before the loop, so the setup is not counted as hashing time.
  CryptoInit();
  for (auto _ : state) benchmark::DoNotOptimize(HashPassword("a password", HashCost::Default()));
}
// A single hash is slow by design, so the longer minimum time gathers more iterations to average.
BENCHMARK(Argon2idHash)->Unit(benchmark::kMillisecond)->MinTime(2);

void IdentityCheckedRouter(benchmark::State& state) {
  Fixture f;
  Request r;
  r.method = "GET";
  r.path = "/v1/accounts/me";
  r.bearer = f.token;
  for (auto _ : state) {
    Reply reply = f.router->Handle(r);
    // A refusal could skip part of the work and make the rate look better than it is, so it marks
    // the run as failed.
    if (reply.status != 200) state.SkipWithError("refused");
    benchmark::DoNotOptimize(reply);
  }
  // kIsRate divides the count by the measured time: 5000 iterations in 0.5 s show as 10000 per
  // second.
  state.counters["requests/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(IdentityCheckedRouter);

void IdentityCheckedHttpOneServerThread(benchmark::State& state) {
  Fixture f;
  ServerOptions o;
  o.threads = 1;
  HttpServer server(*f.service, o);
  std::string error;
  const int port = server.Start(error);
  httplib::Client c("127.0.0.1", port);
  // One connection serves the whole loop, so connecting is not paid again at each request.
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  const httplib::Headers h = {{"Authorization", "Bearer " + f.token}};
  for (auto _ : state) {
    auto r = c.Get("/v1/accounts/me", h);
    if (!r || r->status != 200) state.SkipWithError("refused");
  }
  state.counters["requests/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The server works on another thread, whose time the benchmark thread's CPU clock would miss; wall
// time includes it.
BENCHMARK(IdentityCheckedHttpOneServerThread)->UseRealTime();

void TwoHundredClients(benchmark::State& state) {
  Fixture f;
  HttpServer server(*f.service, ServerOptions{});
  std::string error;
  const int port = server.Start(error);
  // One iteration sends 200 * 50 = 10000 requests.
  constexpr int kClients = 200, kEach = 50;
  for (auto _ : state) {
    // One list per client: each thread appends only to its own, so no lock is needed. Only the
    // failure count is shared, and it is atomic.
    std::vector<std::vector<double>> ms(kClients);
    std::atomic<int> failed{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    // `i` is captured by value because the loop goes on changing it; the other captures are
    // references, valid because every thread is joined before they go out of scope.
    for (int i = 0; i < kClients; ++i)
      threads.emplace_back([&, i] {
        httplib::Client c("127.0.0.1", port);
        c.set_keep_alive(true);
        c.set_tcp_nodelay(true);
        const httplib::Headers h = {{"Authorization", "Bearer " + f.token}};
        for (int k = 0; k < kEach; ++k) {
          const auto t0 = std::chrono::steady_clock::now();
          auto r = c.Get("/v1/accounts/me", h);
          if (!r || r->status != 200) ++failed;
          ms[i].push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                  .count());
        }
      });
    // The lists may be read only after all the threads have ended.
    for (auto& t : threads) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<double> all;
    for (auto& v : ms) all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    // Positions in the sorted list: with 10000 samples the median is read at index 5000 and the
    // 99th percentile at 9900.
    state.counters["p50_ms"] = all[all.size() / 2];
    state.counters["p99_ms"] = all[all.size() * 99 / 100];
    // The time runs from before the first thread starts until the last is joined, so thread
    // start-up and connecting count too.
    state.counters["requests/s"] = static_cast<double>(all.size()) / seconds;
    // Counters are assigned, not added up, so the report shows the last iteration's values.
    state.counters["failed"] = failed.load();
  }
}
BENCHMARK(TwoHundredClients)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace accounts

BENCHMARK_MAIN();
