#pragma once
// The store a server runs on, named by one setting: a postgresql:// (or
// postgres://) URL for a database shared by several servers, else the path
// of an SQLite file for one host.
#include <memory>
#include <string>

#include "accounts/Store.h"

namespace accounts {

bool IsPostgresUrl(const std::string& where);

// Throws std::runtime_error with the reason when the store cannot be opened.
std::unique_ptr<AccountStore> OpenStore(const std::string& where, int connections = 16);

}  // namespace accounts
