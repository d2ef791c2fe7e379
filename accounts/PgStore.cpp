/*
 * Keeps accounts, sessions, codes, rate limits and social data in PostgreSQL through libpq, over a
 * bounded pool of connections. A store method builds a Query, binds values by position and runs
 * it; the run borrows a connection through a Lease, prepares the statement there on first use, and
 * gives the connection back while the rows stay with the Query. The pool's lists are shared
 * between threads under one mutex. Outside Migrate each statement commits by itself, so a check
 * and the change that depends on it sit in one SQL statement. The constructor migrates the schema
 * before other methods can run.
 */
#include "accounts/PgStore.h"

#include <libpq-fe.h>

#include <map>
#include <stdexcept>

#include "accounts/Schema.h"

namespace accounts {
namespace {

// The types of the parameters we bind (pg_type's oids).
constexpr Oid kText = 25, kInt8 = 20, kBytea = 17;
constexpr const char* kUniqueViolation = "23505";

struct ResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultFree>;

// The primary message only: the detail line may quote a stored value.
std::string Why(const PGresult* r, PGconn* c) {
  // libpq gives a null result when it runs out of memory or cannot send, and then only the
  // connection has a message.
  const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  std::string why = primary ? primary : PQerrorMessage(c);
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  return "storage: " + why;
}

}  // namespace

// One pooled connection with what belongs to its server session. Prepared statements live in that
// session, so the map must be emptied whenever pg is replaced.
struct PgStore::Conn {
  PGconn* pg = nullptr;
  // Keyed by the pointer, not by the characters: a statement must be a string literal, or text
  // that outlives the pool, since a reused address would find another statement's name.
  std::map<const char*, std::string> prepared;  // statement text -> its name here
  bool broken = false;
  ~Conn() {
    if (pg) PQfinish(pg);
  }
};

// A connection borrowed from the pool, handed back when this ends.
class PgStore::Lease {
 public:
  Lease(PgStore& s, Conn* c) : _store(s), _conn(c) {}
  // The source forgets its connection; otherwise both destructors would return it and two threads
  // could borrow it at once.
  Lease(Lease&& o) noexcept : _store(o._store), _conn(o._conn) { o._conn = nullptr; }
  ~Lease() {
    if (_conn) _store.Return(_conn);
  }
  Conn* operator->() const { return _conn; }
  Conn& operator*() const { return *_conn; }

  // A statement without parameters (a transaction's edges, the migrations).
  void Exec(const char* sql) {
    ResultPtr r(PQexec(_conn->pg, sql));
    const auto st = PQresultStatus(r.get());
    // Rows count as success too, because the advisory lock in Migrate is taken with a SELECT.
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      // A failed statement on a live connection leaves it usable; only a lost connection is
      // marked, and the next Borrow replaces it.
      if (PQstatus(_conn->pg) != CONNECTION_OK) _conn->broken = true;
      throw std::runtime_error(Why(r.get(), _conn->pg));
    }
  }

 private:
  PgStore& _store;
  Conn* _conn;
};

// One statement's run: binds by position, runs on a borrowed connection,
// keeps the rows after the connection is back in the pool.
class PgStore::Query {
 public:
  Query(PgStore& store, const char* sql) : _store(store), _sql(sql) {}
  // Text and blobs go in binary format, where the wire form is the bytes themselves and the length
  // passed along counts.
  Query& Bind(const std::string& v) { return Add(v, kText, 1); }
  Query& BindBlob(const std::string& v) { return Add(v, kBytea, 1); }
  // Sent as decimal text, which libpq reads up to its terminating zero; the binary form would need
  // the eight bytes in network order.
  Query& Bind(int64_t v) { return Add(std::to_string(v), kInt8, 0); }

