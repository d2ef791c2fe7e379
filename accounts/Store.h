#pragma once
// Everything the account service keeps, behind one interface, so that a shared
// database can replace the embedded file when several servers run. Nothing of
// a session lives only in a server's memory: every check reads from here.
// Secrets are stored as digests only (tokens as SHA-256, codes keyed).
//
// Every implementation is safe to call from many threads at once, binds every
// value as a parameter (no SQL is ever built from input), and throws
// std::runtime_error("storage: ...") when the database cannot answer; the
// message never carries a stored value.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace accounts {

struct UserRecord {
  std::string uid;
  std::string email;     // empty for phone and social accounts
  std::string phone;     // empty but for phone accounts
  std::string socialId;  // empty but for social accounts
  std::string passwordHash;
  std::string displayName;
  std::string photoUrl;
  std::string provider;  // "password", "phone", "social"
  int64_t createdAt = 0;
  bool emailVerified = false;
};

struct SessionRecord {
  std::string sid;
  std::string refreshHash;
  std::string uid;
  int64_t expiresAt = 0;
  bool revoked = false;
  // The refresh token this one replaced, and when: a client whose two
  // refreshes crossed may still present it for a moment.
  std::string previousHash;
  int64_t rotatedAt = 0;
};

// A code mailed to an account's address ("reset", "verify"): one live per
// account and purpose, a new one replacing it.
struct EmailCodeRecord {
  std::string uid;
  std::string purpose;
  std::string codeHash;
  int64_t expiresAt = 0;
  int attempts = 0;
  bool used = false;
};

struct VerificationRecord {
  std::string idHash;
  std::string resendHash;
  std::string phone;
  std::string codeHash;
  int64_t expiresAt = 0;
  int attempts = 0;
  bool used = false;
};

// Attempts counted under one key ("signin:account:...", "code:address:...").
struct Counter {
  int count = 0;
  int64_t windowStart = 0;
  int64_t lastAt = 0;
};

// Attempts allowed under one key: `free` at full speed, then each next one
// waits twice as long as the one before (from one second), and after `max`
// the key is refused until its window of `windowMs` has passed.
struct Limit {
  int free;
  int max;
  int64_t windowMs;
};

struct SocialUser {
  std::string id;
  std::string email;
  std::string name;
  std::string passwordHash;
  std::string pictureUrl;  // empty: the network's default picture
};

struct SocialPost {
  std::string socialId;
  std::string kind;  // "photo", "link", "request"
  std::string message;
  std::string link;  // the link shared, or the recipients of a request
  std::string title;
  std::string description;
  std::string picture;
  std::string image;  // the posted file's bytes
  int64_t createdAt = 0;
};

enum class Insert { Done, Exists };

class AccountStore {
 public:
  virtual ~AccountStore() = default;

  // Throws when the database cannot answer a query now (the health check).
  virtual void Ping() = 0;
  // The schema version this database is at (the code's, once opened).
  virtual int SchemaVersion() = 0;

  // A value kept once for every instance (the token signing key): the stored
  // one, or `fresh` when none was stored before.
  virtual std::string Secret(const std::string& name, const std::string& fresh) = 0;

  // Exists when the uid, e-mail, phone or social id is taken.
  virtual Insert InsertUser(const UserRecord& user) = 0;
  virtual std::optional<UserRecord> UserByUid(const std::string& uid) = 0;
  virtual std::optional<UserRecord> UserByEmail(const std::string& email) = 0;
  virtual std::optional<UserRecord> UserByPhone(const std::string& phone) = 0;
  virtual std::optional<UserRecord> UserBySocialId(const std::string& socialId) = 0;
  virtual bool UpdateProfile(const std::string& uid, const std::string& displayName,
                             const std::string& photoUrl) = 0;
  virtual int64_t CountUsersWithEmail(const std::string& email) = 0;

