/*
 * Implements AccountStore on a single SQLite connection that all threads of the process share. The
 * constructor opens and migrates the file, so a constructed store is ready for use. After that,
 * calls take turns on one recursive mutex: a statement comes from the cache wrapped in a Query,
 * which keeps the mutex until the call has read its results. Query is only declared here and
 * defined in the source file, which keeps statement handling out of the interface.
 */
#pragma once
// The embedded store: one SQLite file in WAL mode. One connection, its
// statements prepared once and bound, never built from input. Several
// processes may open the same file; SQLite's locks order their writes.
#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>

#include "accounts/Store.h"

namespace accounts {

// Public methods may be called from several threads; the private helpers differ in whether they
// lock, as noted on each.
class SqliteStore : public AccountStore {
 public:
  // Creates the file (owner-only) and its tables when missing, and brings an
  // older file's schema up to date; throws std::runtime_error with the reason
  // when the file cannot be opened or was written by newer code.
  explicit SqliteStore(const std::string& path);
  // Finalizes the cached statements and closes the connection, so no call may still be running.
  ~SqliteStore() override;
  // The object owns a raw connection and its statements; a copy would close them twice.
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  void Ping() override;
  int SchemaVersion() override;
  std::string Secret(const std::string& name, const std::string& fresh) override;
  Insert InsertUser(const UserRecord& user) override;
  std::optional<UserRecord> UserByUid(const std::string& uid) override;
  std::optional<UserRecord> UserByEmail(const std::string& email) override;
  std::optional<UserRecord> UserByPhone(const std::string& phone) override;
  std::optional<UserRecord> UserBySocialId(const std::string& socialId) override;
  bool UpdateProfile(const std::string& uid, const std::string& displayName,
                     const std::string& photoUrl) override;
  int64_t CountUsersWithEmail(const std::string& email) override;

  // Throws if a constraint refuses the row, where InsertUser reports Exists.
  void InsertSession(const SessionRecord& session) override;
  std::optional<SessionRecord> SessionById(const std::string& sid) override;
  std::optional<SessionRecord> SessionByRefresh(const std::string& refreshHash) override;
  void RevokeSession(const std::string& sid) override;
  bool RotateRefresh(const std::string& sid, const std::string& oldHash, const std::string& newHash,
                     int64_t now) override;
  void RevokeSessionsOf(const std::string& uid, const std::string& keepSid) override;
  bool SetPassword(const std::string& uid, const std::string& passwordHash) override;
  bool DeleteUser(const std::string& uid) override;

  void PutVerification(const VerificationRecord& v) override;
  std::optional<VerificationRecord> VerificationById(const std::string& idHash) override;
  std::optional<VerificationRecord> VerificationByResend(const std::string& resendHash) override;
  int CountCodeAttempt(const std::string& idHash) override;
  bool UseVerification(const std::string& idHash) override;
  void PutEmailCode(const EmailCodeRecord& code) override;
  std::optional<EmailCodeRecord> EmailCode(const std::string& uid,
                                           const std::string& purpose) override;
  int CountEmailCodeAttempt(const std::string& uid, const std::string& purpose) override;
  bool UseEmailCode(const std::string& uid, const std::string& purpose) override;
  bool SetEmailVerified(const std::string& uid) override;

  // Hit counts without refusing, Take counts only within a limit; both write the same row for a
  // key, so they must agree on its window. Times are in milliseconds.
  Counter Hit(const std::string& key, int64_t now, int64_t windowMs) override;
  Counter Read(const std::string& key) override;
  void Clear(const std::string& key) override;
  bool Take(const std::string& key, int64_t now, const Limit& limit) override;
  void Refund(const std::string& key) override;
  int64_t RemoveExpired(int64_t now, int64_t limitsBefore) override;

  Insert InsertSocialUser(const SocialUser& user) override;
  std::optional<SocialUser> SocialUserByEmail(const std::string& email) override;
  std::optional<SocialUser> SocialUserById(const std::string& id) override;
  void InsertSocialToken(const std::string& tokenHash, const std::string& socialId,
                         int64_t expiresAt) override;
  std::optional<std::string> SocialTokenOwner(const std::string& tokenHash, int64_t now) override;
  void RevokeSocialToken(const std::string& tokenHash) override;
  void AddFriends(const std::string& a, const std::string& b) override;
  std::vector<SocialUser> Friends(const std::string& socialId) override;
  int64_t InsertPost(const SocialPost& post) override;
  std::vector<SocialPost> Posts(const std::string& socialId) override;
  int64_t PostedBytes(const std::string& socialId, int64_t since) override;

 private:
  // One use of a cached statement, holding _mutex for its lifetime.
  class Query;
  // Locks. `sql` must be a literal or static string, as the cache keeps the pointer.
  Query Prepare(const char* sql);
  // Does not lock; throws on any error.
  void Exec(const char* sql);
  // Does not lock; SchemaVersion is the locking way in.
  int UserVersion();
  // Called once, from the constructor, before other threads can see the store.
  void Migrate();
  // Shared body of the four UserBy lookups; the value is bound, never joined to the SQL.
  std::optional<UserRecord> UserWhere(const char* sql, const std::string& value);

  sqlite3* _db = nullptr;
  // Keyed by the address of the SQL text, not its content. Entries stay until the destructor, so
  // the map grows only with the number of distinct statements in the code.
  std::map<const char*, sqlite3_stmt*> _statements;
  // Guards _db and _statements. Recursive because Prepare and Query lock in turn, and methods such
  // as DeleteUser hold it around both.
  std::recursive_mutex _mutex;
};

}  // namespace accounts