  // Runs the statement; false when it broke a unique constraint, which the
  // caller answers; throws on any other failure.
  bool Run() {
    // The lease ends with this call, so no connection is held while the caller reads rows; libpq
    // has the whole result in client memory by then.
    Lease c = _store.Borrow();
    Run(*c);
    return !_unique;
  }
  // Looks the statement up on this connection, prepares it if it is new there, then executes it
  // with the bound values. A unique violation is noted in _unique instead of thrown.
  void Run(Conn& c) {
    auto it = c.prepared.find(_sql);
    if (it == c.prepared.end()) {
      // Names run s0, s1, s2 by the size of the map. They stay unique on a connection because
      // entries are never removed singly, only all together when the session is replaced.
      std::string name = std::to_string(c.prepared.size());
      name.insert(name.begin(), 's');
      ResultPtr p(
          PQprepare(c.pg, name.c_str(), _sql, static_cast<int>(_types.size()), _types.data()));
      if (PQresultStatus(p.get()) != PGRES_COMMAND_OK) {
        if (PQstatus(c.pg) != CONNECTION_OK) c.broken = true;
        throw std::runtime_error(Why(p.get(), c.pg));
      }
      it = c.prepared.emplace(_sql, name).first;
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& v : _values) {
      // These pointers borrow from _values, which must not change until the statement has been
      // executed.
      values.push_back(v.data());
      lengths.push_back(static_cast<int>(v.size()));
    }
    _result.reset(PQexecPrepared(c.pg, it->second.c_str(), static_cast<int>(values.size()),
                                 values.data(), lengths.data(), _formats.data(), 0));
    const auto st = PQresultStatus(_result.get());
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return;
    const char* state = PQresultErrorField(_result.get(), PG_DIAG_SQLSTATE);
    // The error result is kept, so rows() and changed() both give 0 after a clash; a caller that
    // must tell a clash from no match has to look at what Run returned.
    if (state && std::string(state) == kUniqueViolation) {
      _unique = true;
      return;
    }
    if (PQstatus(c.pg) != CONNECTION_OK) c.broken = true;
    throw std::runtime_error(Why(_result.get(), c.pg));
  }

  int rows() const { return _result ? PQntuples(_result.get()) : 0; }
  int64_t changed() const {
    // libpq gives the count as text, and an empty string for a command that counts nothing.
    const char* n = _result ? PQcmdTuples(_result.get()) : nullptr;
    return n && *n ? std::stoll(n) : 0;
  }
  std::string Text(int row, int col) const {
    // A null column comes out as an empty string, since libpq gives it length 0. Using the length
    // keeps the copy exact.
    return std::string(PQgetvalue(_result.get(), row, col), PQgetlength(_result.get(), row, col));
  }
  int64_t Int(int row, int col) const {
    // Null reads as 0, so a caller cannot tell it from a stored 0.
    return PQgetisnull(_result.get(), row, col) ? 0 : std::stoll(Text(row, col));
  }
  // Text results show bytea in hex; this gives back the bytes.
  std::string Blob(int row, int col) const {
    if (PQgetisnull(_result.get(), row, col)) return {};
    size_t n = 0;
    unsigned char* bytes = PQunescapeBytea(
        reinterpret_cast<const unsigned char*>(PQgetvalue(_result.get(), row, col)), &n);
    if (!bytes) throw std::runtime_error("storage: out of memory");
    std::string out(reinterpret_cast<const char*>(bytes), n);
    // The buffer was allocated by libpq and has to be freed by libpq's own function.
    PQfreemem(bytes);
    return out;
  }

 private:
  Query& Add(std::string v, Oid type, int format) {
    _values.push_back(std::move(v));
    _types.push_back(type);
    _formats.push_back(format);
    return *this;
  }

  PgStore& _store;
  const char* _sql;
  std::vector<std::string> _values;
  std::vector<Oid> _types;
  std::vector<int> _formats;
  ResultPtr _result;
  bool _unique = false;
};

namespace {

PGconn* Connect(const std::string& conninfo) {
  // Blocks until connected or failed. A failed attempt still returns an object, which holds the
  // reason and must be finished, so the message is copied before PQfinish.
  PGconn* pg = PQconnectdb(conninfo.c_str());
  if (PQstatus(pg) != CONNECTION_OK) {
    std::string why = PQerrorMessage(pg);
    PQfinish(pg);
    while (!why.empty() && why.back() == '\n') why.pop_back();
    throw std::runtime_error("storage: cannot reach the database: " + why);
  }
  // Quiet: the server's notices ("relation exists, skipping") are not ours to print.
  PQsetNoticeProcessor(
      pg, [](void*, const char*) {}, nullptr);
  return pg;
}

}  // namespace

// The pool holds at least one connection, since with a limit of 0 Borrow would wait forever.
// Migrate makes the first one here, so an unreachable database or a schema that is too new throws
// out of the constructor.
PgStore::PgStore(const std::string& conninfo, int connections)
    : _conninfo(conninfo), _max(static_cast<size_t>(std::max(1, connections))) {
  Migrate();
}

// Defined here, where Conn is a complete type. Each Conn closes its own connection, so no Lease
// may outlive the store.
PgStore::~PgStore() = default;

