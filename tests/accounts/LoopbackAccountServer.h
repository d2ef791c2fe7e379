#pragma once
// For tests: the account server on 127.0.0.1 and a free port, in this
// process, on a fresh file (or the store it is given), with a clock the test moves and the lowest
// password hashing cost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "accounts/HttpServer.h"
#include "accounts/OpenStore.h"
#include "accounts/SqliteStore.h"

namespace accounts {

inline ServiceSettings FastSettings() {
  ServiceSettings s;
  s.cost = HashCost::TestOnly();
  return s;
}

class LoopbackAccountServer {
 public:
  // `storeAt`: a store's setting (OpenStore.h); empty: an SQLite file in `dir`.
  explicit LoopbackAccountServer(ServiceSettings settings = FastSettings(),
                                 ServerOptions options = {}, const std::string& storeAt = "")
      : dir(MakeDir()),
        store(OpenStore(storeAt.empty() ? (dir / "accounts.db").string() : storeAt)),
        outbox((dir / "outbox.txt").string()),
        service(*store, outbox, clock, settings),
        server(service, std::move(options)) {
    std::string error;
    port = server.Start(error);
    if (port < 0) ADD_FAILURE() << error;
  }
  ~LoopbackAccountServer() {
    server.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
  // The code of the last text message to `phone`, from the outbox.
  std::string LastCode(const std::string& phone) const {
    std::ifstream in(dir / "outbox.txt");
    std::string line, code;
    while (std::getline(in, line))
      if (line.find(" " + phone + " ") != std::string::npos) code = line.substr(line.size() - 6);
    return code;
  }

  std::filesystem::path dir;
  ManualClock clock;
  std::unique_ptr<AccountStore> store;
  OutboxSender outbox;
  AccountService service;
  HttpServer server;
  int port = -1;

 private:
  static std::filesystem::path MakeDir() {
    char tmpl[] = "/tmp/slots-accounts-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (!d) throw std::runtime_error("no temporary folder");
    return d;
  }
};

}  // namespace accounts
