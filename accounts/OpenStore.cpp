/*
 * Picks the store's backend from the prefix of one string, case-sensitively; the connection count
 * matters only to PostgreSQL, and SQLite ignores it.
 */
#include "accounts/OpenStore.h"

#include "accounts/PgStore.h"
#include "accounts/SqliteStore.h"

namespace accounts {

bool IsPostgresUrl(const std::string& where) {
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<AccountStore> OpenStore(const std::string& where, int connections) {
  if (IsPostgresUrl(where)) return std::make_unique<PgStore>(where, connections);
  return std::make_unique<SqliteStore>(where);
}

}  // namespace accounts