// Gives an idle connection, or opens a new slot while there are fewer than _max, or waits until
// one is returned. The wait has no time limit, so a thread that already holds a Lease should not
// ask for another: with a pool of one it would wait for itself.
PgStore::Lease PgStore::Borrow() {
  std::unique_lock lock(_mutex);
  _freed.wait(lock, [this] { return !_idle.empty() || _all.size() < _max; });
  Conn* c = nullptr;
  if (!_idle.empty()) {
    // The last one returned goes out first, so a light load keeps using the same few connections
    // and their prepared statements.
    c = _idle.back();
    _idle.pop_back();
  } else {
    // The slot is counted under the lock before it is connected, so threads arriving together
    // cannot pass _max.
    _all.push_back(std::make_unique<Conn>());
    c = _all.back().get();
  }
  // Connecting can take long; without the lock, other threads go on borrowing and returning
  // meanwhile.
  lock.unlock();
  // Made before connecting, so that if Connect throws, the slot still goes back to the pool and
  // the next borrower tries again.
  Lease lease(*this, c);
  // A connection that failed, or that was never made, is made again here:
  // the statement that found it broken was answered with an error, and the
  // next one runs on a fresh connection rather than guessing what ran.
  if (!c->pg || c->broken || PQstatus(c->pg) != CONNECTION_OK) {
    if (c->pg) PQfinish(c->pg);
    // Cleared before Connect, which may throw: a stale pointer left here would be finished a
    // second time.
    c->pg = nullptr;
    c->prepared.clear();
    c->broken = false;
    c->pg = Connect(_conninfo);
  }
  return lease;
}

// Called by the Lease's destructor. A broken connection goes back as well, since Borrow is the
// place that repairs it.
void PgStore::Return(Conn* c) {
  {
    std::lock_guard lock(_mutex);
    _idle.push_back(c);
  }
  _freed.notify_one();
}

// Brings the schema up to kSchemaVersion in one transaction, so a failure part way leaves the old
// schema and version. If the table says 2 and the program knows 4, migrations 3 and 4 run in the
// order of the list and the table then holds 4.
void PgStore::Migrate() {
  Lease c = Borrow();
  c.Exec("BEGIN");
  try {
    // One server migrates at a time; the others wait here, then find it done.
    c.Exec("SELECT pg_advisory_xact_lock(7310182209)");
    c.Exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    ResultPtr r(PQexec(c->pg, "SELECT version FROM schema_version"));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw std::runtime_error(Why(r.get(), c->pg));
    // A version table just created has no row and counts as 0, so each migration numbered above 0
    // runs.
    const int from = PQntuples(r.get()) ? std::stoi(PQgetvalue(r.get(), 0, 0)) : 0;
    // A program older than the schema stops here, before it changes anything.
    if (from > kSchemaVersion) throw std::runtime_error(SchemaTooNew(from));
    for (const Migration& m : kPgMigrations)
      if (m.version > from) c.Exec(m.sql);
    // Delete and insert keep the table at a single row, which is all that SchemaVersion reads.
    if (from != kSchemaVersion) {
      c.Exec("DELETE FROM schema_version");
      c.Exec(("INSERT INTO schema_version VALUES(" + std::to_string(kSchemaVersion) + ")").c_str());
    }
    c.Exec("COMMIT");
  } catch (...) {
    // Ends the transaction before the connection goes back to the pool, which also lets go of the
    // advisory lock. Its own outcome is ignored so that the first error is the one reported.
    ResultPtr(PQexec(c->pg, "ROLLBACK"));
    throw;
  }
}

void PgStore::Ping() {
  Query q(*this, "SELECT 1");
  q.Run();
  if (q.rows() != 1) throw std::runtime_error("storage: no answer");
}

int PgStore::SchemaVersion() {
  Query q(*this, "SELECT version FROM schema_version");
  q.Run();
  return q.rows() ? static_cast<int>(q.Int(0, 0)) : 0;
}

// Returns the stored value, not necessarily the fresh one. When two servers offer different values
// at once, one insert wins, the other does nothing, and both read the winner's.
std::string PgStore::Secret(const std::string& name, const std::string& fresh) {
  Query(*this, "INSERT INTO secrets(name, value) VALUES($1, $2) ON CONFLICT(name) DO NOTHING")
      .Bind(name)
      .BindBlob(fresh)
      .Run();
  Query q(*this, "SELECT value FROM secrets WHERE name = $1");
  q.Bind(name).Run();
  return q.rows() ? q.Blob(0, 0) : fresh;
}

