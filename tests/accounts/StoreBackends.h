#pragma once
// For tests: both stores behind one face, each on a fresh database, so that
// one test body runs on SQLite and on PostgreSQL alike.
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "accounts/AccountService.h"
#include "accounts/OpenStore.h"
#include "accounts/Router.h"
#include "accounts/SqliteStore.h"
#include "accounts/TestPostgres.h"

namespace accounts {

class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  // The setting a server is given (a file or a URL).
  virtual std::string where() const = 0;
  // SQL run past the store, to set up old or damaged databases.
  virtual void Exec(const std::string& sql) = 0;
  std::unique_ptr<AccountStore> Open() const { return OpenStore(where(), 8); }

  // "sqlite" or "postgresql"; null with `error` set when it cannot run here.
  static std::unique_ptr<StoreBackend> Make(const std::string& kind, std::string& error);
};

class SqliteBackend : public StoreBackend {
 public:
  SqliteBackend() {
    char tmpl[] = "/tmp/slots-store-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("no temporary folder");
    _dir = tmpl;
  }
  ~SqliteBackend() override {
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  std::string where() const override { return _dir + "/accounts.db"; }
  void Exec(const std::string& sql) override {
    sqlite3* db = nullptr;
    sqlite3_open(where().c_str(), &db);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string why = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(why);
  }

 private:
  std::string _dir;
};

class PostgresBackend : public StoreBackend {
 public:
  explicit PostgresBackend(std::string url) : _url(std::move(url)) {}
  // One server for the whole test program; a database for each backend.
  static TestPostgres& Server() {
    static TestPostgres server;
    return server;
  }
  std::string where() const override { return _url; }
  void Exec(const std::string& sql) override {
    PGconn* c = PQconnectdb(_url.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const auto st = PQresultStatus(r);
    const std::string why = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throw std::runtime_error(why);
  }

 private:
  std::string _url;
};

inline std::unique_ptr<StoreBackend> StoreBackend::Make(const std::string& kind,
                                                        std::string& error) {
  if (kind == "sqlite") return std::make_unique<SqliteBackend>();
  TestPostgres& pg = PostgresBackend::Server();
  if (!pg.error().empty()) {
    error = pg.error();
    return nullptr;
  }
  const std::string url = pg.NewDatabase();
  if (url.empty()) {
    error = "cannot make a database";
    return nullptr;
  }
  return std::make_unique<PostgresBackend>(url);
}

// The service and its router on a fresh SQLite file, without a server, at
// the lowest hashing cost, on a clock the test moves.
template <class Store = SqliteStore>
struct InProcessService {
  static ServiceSettings Fast() {
    ServiceSettings s;
    s.cost = HashCost::TestOnly();
    return s;
  }
  SqliteBackend backend;
  Store store{backend.where()};
  OutboxSender outbox{"/dev/null"};
  ManualClock clock;
  AccountService service{store, outbox, clock, Fast()};
  Router router{service};
};

}  // namespace accounts
