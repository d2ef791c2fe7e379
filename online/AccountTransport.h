#pragma once
// How the game reaches the account service: a server over HTTPS (plain HTTP
// only to this machine), or the same service code in-process on a file of the
// data folder when no server is set. Both speak the service's JSON interface.
//
// The server: $SLOTS_ACCOUNT_URL, else "url" in account_server.json in the data
// folder; an https server with a certificate of its own names it with
// $SLOTS_ACCOUNT_CA or "ca_file" there. Called from a background thread.
#include <memory>
#include <string>

#include "accounts/Router.h"

namespace slots {

class AccountTransport {
 public:
  virtual ~AccountTransport() = default;
  // Blocks; an answer that never came is status 0 with NetworkRequestFailed.
  virtual accounts::Reply Send(const accounts::Request& request) = 0;

  // The server in the settings, or the in-process service; null with the
  // reason in `error` when the settings name an address the game refuses.
  static std::unique_ptr<AccountTransport> FromSettings(std::string& error);
};

struct AccountServerSettings {
  std::string url;
  std::string caFile;
  static AccountServerSettings Load();
};

// Replaces `path` with `text` through a temporary file, readable by the owner
// only from its first byte; false (the old file kept) when it cannot.
bool WriteOwnerOnly(const std::string& path, const std::string& text);

// True for https, and for http to a loopback address.
bool AllowedAccountUrl(const std::string& url);

// The in-process service on `dbPath`, with verification codes appended to `outboxPath`.
std::unique_ptr<AccountTransport> LocalAccountTransport(const std::string& dbPath,
                                                        const std::string& outboxPath,
                                                        accounts::ServiceSettings settings = {});
std::unique_ptr<AccountTransport> HttpAccountTransport(const std::string& url,
                                                       const std::string& caFile = "");
#ifdef __EMSCRIPTEN__
// The page's client: the browser's fetch (the browser checks the certificate).
std::unique_ptr<AccountTransport> FetchAccountTransport(const std::string& url);
#endif

}  // namespace slots
