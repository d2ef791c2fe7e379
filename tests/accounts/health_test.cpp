// The health check asks the store, so a balancer stops sending players to a
// server that has lost its database.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "accounts/StoreBackends.h"

namespace accounts {
namespace {

class Unplugged : public SqliteStore {
 public:
  using SqliteStore::SqliteStore;
  void Ping() override {
    if (down) throw std::runtime_error("storage: gone");
  }
  bool down = false;
};

TEST(Health, AnswersFromTheStoreAndFailsWhenTheStoreDoes) {
  InProcessService<Unplugged> f;
  Router& router = f.router;
  Unplugged& store = f.store;
  Request r;
  r.method = "GET";
  r.path = "/health";
  Reply up = router.Handle(r);
  EXPECT_EQ(up.status, 200);
  EXPECT_EQ(nlohmann::json::parse(up.body)["store"], "ok");
  store.down = true;
  Reply down = router.Handle(r);
  EXPECT_EQ(down.status, 503);
  EXPECT_EQ(down.body.find("gone"), std::string::npos) << "the reason stays in the server";
}

}  // namespace
}  // namespace accounts
