// The account server: one Argon2id hash at the shipped cost; identity-checked
// requests (GET /v1/accounts/me: signature, expiry, the session row, the user
// row) through the router alone and through HTTP with one server thread. Then,
// side by side, slots-server as deployed: on SQLite, on PostgreSQL, and three
// on PostgreSQL behind HAProxy, at 1, 50, 200 and 1000 connections: token-
// checked requests and sign-ins (at the shipped hashing cost) per second, p50
// and p99. --deployments=0 leaves that part out.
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

#include "LoadClient.h"
#include "accounts/HttpServer.h"
#include "accounts/Routes.h"
#include "accounts/ServerProcess.h"
#include "accounts/SqliteStore.h"
#include "accounts/TestBalancer.h"
#include "accounts/TestPostgres.h"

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
  r.path = routes::kMe.path;
  r.bearer = f.token;
  for (auto _ : state) {
    Reply reply = f.router->Handle(r);
    if (reply.status != 200) state.SkipWithError("refused");
    benchmark::DoNotOptimize(reply);
  }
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
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  const httplib::Headers h = {{"Authorization", "Bearer " + f.token}};
  for (auto _ : state) {
    auto r = c.Get(std::string(routes::kMe.path), h);
    if (!r || r->status != 200) state.SkipWithError("refused");
  }
  state.counters["requests/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(IdentityCheckedHttpOneServerThread)->UseRealTime();

// --- the deployments side by side

struct Deployment {
  std::string name;
  int port = -1;
  std::vector<ServerProcess> servers;
  std::unique_ptr<TestBalancer> balancer;
  std::string error;
};

std::string Raw(const Route& route, const std::string& headers, const std::string& body) {
  std::string r(route.method);
  r += " ";
  r += route.path;
  r += " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers;
  if (route.method == "POST")
    r +=
        "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  return r + "\r\n" + body;
}

// Accounts made once per deployment, enough that no more than three
// connections sign in to one at once (more at once would be counted against
// its limit): a token for the checked requests and the sign-in bodies.
struct Players {
  std::string token;
  std::vector<std::string> signIns;  // request bodies
};

std::string SignInBody(int i) {
  std::string email = "bench";
  (email += std::to_string(i)) += "@example.com";
  return nlohmann::json{{"email", email}, {"password", "bench-secret-" + std::to_string(i)}}.dump();
}

std::string From(int connection) {
  std::string from = "X-Forwarded-For: 198.18.";
  ((from += std::to_string(connection / 250)) += ".") += std::to_string(connection % 250 + 1);
  return from + "\r\n";
}

Players MakePlayers(int port, int count) {
  Players p;
  for (int i = 0; i < count; ++i) p.signIns.push_back(SignInBody(i));
  // 16 connections, each signing up every 16th account: few enough at once
  // that the server's bounded hashing queue takes them all.
  const bench::LoadResult made = bench::Load(
      port, 16,
      [&](int c, long n) {
        // Each from an address of its own: sign-ups are limited per address.
        const int i = static_cast<int>(c + n * 16) % count;
        return Raw(routes::kSignUp, From(i), p.signIns[static_cast<size_t>(i)]);
      },
      (count + 15) / 16, 0, 240);
  std::printf(
      "  %d sign-ups over 16 connections: %.1f/s, p50 %.0f ms, p99 %.0f ms, %ld failed %s\n", count,
      made.perSecond, made.p50Ms, made.p99Ms, made.failed + made.unanswered,
      made.Refusals().c_str());
  if (made.failed) p.signIns.clear();
  httplib::Client c("127.0.0.1", port);
  auto r = c.Post(std::string(routes::kSignIn.path), p.signIns.empty() ? "" : p.signIns[0],
                  "application/json");
  if (r && r->status == 200) p.token = nlohmann::json::parse(r->body)["idToken"];
  return p;
}

void PrintDeployments() {
  char tmpl[] = "/tmp/slots-bench-deploy-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  TestPostgres pg(true);  // durable: commits reach the disk as in a deployment
  std::vector<Deployment> all(3);
  auto start = [&](const std::string& name, const std::string& db, int instances) {
    Deployment d;
    d.name = name;
    std::vector<int> ports;
    for (int i = 0; i < instances; ++i) {
      const std::string data = dir + "/" + name + std::to_string(i);
      std::filesystem::create_directory(data);
      // The instances of one deployment share its key file, as they share the database.
      std::vector<std::string> args = {
          "--data", data, "--keys",          dir + "/" + name + ".keys",
          "--port", "0",  "--trusted-proxy", "127.0.0.1"};
      if (!db.empty()) args.insert(args.end(), {"--db", db});
      d.servers.emplace_back(args, data + ".log");
      ports.push_back(d.servers.back().port);
      if (d.servers.back().port < 0) d.error = "a server did not start";
    }
    d.port = ports.front();
    if (instances > 1) {
      d.balancer = std::make_unique<TestBalancer>(dir, ports, "inter 2s fall 3 rise 2");
      d.error = d.balancer->error();
      d.port = d.balancer->port;
    }
    return d;
  };
  all[0] = start("sqlite", "", 1);
  if (pg.error().empty()) {
    all[1] = start("pg", pg.NewDatabase(), 1);
    all[2] = start("pg3", pg.NewDatabase(), 3);
  } else {
    all[1].error = all[2].error = pg.error();
  }
  const char* labels[] = {"SQLite, 1 server", "PostgreSQL, 1 server", "PostgreSQL, 3 + HAProxy"};

  std::vector<Players> players(all.size());
  for (size_t d = 0; d < all.size(); ++d) {
    std::printf("%s:\n", labels[d]);
    if (all[d].error.empty()) players[d] = MakePlayers(all[d].port, 400);
  }
  std::printf(
      "\nslots-server as deployed (loopback, %u hardware threads; clients: one epoll "
      "thread)\n",
      std::thread::hardware_concurrency());
  std::printf("%-5s %-24s | %-40s | %-40s\n", "conns", "deployment",
              "GET /v1/accounts/me (token checked)", "sign-in (Argon2id, shipped cost)");
  std::printf("%-5s %-24s | %9s %8s %9s %11s | %9s %8s %9s %11s\n", "", "", "req/s", "p50 ms",
              "p99 ms", "failed/late", "req/s", "p50 ms", "p99 ms", "failed/late");
  for (int connections : {1, 50, 200, 1000}) {
    for (size_t d = 0; d < all.size(); ++d) {
      if (!all[d].error.empty() || players[d].token.empty()) {
        std::printf("%-5d %-24s | not run: %s\n", connections, labels[d],
                    all[d].error.empty() ? "no accounts made" : all[d].error.c_str());
        continue;
      }
      const Players& p = players[d];
      const std::string me = Raw(routes::kMe, "Authorization: Bearer " + p.token + "\r\n", "");
      const bench::LoadResult checked = bench::Load(
          all[d].port, connections, [&](int, long) { return me; }, 0, 3.0);
      // Every connection signs in at least once; 40 sign-ins at the least in all.
      const long each = std::max(1, 40 / connections);
      const bench::LoadResult signIns = bench::Load(
          all[d].port, connections,
          [&](int c, long n) {
            return Raw(routes::kSignIn, From(c),
                       p.signIns[static_cast<size_t>(c + n * connections) % p.signIns.size()]);
          },
          each, 0, 240);
      std::printf("%-5d %-24s | %9.0f %8.2f %9.2f %5ld/%-5ld | %9.1f %8.1f %9.1f %5ld/%-5ld\n",
                  connections, labels[d], checked.perSecond, checked.p50Ms, checked.p99Ms,
                  checked.failed, checked.unanswered, signIns.perSecond, signIns.p50Ms,
                  signIns.p99Ms, signIns.failed, signIns.unanswered);
      if (checked.failed || signIns.failed)
        std::printf("      refused: %s | %s\n", checked.Refusals().c_str(),
                    signIns.Refusals().c_str());
      std::fflush(stdout);
    }
  }
  all.clear();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace accounts

int main(int argc, char** argv) {
  bool deployments = true;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--deployments=0")
      deployments = false;
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (deployments) accounts::PrintDeployments();
  return 0;
}