// Empty email, phone and social id are stored as null, because a unique column accepts many nulls
// but only one empty string. Exists does not say which value clashed.
Insert PgStore::InsertUser(const UserRecord& u) {
  Query q(*this,
          "INSERT INTO users(uid, email, phone, social_id, password_hash, display_name, "
          "photo_url, provider, created_at) VALUES($1, NULLIF($2, ''), NULLIF($3, ''), "
          "NULLIF($4, ''), $5, $6, $7, $8, $9)");
  q.Bind(u.uid)
      .Bind(u.email)
      .Bind(u.phone)
      .Bind(u.socialId)
      .Bind(u.passwordHash)
      .Bind(u.displayName)
      .Bind(u.photoUrl)
      .Bind(u.provider)
      .Bind(u.createdAt);
  return q.Run() ? Insert::Done : Insert::Exists;
}

// Reads columns by position, so the order here must match the SELECT in USER_WHERE. The sql must
// be a literal, as the prepared statements are found by its address.
std::optional<UserRecord> PgStore::UserWhere(const char* sql, const std::string& value) {
  Query q(*this, sql);
  q.Bind(value).Run();
  if (!q.rows()) return std::nullopt;
  UserRecord u;
  u.uid = q.Text(0, 0);
  u.email = q.Text(0, 1);
  u.phone = q.Text(0, 2);
  u.socialId = q.Text(0, 3);
  u.passwordHash = q.Text(0, 4);
  u.displayName = q.Text(0, 5);
  u.photoUrl = q.Text(0, 6);
  u.provider = q.Text(0, 7);
  u.createdAt = q.Int(0, 8);
  u.emailVerified = q.Int(0, 9) != 0;
  return u;
}

// The column name is pasted in at compile time, because a name cannot be a bound parameter. Each
// use gives one literal with a fixed address, and COALESCE turns the nulls of InsertUser back into
// empty strings.
#define USER_WHERE(column)                                                                 \
  return UserWhere(                                                                        \
      "SELECT uid, COALESCE(email, ''), COALESCE(phone, ''), COALESCE(social_id, ''), "    \
      "password_hash, display_name, photo_url, provider, created_at, email_verified FROM " \
      "users WHERE " column " = $1",                                                       \
      value)

std::optional<UserRecord> PgStore::UserByUid(const std::string& value) {
  USER_WHERE("uid");
}
std::optional<UserRecord> PgStore::UserByEmail(const std::string& value) {
  USER_WHERE("email");
}
std::optional<UserRecord> PgStore::UserByPhone(const std::string& value) {
  USER_WHERE("phone");
}
std::optional<UserRecord> PgStore::UserBySocialId(const std::string& value) {
  USER_WHERE("social_id");
}
#undef USER_WHERE

bool PgStore::UpdateProfile(const std::string& uid, const std::string& displayName,
                            const std::string& photoUrl) {
  Query q(*this, "UPDATE users SET display_name = $1, photo_url = $2 WHERE uid = $3");
  q.Bind(displayName).Bind(photoUrl).Bind(uid).Run();
  // PostgreSQL counts the rows matched, even if the new values equal the old, so false means there
  // is no such user.
  return q.changed() > 0;
}

int64_t PgStore::CountUsersWithEmail(const std::string& email) {
  Query q(*this, "SELECT COUNT(*) FROM users WHERE email = $1");
  q.Bind(email).Run();
  return q.rows() ? q.Int(0, 0) : 0;
}

void PgStore::InsertSession(const SessionRecord& s) {
  Query q(*this,
          "INSERT INTO sessions(sid, refresh_hash, uid, expires_at, revoked) "
          "VALUES($1, $2, $3, $4, $5)");
  q.Bind(s.sid).Bind(s.refreshHash).Bind(s.uid).Bind(s.expiresAt).Bind(int64_t{s.revoked});
  // A clash here is an error for the caller, not an answer as it is in InsertUser.
  if (!q.Run()) throw std::runtime_error("storage: session exists");
}

// Both session lookups fill SessionRecord by position, so a column added or moved here must be
// moved in both.
#define SESSION_COLUMNS \
  "SELECT sid, refresh_hash, uid, expires_at, revoked, previous_hash, rotated_at FROM sessions "

std::optional<SessionRecord> PgStore::SessionById(const std::string& sid) {
  Query q(*this, SESSION_COLUMNS "WHERE sid = $1");
  q.Bind(sid).Run();
  if (!q.rows()) return std::nullopt;
  return SessionRecord{q.Text(0, 0),     q.Text(0, 1), q.Text(0, 2), q.Int(0, 3),
                       q.Int(0, 4) != 0, q.Text(0, 5), q.Int(0, 6)};
}

