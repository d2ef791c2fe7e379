#pragma once
// The service's secret keys, one set per purpose, so that a key leaked or
// rotated for one purpose touches no other: "token" signs identity tokens,
// "refresh" marks refresh tokens as ours, "code" keys the digests of
// verification codes. Each key has an id, carried by what it signed; the
// first key of a purpose signs, the others are still checked, so a rotation
// is a new first line and a restart, the old key removed once what it signed
// has expired.
//
// The server reads them from an owner-only file, never from the database it
// signs for; the game's in-process service, alone on its device, keeps them in
// its own store.
#include <optional>
#include <string>
#include <vector>

#include "accounts/Store.h"

namespace accounts {

struct Key {
  std::string id;
  std::string secret;  // raw bytes
};

class KeyRing {
 public:
  static constexpr const char* kPurposes[] = {"token", "refresh", "code"};

  // The file's keys: lines of "<purpose> <id> <secret in base64url>", '#'
  // comments. A missing file is made, owner-only, with a fresh key for each
  // purpose; one that others can read or write is refused, as is one that
  // lacks a purpose or holds a malformed line. Nothing with `error` set.
  static std::optional<KeyRing> Load(const std::string& path, std::string& error);
  // Keys kept in `store`'s secrets, made there on first use.
  static KeyRing FromStore(AccountStore& store);

  // Signs: the first key of `purpose`.
  const Key& Active(const std::string& purpose) const;
  // The key of `purpose` with `id`, or none.
  const Key* Find(const std::string& purpose, const std::string& id) const;
  // Every key of `purpose`, the signing one first.
  const std::vector<Key>& All(const std::string& purpose) const;

 private:
  struct Set {
    std::string purpose;
    std::vector<Key> keys;
  };
  std::vector<Set> _sets;
};

}  // namespace accounts
