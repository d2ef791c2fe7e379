#pragma once
// The shared store: one PostgreSQL database for any number of servers. A pool
// of connections, each preparing a statement the first time it runs it; every
// value is a bound parameter, never part of the SQL text. Limits count in one
// statement each (INSERT ... ON CONFLICT DO UPDATE), so servers counting at
// once all count.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "accounts/Store.h"

namespace accounts {

class PgStore : public AccountStore {
 public:
  // `conninfo`: a libpq URL ("postgresql://user@host:5432/accounts") or
  // "key=value" list; a password is best kept in ~/.pgpass or PGPASSWORD.
  // Connects, brings the schema up to date, and throws std::runtime_error
  // when the database cannot be reached or was written by newer code.
  explicit PgStore(const std::string& conninfo, int connections = 16);
  ~PgStore() override;
  PgStore(const PgStore&) = delete;
  PgStore& operator=(const PgStore&) = delete;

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

  struct Conn;
  class Lease;
  class Query;

 private:
  Lease Borrow();
  void Return(Conn* c);
  void Migrate();
  std::optional<UserRecord> UserWhere(const char* sql, const std::string& value);

  std::string _conninfo;
  size_t _max;
  std::vector<std::unique_ptr<Conn>> _all;
  std::vector<Conn*> _idle;
  std::mutex _mutex;
  std::condition_variable _freed;
};

}  // namespace accounts