std::optional<SessionRecord> PgStore::SessionByRefresh(const std::string& refreshHash) {
  Query q(*this, SESSION_COLUMNS "WHERE refresh_hash = $1");
  q.Bind(refreshHash).Run();
  if (!q.rows()) return std::nullopt;
  return SessionRecord{q.Text(0, 0),     q.Text(0, 1), q.Text(0, 2), q.Int(0, 3),
                       q.Int(0, 4) != 0, q.Text(0, 5), q.Int(0, 6)};
}
#undef SESSION_COLUMNS

// Swaps the hash only if oldHash is still the current one and the session is neither revoked nor
// expired. When two calls bring the same old hash, the second waits for the row, finds the hash
// changed and gets false. The SET reads the row as it was, so previous_hash receives the old
// value.
bool PgStore::RotateRefresh(const std::string& sid, const std::string& oldHash,
                            const std::string& newHash, int64_t now) {
  Query q(*this,
          "UPDATE sessions SET previous_hash = refresh_hash, refresh_hash = $1, rotated_at = $2 "
          "WHERE sid = $3 AND refresh_hash = $4 AND revoked = 0 AND expires_at > $2");
  q.Bind(newHash).Bind(now).Bind(sid).Bind(oldHash).Run();
  return q.changed() > 0;
}

void PgStore::RevokeSession(const std::string& sid) {
  Query(*this, "UPDATE sessions SET revoked = 1 WHERE sid = $1").Bind(sid).Run();
}

// Revoked rows stay in the table until RemoveExpired deletes them.
void PgStore::RevokeSessionsOf(const std::string& uid, const std::string& keepSid) {
  Query(*this, "UPDATE sessions SET revoked = 1 WHERE uid = $1 AND sid <> $2")
      .Bind(uid)
      .Bind(keepSid)
      .Run();
}

bool PgStore::SetPassword(const std::string& uid, const std::string& passwordHash) {
  Query q(*this, "UPDATE users SET password_hash = $1 WHERE uid = $2");
  q.Bind(passwordHash).Bind(uid).Run();
  return q.changed() > 0;
}

bool PgStore::DeleteUser(const std::string& uid) {
  // One statement: the sessions go with the user or not at all.
  Query q(*this,
          "WITH gone AS (DELETE FROM sessions WHERE uid = $1), "
          "codes AS (DELETE FROM email_codes WHERE uid = $1) DELETE FROM users WHERE uid = $1");
  q.Bind(uid).Run();
  // Only the outer DELETE is counted: a user with three sessions and one code gives 1, and an
  // unknown uid gives 0.
  return q.changed() > 0;
}

// Writing an id_hash again replaces the whole record, with attempts and used taken from v, so a
// caller that passes old values keeps them.
void PgStore::PutVerification(const VerificationRecord& v) {
  Query(*this,
        "INSERT INTO verifications(id_hash, resend_hash, phone, code_hash, expires_at, attempts, "
        "used) VALUES($1, $2, $3, $4, $5, $6, $7) ON CONFLICT(id_hash) DO UPDATE SET "
        "resend_hash = EXCLUDED.resend_hash, phone = EXCLUDED.phone, "
        "code_hash = EXCLUDED.code_hash, expires_at = EXCLUDED.expires_at, "
        "attempts = EXCLUDED.attempts, used = EXCLUDED.used")
      .Bind(v.idHash)
      .Bind(v.resendHash)
      .Bind(v.phone)
      .Bind(v.codeHash)
      .Bind(v.expiresAt)
      .Bind(int64_t{v.attempts})
      .Bind(int64_t{v.used})
      .Run();
}

#define VERIFICATION_COLUMNS \
  "SELECT id_hash, resend_hash, phone, code_hash, expires_at, attempts, used FROM verifications "

// Copies the first row out of the query, or gives nothing if there was none; the order of the
// fields follows VERIFICATION_COLUMNS.
static std::optional<VerificationRecord> VerificationOf(const PgStore::Query& q) {
  if (!q.rows()) return std::nullopt;
  return VerificationRecord{q.Text(0, 0),    q.Text(0, 1), q.Text(0, 2),
                            q.Text(0, 3),    q.Int(0, 4),  static_cast<int>(q.Int(0, 5)),
                            q.Int(0, 6) != 0};
}

std::optional<VerificationRecord> PgStore::VerificationById(const std::string& idHash) {
  Query q(*this, VERIFICATION_COLUMNS "WHERE id_hash = $1");
  q.Bind(idHash).Run();
  return VerificationOf(q);
}