  virtual void InsertSession(const SessionRecord& session) = 0;
  virtual std::optional<SessionRecord> SessionById(const std::string& sid) = 0;
  virtual std::optional<SessionRecord> SessionByRefresh(const std::string& refreshHash) = 0;
  virtual void RevokeSession(const std::string& sid) = 0;
  // Replaces the session's refresh token, only if `oldHash` is still its
  // token and the session is live: of two refreshes with one token, one wins.
  virtual bool RotateRefresh(const std::string& sid, const std::string& oldHash,
                             const std::string& newHash, int64_t now) = 0;
  // Every session of `uid` but `keepSid` (may be empty: all of them).
  virtual void RevokeSessionsOf(const std::string& uid, const std::string& keepSid) = 0;
  // False when there is no such user.
  virtual bool SetPassword(const std::string& uid, const std::string& passwordHash) = 0;
  // The user and every session of theirs; false when there was no such user.
  virtual bool DeleteUser(const std::string& uid) = 0;

  virtual void PutVerification(const VerificationRecord& v) = 0;  // insert or replace
  virtual std::optional<VerificationRecord> VerificationById(const std::string& idHash) = 0;
  virtual std::optional<VerificationRecord> VerificationByResend(const std::string& resendHash) = 0;
  // Counts one attempt at the code and returns the attempts made so far, or
  // -1 when there is no such verification.
  virtual int CountCodeAttempt(const std::string& idHash) = 0;
  // True only for the one caller that marks an unused verification used.
  virtual bool UseVerification(const std::string& idHash) = 0;

  virtual void PutEmailCode(const EmailCodeRecord& code) = 0;  // replaces the account's last
  virtual std::optional<EmailCodeRecord> EmailCode(const std::string& uid,
                                                   const std::string& purpose) = 0;
  // Counts one try at the code; the tries so far, or -1 when there is none.
  virtual int CountEmailCodeAttempt(const std::string& uid, const std::string& purpose) = 0;
  // True only for the one caller that marks the unused code used.
  virtual bool UseEmailCode(const std::string& uid, const std::string& purpose) = 0;
  virtual bool SetEmailVerified(const std::string& uid) = 0;

  // Adds one to the key's count, starting a new window when the old one is
  // older than `windowMs`; returns the updated counter.
  virtual Counter Hit(const std::string& key, int64_t now, int64_t windowMs) = 0;
  virtual Counter Read(const std::string& key) = 0;
  virtual void Clear(const std::string& key) = 0;
  // Counts an attempt only if `limit` allows it, check and count in one
  // statement, so that attempts sent all at once cannot all pass the check:
  // true when it was counted.
  virtual bool Take(const std::string& key, int64_t now, const Limit& limit) = 0;
  // Takes one attempt back (it succeeded, or another limit refused it).
  virtual void Refund(const std::string& key) = 0;
  // Removes what no check will read again: sessions, codes and social tokens
  // expired or ended before `now`, and limits untouched since `limitsBefore`.
  // The rows removed.
  virtual int64_t RemoveExpired(int64_t now, int64_t limitsBefore) = 0;

  virtual Insert InsertSocialUser(const SocialUser& user) = 0;
  virtual std::optional<SocialUser> SocialUserByEmail(const std::string& email) = 0;
  virtual std::optional<SocialUser> SocialUserById(const std::string& id) = 0;
  virtual void InsertSocialToken(const std::string& tokenHash, const std::string& socialId,
                                 int64_t expiresAt) = 0;
  // The social id of a live token, or nothing.
  virtual std::optional<std::string> SocialTokenOwner(const std::string& tokenHash,
                                                      int64_t now) = 0;
  virtual void RevokeSocialToken(const std::string& tokenHash) = 0;
  virtual void AddFriends(const std::string& a, const std::string& b) = 0;
  virtual std::vector<SocialUser> Friends(const std::string& socialId) = 0;
  virtual int64_t InsertPost(const SocialPost& post) = 0;
  virtual std::vector<SocialPost> Posts(const std::string& socialId) = 0;
  // Bytes of the files `socialId` posted at `since` or later.
  virtual int64_t PostedBytes(const std::string& socialId, int64_t since) = 0;
};

}  // namespace accounts
