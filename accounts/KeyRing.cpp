/*
 * Loads and serves the secret keys, held as one list for each purpose in the order read. Load
 * opens the key file, making one first if there is none, checks its type and mode, then parses it
 * line by line into a ring; a failure on the way returns nothing and sets the error. FromStore
 * builds a ring of one key for each purpose from a store's secrets instead. Lookups go through
 * All, so an unknown purpose throws in Active and Find too.
 */
#include "accounts/KeyRing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sstream>
#include <stdexcept>

#include "accounts/Crypto.h"

namespace accounts {
namespace {

std::string FreshFile() {
  std::string text =
      "# The account server's keys: <purpose> <id> <secret>. The first key of a\n"
      "# purpose signs; put a new one first to rotate, and remove the old one once\n"
      "# what it signed has expired (identity tokens: an hour; refresh tokens: 30 days).\n";
  // Load parses these lines back at once, so the token used as a secret must decode to at least 32
  // bytes.
  for (const char* purpose : KeyRing::kPurposes)
    text += std::string(purpose) + " " + RandomToken("", 6) + " " + RandomToken("", 32) + "\n";
  return text;
}

}  // namespace

std::optional<KeyRing> KeyRing::Load(const std::string& path, std::string& error) {
  CryptoInit();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0 && errno == ENOENT) {
    // Written whole beside it, then linked into place: a server starting at
    // the same moment reads either no file or all of it, and one ring wins.
    const std::string part = path + ".new." + RandomToken("", 6);
    const int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const std::string text = FreshFile();
    const bool written =
        out >= 0 && ::write(out, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(out) == 0;
    if (out >= 0) ::close(out);
    // Unlike a rename, link fails when the path exists, so a ring another server put there is
    // never replaced; EEXIST counts as success and that ring is read below.
    const bool linked = written && (::link(part.c_str(), path.c_str()) == 0 || errno == EEXIST);
    ::unlink(part.c_str());
    if (!linked) {
      error = "cannot write the key file " + path;
      return std::nullopt;
    }
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (fd < 0) {
    error = "cannot read the key file " + path;
    return std::nullopt;
  }
  struct stat st {};
  // Checked on the open descriptor, so the file judged is the file read. Mode 0640 & 077 leaves
  // 040 and is refused; 0600 leaves 0.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) != 0) {
    ::close(fd);
    error = "the key file " + path + " must be a file only its owner can read (chmod 600)";
    return std::nullopt;
  }
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < (1 << 20);)
    text.append(buf, static_cast<size_t>(n));
  ::close(fd);

  KeyRing ring;
  for (const char* purpose : kPurposes) ring._sets.push_back({purpose, {}});
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string purpose, id, secret, extra;
    // A fourth word lands in extra, which makes the line malformed.
    fields >> purpose >> id >> secret >> extra;
    Key key{id, {}};
    Set* set = nullptr;
    for (Set& s : ring._sets)
      if (s.purpose == purpose) set = &s;
    // Line numbers only: the line holds a secret.
    const bool plainId = std::all_of(id.begin(), id.end(), [](unsigned char c) {
      return std::isalnum(c) || c == '-' || c == '_';
    });
    if (!set || id.empty() || id.size() > 32 || !plainId || !extra.empty() ||
        !FromBase64Url(secret, key.secret) || key.secret.size() < 32) {
      error = path + ":" + std::to_string(number) +
              ": not \"<token|refresh|code> <id of letters, digits, - and _> <secret of 32 "
              "bytes or more, base64url>\"";
      return std::nullopt;
    }
    // Ids need to differ only within a purpose, as Find looks in one set.
    if (ring.Find(purpose, id)) {
      error = path + ":" + std::to_string(number) + ": the id " + id + " is used twice";
      return std::nullopt;
    }
    set->keys.push_back(std::move(key));
  }
  for (const Set& s : ring._sets)
    if (s.keys.empty()) {
      error = path + " holds no " + s.purpose + " key";
      return std::nullopt;
    }
  return ring;
}

// A fresh token is offered on each call, but the store's answer is the key used. Its text serves
// as the secret as it stands, without the decoding Load does.
KeyRing KeyRing::FromStore(AccountStore& store) {
  CryptoInit();
  KeyRing ring;
  for (const char* purpose : kPurposes)
    ring._sets.push_back(
        {purpose,
         {Key{"local", store.Secret(std::string(purpose) + "-key", RandomToken("", 32))}}});
  return ring;
}

const std::vector<Key>& KeyRing::All(const std::string& purpose) const {
  for (const Set& s : _sets)
    if (s.purpose == purpose) return s.keys;
  throw std::logic_error("no key purpose " + purpose);
}

const Key& KeyRing::Active(const std::string& purpose) const {
  // Never empty: Load refuses a purpose without keys and FromStore gives each one.
  return All(purpose).front();
}

const Key* KeyRing::Find(const std::string& purpose, const std::string& id) const {
  for (const Key& k : All(purpose))
    if (k.id == id) return &k;
  return nullptr;
}

}  // namespace accounts