std::optional<VerificationRecord> PgStore::VerificationByResend(const std::string& resendHash) {
  Query q(*this, VERIFICATION_COLUMNS "WHERE resend_hash = $1");
  q.Bind(resendHash).Run();
  return VerificationOf(q);
}
#undef VERIFICATION_COLUMNS

// Adds and reads in one statement, so two guesses made at once get different numbers: from 2, one
// sees 3 and the other 4. Gives -1 when there is no such verification.
int PgStore::CountCodeAttempt(const std::string& idHash) {
  Query q(*this,
          "UPDATE verifications SET attempts = attempts + 1 WHERE id_hash = $1 RETURNING attempts");
  q.Bind(idHash).Run();
  return q.rows() ? static_cast<int>(q.Int(0, 0)) : -1;
}

// One code is kept for each uid and purpose, so a new code ends the one before it. Attempts and
// used start again at 0 whatever c holds, unlike in PutVerification.
void PgStore::PutEmailCode(const EmailCodeRecord& c) {
  Query(*this,
        "INSERT INTO email_codes(uid, purpose, code_hash, expires_at, attempts, used) "
        "VALUES($1, $2, $3, $4, 0, 0) ON CONFLICT(uid, purpose) DO UPDATE SET "
        "code_hash = EXCLUDED.code_hash, expires_at = EXCLUDED.expires_at, attempts = 0, used = 0")
      .Bind(c.uid)
      .Bind(c.purpose)
      .Bind(c.codeHash)
      .Bind(c.expiresAt)
      .Run();
}

std::optional<EmailCodeRecord> PgStore::EmailCode(const std::string& uid,
                                                  const std::string& purpose) {
  Query q(*this,
          "SELECT uid, purpose, code_hash, expires_at, attempts, used FROM email_codes "
          "WHERE uid = $1 AND purpose = $2");
  q.Bind(uid).Bind(purpose).Run();
  if (!q.rows()) return std::nullopt;
  return EmailCodeRecord{
      q.Text(0, 0),    q.Text(0, 1), q.Text(0, 2), q.Int(0, 3), static_cast<int>(q.Int(0, 4)),
      q.Int(0, 5) != 0};
}

int PgStore::CountEmailCodeAttempt(const std::string& uid, const std::string& purpose) {
  Query q(*this,
          "UPDATE email_codes SET attempts = attempts + 1 WHERE uid = $1 AND purpose = $2 "
          "RETURNING attempts");
  q.Bind(uid).Bind(purpose).Run();
  return q.rows() ? static_cast<int>(q.Int(0, 0)) : -1;
}

// The used = 0 test lets a code be spent once: of two calls at the same moment, one changes the
// row and gets true, the other gets false. Expiry plays no part here.
bool PgStore::UseEmailCode(const std::string& uid, const std::string& purpose) {
  Query q(*this, "UPDATE email_codes SET used = 1 WHERE uid = $1 AND purpose = $2 AND used = 0");
  q.Bind(uid).Bind(purpose).Run();
  return q.changed() > 0;
}

bool PgStore::SetEmailVerified(const std::string& uid) {
  Query q(*this, "UPDATE users SET email_verified = 1 WHERE uid = $1");
  q.Bind(uid).Run();
  return q.changed() > 0;
}

// Bytes of images posted at or after since. SUM over no rows is null, which COALESCE turns into 0.
int64_t PgStore::PostedBytes(const std::string& socialId, int64_t since) {
  Query q(*this,
          "SELECT COALESCE(SUM(LENGTH(image)), 0)::BIGINT FROM social_posts WHERE social_id = $1 "
          "AND created_at >= $2");
  q.Bind(socialId).Bind(since).Run();
  return q.rows() ? q.Int(0, 0) : 0;
}

// Spends a verification once, by the same test as UseEmailCode.
bool PgStore::UseVerification(const std::string& idHash) {
  Query q(*this, "UPDATE verifications SET used = 1 WHERE id_hash = $1 AND used = 0");
  q.Bind(idHash).Run();
  return q.changed() > 0;
}

// Counts an event in a window that opens with its first event, and returns the row after the
// change. With a window of 60000 opened at 100000, a hit at 159999 adds one; a hit at 160000 sets
// the count to 1 and opens a new window there. One statement, so hits from several servers are not
// lost.
Counter PgStore::Hit(const std::string& key, int64_t now, int64_t windowMs) {
  Query q(*this,
          "INSERT INTO limits AS l(key, count, window_start, last_at) VALUES($1, 1, $2, $2) "
          "ON CONFLICT(key) DO UPDATE SET "
          "count = CASE WHEN $2 - l.window_start >= $3 THEN 1 ELSE l.count + 1 END, "
          "window_start = CASE WHEN $2 - l.window_start >= $3 THEN $2 ELSE l.window_start END, "
          "last_at = $2 RETURNING count, window_start, last_at");
  q.Bind(key).Bind(now).Bind(windowMs).Run();
  if (!q.rows()) return {};
  return Counter{static_cast<int>(q.Int(0, 0)), q.Int(0, 1), q.Int(0, 2)};
}

// The row as it was last written: a window that has since run out still shows its old count, as
// only Hit and Take start a new one.
Counter PgStore::Read(const std::string& key) {
  Query q(*this, "SELECT count, window_start, last_at FROM limits WHERE key = $1");
  q.Bind(key).Run();
  if (!q.rows()) return {};
  return Counter{static_cast<int>(q.Int(0, 0)), q.Int(0, 1), q.Int(0, 2)};
}

void PgStore::Clear(const std::string& key) {
  Query(*this, "DELETE FROM limits WHERE key = $1").Bind(key).Run();
}

// Counts an attempt if the limit allows it. Below limit.free attempts pass at once; from there
// each must come a doubling delay after the last one accepted, and at limit.max none pass until
// the window ends. With free 3, a count of 3 asks for 1000 ms, 4 for 2000 and 5 for 4000; the
// shift stops at 20 so it cannot overflow. A refused attempt leaves last_at alone, so trying early
// does not lengthen the wait.
bool PgStore::Take(const std::string& key, int64_t now, const Limit& limit) {
  // The update's WHERE is the limit: a refused attempt changes nothing and
  // returns no row.
  Query q(*this,
          "INSERT INTO limits AS l(key, count, window_start, last_at) VALUES($1, 1, $2, $2) "
          "ON CONFLICT(key) DO UPDATE SET "
          "count = CASE WHEN $2 - l.window_start >= $3 THEN 1 ELSE l.count + 1 END, "
          "window_start = CASE WHEN $2 - l.window_start >= $3 THEN $2 ELSE l.window_start END, "
          "last_at = $2 "
          "WHERE $2 - l.window_start >= $3 OR (l.count < $5 AND "
          "(l.count < $4 OR $2 - l.last_at >= (1000::bigint << LEAST(l.count - $4, 20)::int))) "
          "RETURNING l.count");
  q.Bind(key).Bind(now).Bind(limit.windowMs).Bind(int64_t{limit.free}).Bind(int64_t{limit.max});
  q.Run();
  return q.rows() > 0;
}

// Gives back one counted attempt, not below 0. The window and last_at stay as they were, and a
// missing key is left missing.
void PgStore::Refund(const std::string& key) {
  Query(*this, "UPDATE limits SET count = GREATEST(count - 1, 0) WHERE key = $1").Bind(key).Run();
}

// Returns how many rows went, over the five tables. Each DELETE commits by itself, so if one
// throws, the earlier ones stay done and a later call picks up the rest.
int64_t PgStore::RemoveExpired(int64_t now, int64_t limitsBefore) {
  int64_t removed = 0;
  for (const char* sql : {"DELETE FROM sessions WHERE expires_at <= $1 OR revoked = 1",
                          "DELETE FROM verifications WHERE expires_at <= $1",
                          "DELETE FROM email_codes WHERE expires_at <= $1 OR used = 1",
                          "DELETE FROM social_tokens WHERE expires_at <= $1 OR revoked = 1"}) {
    Query q(*this, sql);
    q.Bind(now).Run();
    removed += q.changed();
  }
  // Counters have no expiry of their own and go by their last use. A limitsBefore too close to now
  // would drop windows still open and let their counts start again.
  Query q(*this, "DELETE FROM limits WHERE last_at < $1");
  q.Bind(limitsBefore).Run();
  return removed + q.changed();
}

Insert PgStore::InsertSocialUser(const SocialUser& u) {
  Query q(*this,
          "INSERT INTO social_users(id, email, name, password_hash, picture_url) "
          "VALUES($1, $2, $3, $4, $5)");
  q.Bind(u.id).Bind(u.email).Bind(u.name).Bind(u.passwordHash).Bind(u.pictureUrl);
  return q.Run() ? Insert::Done : Insert::Exists;
}

#define SOCIAL_COLUMNS "SELECT id, email, name, password_hash, picture_url FROM social_users "

// Fills SocialUser by position from five columns; SOCIAL_COLUMNS and the SELECT in Friends must
// keep the same order.
static std::vector<SocialUser> SocialUsersOf(const PgStore::Query& q) {
  std::vector<SocialUser> out;
  for (int i = 0; i < q.rows(); ++i)
    out.push_back({q.Text(i, 0), q.Text(i, 1), q.Text(i, 2), q.Text(i, 3), q.Text(i, 4)});
  return out;
}

static std::optional<SocialUser> FirstOf(const PgStore::Query& q) {
  auto all = SocialUsersOf(q);
  if (all.empty()) return std::nullopt;
  return all.front();
}

std::optional<SocialUser> PgStore::SocialUserByEmail(const std::string& email) {
  Query q(*this, SOCIAL_COLUMNS "WHERE email = $1");
  q.Bind(email).Run();
  return FirstOf(q);
}

std::optional<SocialUser> PgStore::SocialUserById(const std::string& id) {
  Query q(*this, SOCIAL_COLUMNS "WHERE id = $1");
  q.Bind(id).Run();
  return FirstOf(q);
}
#undef SOCIAL_COLUMNS

void PgStore::InsertSocialToken(const std::string& tokenHash, const std::string& socialId,
                                int64_t expiresAt) {
  Query q(*this, "INSERT INTO social_tokens(token_hash, social_id, expires_at) VALUES($1, $2, $3)");
  if (!q.Bind(tokenHash).Bind(socialId).Bind(expiresAt).Run())
    throw std::runtime_error("storage: token exists");
}

// A token is good while expires_at is later than now; at that exact moment it is refused, which
// matches the <= in RemoveExpired.
std::optional<std::string> PgStore::SocialTokenOwner(const std::string& tokenHash, int64_t now) {
  Query q(*this,
          "SELECT social_id FROM social_tokens WHERE token_hash = $1 AND revoked = 0 AND "
          "expires_at > $2");
  q.Bind(tokenHash).Bind(now).Run();
  if (!q.rows()) return std::nullopt;
  return q.Text(0, 0);
}

void PgStore::RevokeSocialToken(const std::string& tokenHash) {
  Query(*this, "UPDATE social_tokens SET revoked = 1 WHERE token_hash = $1").Bind(tokenHash).Run();
}

// Stores the pair in both directions, so Friends needs to search column a alone. Adding the same
// pair again changes nothing.
void PgStore::AddFriends(const std::string& a, const std::string& b) {
  Query(*this, "INSERT INTO social_friends(a, b) VALUES($1, $2), ($2, $1) ON CONFLICT DO NOTHING")
      .Bind(a)
      .Bind(b)
      .Run();
}

std::vector<SocialUser> PgStore::Friends(const std::string& socialId) {
  Query q(*this,
          "SELECT u.id, u.email, u.name, u.password_hash, u.picture_url FROM social_friends f "
          "JOIN social_users u ON u.id = f.b WHERE f.a = $1 ORDER BY u.id");
  q.Bind(socialId).Run();
  return SocialUsersOf(q);
}

// Returns the id the database gave the new row, which is also the order in which Posts lists them.
int64_t PgStore::InsertPost(const SocialPost& p) {
  Query q(*this,
          "INSERT INTO social_posts(social_id, kind, message, link, title, description, picture, "
          "image, created_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9) RETURNING id");
  q.Bind(p.socialId)
      .Bind(p.kind)
      .Bind(p.message)
      .Bind(p.link)
      .Bind(p.title)
      .Bind(p.description)
      .Bind(p.picture)
      .BindBlob(p.image)
      .Bind(p.createdAt)
      .Run();
  return q.rows() ? q.Int(0, 0) : 0;
}

// Loads each post with its whole image, so memory grows with all that the user has posted. Column
// 7 needs Blob, since Text would give the hex form.
std::vector<SocialPost> PgStore::Posts(const std::string& socialId) {
  Query q(*this,
          "SELECT social_id, kind, message, link, title, description, picture, image, created_at "
          "FROM social_posts WHERE social_id = $1 ORDER BY id");
  q.Bind(socialId).Run();
  std::vector<SocialPost> out;
  for (int i = 0; i < q.rows(); ++i)
    out.push_back({q.Text(i, 0), q.Text(i, 1), q.Text(i, 2), q.Text(i, 3), q.Text(i, 4),
                   q.Text(i, 5), q.Text(i, 6), q.Blob(i, 7), q.Int(i, 8)});
  return out;
}

}  // namespace accounts
