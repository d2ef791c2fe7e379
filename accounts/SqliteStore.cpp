/*
 * Keeps accounts, sessions, mailed and phone codes, attempt limits and a small social network in
 * one SQLite file. Data methods take a cached statement from Prepare, bind values in the order of
 * the SQL's parameters, step it and copy the columns out. The Query that Prepare returns holds the
 * store's lock until it goes out of scope, so sqlite3_changes must be read while that Query, or a
 * lock on the same mutex, is still held. Checks that callers may race for sit in the WHERE of a
 * single statement, and the changed or returned row tells who won. Migrate and DeleteUser span
 * several statements and use a transaction.
 */
#include "accounts/SqliteStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "accounts/Schema.h"

namespace accounts {

// A prepared statement in use: binds by position, steps, resets when done.
// Holds the store's lock for as long as it lives.
class SqliteStore::Query {
 public:
  // Locks again on top of the lock Prepare already holds, which works because the mutex is
  // recursive; no other thread can take the cached statement between its lookup and its use.
  Query(sqlite3* db, sqlite3_stmt* st, std::recursive_mutex& m) : _db(db), _st(st), _lock(m) {}
  // The body runs before _lock is destroyed, so the statement is reset and emptied while still
  // locked. Bindings survive a reset, so without the second call the cache would keep the last
  // caller's values.
  ~Query() {
    sqlite3_reset(_st);
    sqlite3_clear_bindings(_st);
  }
  Query& Bind(const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary may be bound. The explicit
    // length keeps text with a zero byte whole.
    sqlite3_bind_text(_st, ++_n, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Query& BindBlob(const std::string& v) {
    sqlite3_bind_blob(_st, ++_n, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Query& Bind(int64_t v) {
    sqlite3_bind_int64(_st, ++_n, v);
    return *this;
  }
  // True for a row, false when done; throws on an error but a constraint.
  bool Step() {
    const int rc = sqlite3_step(_st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    _rc = rc;
    // The low byte is the primary code, so extended codes match too: SQLITE_CONSTRAINT_UNIQUE is
    // 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    if ((rc & 0xff) == SQLITE_CONSTRAINT) return false;
    throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(_db));
  }
  // Step returns false both for a finished statement and for a broken constraint; an insert has to
  // ask here to tell them apart.
  bool constraintFailed() const { return (_rc & 0xff) == SQLITE_CONSTRAINT; }
  std::string Text(int i) const {
    // Fetch the text before asking for its size: sqlite3_column_bytes then reports the length of
    // that same UTF-8 form. A NULL column becomes an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_st, i));
    return p ? std::string(p, sqlite3_column_bytes(_st, i)) : std::string();
  }
  std::string Blob(int i) const {
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both read back as
    // empty.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(_st, i));
    return p ? std::string(p, sqlite3_column_bytes(_st, i)) : std::string();
  }
  int64_t Int(int i) const { return sqlite3_column_int64(_st, i); }

 private:
  sqlite3* _db;
  sqlite3_stmt* _st;
  // Also makes Query impossible to copy, so one object alone resets the statement.
  std::unique_lock<std::recursive_mutex> _lock;
  // Last position bound. SQLite numbers parameters from 1, hence the increment before each use; a
  // Query is bound once, from first to last.
  int _n = 0;
  int _rc = SQLITE_OK;
};

namespace {

// NULL for the empty text, so that UNIQUE allows many accounts without one.
const char* kInsertUser =
    "INSERT INTO users(uid, email, phone, social_id, password_hash, display_name, photo_url, "
    "provider, created_at) VALUES(?, NULLIF(?, ''), NULLIF(?, ''), NULLIF(?, ''), ?, ?, ?, ?, ?)";
// UserWhere reads these columns by index, so a change of order here must be made there too. IFNULL
// undoes the NULLIF of kInsertUser.
const char* kUserColumns =
    "SELECT uid, IFNULL(email, ''), IFNULL(phone, ''), IFNULL(social_id, ''), password_hash, "
    "display_name, photo_url, provider, created_at, email_verified FROM users ";
}  // namespace

SqliteStore::SqliteStore(const std::string& path) {
  // Owner-only from its first byte: the file holds digests and the signing key.
  // A file that was there before is made so too, with the journal files SQLite
  // made from its mode (they hold the same rows).
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("storage: cannot open " + path);
  // Changing the mode through the descriptor reaches the file just opened, whatever the path names
  // by then. O_CREAT's mode applies only to a new file and is cut by the umask, so it could not do
  // this for an existing one.
  const bool owned = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  if (!owned) throw std::runtime_error("storage: cannot make " + path + " owner-only");
  // A journal that does not exist makes chmod fail, which is no error here.
  for (const char* journal : {"-wal", "-shm", "-journal"}) ::chmod((path + journal).c_str(), 0600);
  if (sqlite3_open_v2(path.c_str(), &_db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it carries the reason. The
    // text is copied before the handle is closed; a null handle means none could be allocated.
    const std::string why = _db ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    throw std::runtime_error("storage: " + why);
  }
  sqlite3_busy_timeout(_db, 10000);
  try {
    Exec("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL keeps every commit through a crash of the process;
    // only a power cut may lose the last ones.
    Exec("PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
    Migrate();
  } catch (...) {
    // A constructor that throws never reaches the destructor, so the handle is closed here. No
    // cached statement can be open yet, since Exec and UserVersion do not use Prepare.
    sqlite3_close(_db);
    throw;
  }
  // The WAL and shared-memory files are made by SQLite with the main file's mode.
}

SqliteStore::~SqliteStore() {
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  for (auto& [sql, st] : _statements) sqlite3_finalize(st);
  sqlite3_close(_db);
}

// Takes no lock of its own and keeps its statement out of the cache: the constructor calls it
// through Migrate before the store is shared, and SchemaVersion locks around it. A new database
// reports 0.
int SqliteStore::UserVersion() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(_db, "PRAGMA user_version", -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(_db));
  const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
  sqlite3_finalize(st);
  return v;
}

void SqliteStore::Migrate() {
  // IMMEDIATE: a second process opening the file at once waits, then finds it done.
  Exec("BEGIN IMMEDIATE");
  try {
    // Read after BEGIN IMMEDIATE has taken the write lock, so no other process can migrate between
    // this read and the changes below.
    const int from = UserVersion();
    if (from > kSchemaVersion) throw std::runtime_error(SchemaTooNew(from));
    // Runs in array order whatever is newer than the file: with the file at 2 and kSchemaVersion
    // at 4, versions 3 and 4 run and 4 is recorded. The version is written in the same
    // transaction, so a failure leaves both the tables and the number as they were.
    for (const Migration& m : kSqliteMigrations)
      if (m.version > from) Exec(m.sql);
    if (from != kSchemaVersion)
      Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SqliteStore::Ping() {
  auto q = Prepare("SELECT 1");
  if (!q.Step()) throw std::runtime_error("storage: no answer");
}

int SqliteStore::SchemaVersion() {
  std::lock_guard lock(_mutex);
  return UserVersion();
}

// For SQL that takes no values and whose rows do not matter. It does not lock, so once the store
// is shared the caller must hold _mutex, as DeleteUser does.
void SqliteStore::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    // SQLite allocated the message, so it is copied before being freed and thrown.
    const std::string why = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error("storage: " + why);
  }
}

// The cache compares pointers, not text, so `sql` must stay at one address for the store's whole
// life: a literal or a static string. On one thread the lock does not stop a second Query on the
// same SQL; both would share one statement, so end the first before preparing it again.
SqliteStore::Query SqliteStore::Prepare(const char* sql) {
  std::unique_lock lock(_mutex);
  auto it = _statements.find(sql);
  if (it == _statements.end()) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(_db));
    it = _statements.emplace(sql, st).first;
  }
  // Built directly in the caller's variable, with no move, while the local lock is still held.
  return Query(_db, it->second, _mutex);
}

// The first writer of a name wins. If two processes start together with different fresh values,
// the second insert is ignored and both read back the first one's value. Callers must use what is
// returned, not what they passed.
std::string SqliteStore::Secret(const std::string& name, const std::string& fresh) {
  {
    auto q = Prepare("INSERT OR IGNORE INTO secrets(name, value) VALUES(?, ?)");
    q.Bind(name).BindBlob(fresh).Step();
  }
  auto q = Prepare("SELECT value FROM secrets WHERE name = ?");
  q.Bind(name);
  return q.Step() ? q.Blob(0) : fresh;
}

// The bind order follows the column list of kInsertUser. emailVerified is not among them, so a new
// row gets the column's default whatever the record says.
Insert SqliteStore::InsertUser(const UserRecord& u) {
  auto q = Prepare(kInsertUser);
  q.Bind(u.uid)
      .Bind(u.email)
      .Bind(u.phone)
      .Bind(u.socialId)
      .Bind(u.passwordHash)
      .Bind(u.displayName)
      .Bind(u.photoUrl)
      .Bind(u.provider)
      .Bind(u.createdAt);
  q.Step();
  return q.constraintFailed() ? Insert::Exists : Insert::Done;
}

// `sql` must begin with kUserColumns and take one parameter. It goes to Prepare, so its address
// must be lasting as well.
std::optional<UserRecord> SqliteStore::UserWhere(const char* sql, const std::string& value) {
  auto q = Prepare(sql);
  q.Bind(value);
  if (!q.Step()) return std::nullopt;
  UserRecord u;
  u.uid = q.Text(0);
  u.email = q.Text(1);
  u.phone = q.Text(2);
  u.socialId = q.Text(3);
  u.passwordHash = q.Text(4);
  u.displayName = q.Text(5);
  u.photoUrl = q.Text(6);
  u.provider = q.Text(7);
  u.createdAt = q.Int(8);
  u.emailVerified = q.Int(9) != 0;
  return u;
}

// Each statement text is a static string: the cache keys on its address.
#define USER_WHERE(column)                                                           \
  static const std::string sql = std::string(kUserColumns) + "WHERE " column " = ?"; \
  return UserWhere(sql.c_str(), value)

std::optional<UserRecord> SqliteStore::UserByUid(const std::string& value) {
  USER_WHERE("uid");
}
// An account without an e-mail holds NULL, which equals nothing in SQL, so an empty value finds no
// one. The same goes for the phone and social id lookups.
std::optional<UserRecord> SqliteStore::UserByEmail(const std::string& value) {
  USER_WHERE("email");
}
std::optional<UserRecord> SqliteStore::UserByPhone(const std::string& value) {
  USER_WHERE("phone");
}
std::optional<UserRecord> SqliteStore::UserBySocialId(const std::string& value) {
  USER_WHERE("social_id");
}
#undef USER_WHERE

bool SqliteStore::UpdateProfile(const std::string& uid, const std::string& displayName,
                                const std::string& photoUrl) {
  auto q = Prepare("UPDATE users SET display_name = ?, photo_url = ? WHERE uid = ?");
  q.Bind(displayName).Bind(photoUrl).Bind(uid).Step();
  // SQLite counts the rows the WHERE matched, even when the new values equal the old, so true
  // means the user exists. `q` is still alive here, so no other thread's statement can have
  // changed the count.
  return sqlite3_changes(_db) > 0;
}

int64_t SqliteStore::CountUsersWithEmail(const std::string& email) {
  auto q = Prepare("SELECT COUNT(*) FROM users WHERE email = ?");
  q.Bind(email);
  return q.Step() ? q.Int(0) : 0;
}

// previous_hash and rotated_at are left to their defaults until RotateRefresh fills them.
void SqliteStore::InsertSession(const SessionRecord& s) {
  auto q = Prepare(
      "INSERT INTO sessions(sid, refresh_hash, uid, expires_at, revoked) VALUES(?, ?, ?, ?, ?)");
  q.Bind(s.sid).Bind(s.refreshHash).Bind(s.uid).Bind(s.expiresAt).Bind(int64_t{s.revoked});
  q.Step();
  // Step does not throw on a constraint, so without this check a refused session would look
  // stored.
  if (q.constraintFailed()) throw std::runtime_error("storage: session exists");
}

// Returns revoked and expired sessions as well; the caller has to check both fields.
std::optional<SessionRecord> SqliteStore::SessionById(const std::string& sid) {
  auto q = Prepare(
      "SELECT sid, refresh_hash, uid, expires_at, revoked, previous_hash, rotated_at FROM "
      "sessions WHERE sid = ?");
  q.Bind(sid);
  if (!q.Step()) return std::nullopt;
  return SessionRecord{q.Text(0),     q.Text(1), q.Text(2), q.Int(3),
                       q.Int(4) != 0, q.Text(5), q.Int(6)};
}

// Looks only at the current hash. A token already rotated out sits in previous_hash and is not
// found here.
std::optional<SessionRecord> SqliteStore::SessionByRefresh(const std::string& refreshHash) {
  auto q = Prepare(
      "SELECT sid, refresh_hash, uid, expires_at, revoked, previous_hash, rotated_at FROM "
      "sessions WHERE refresh_hash = ?");
  q.Bind(refreshHash);
  if (!q.Step()) return std::nullopt;
  return SessionRecord{q.Text(0),     q.Text(1), q.Text(2), q.Int(3),
                       q.Int(4) != 0, q.Text(5), q.Int(6)};
}

bool SqliteStore::RotateRefresh(const std::string& sid, const std::string& oldHash,
                                const std::string& newHash, int64_t now) {
  std::lock_guard lock(_mutex);  // the count of changes is this statement's
  // SQL reads the old row for every right-hand side, so previous_hash gets the hash being
  // replaced. With H1 stored, a change to H2 leaves H1 as previous; a second caller still offering
  // H1 matches no row and gets false. A session whose expires_at equals `now` counts as expired.
  auto q = Prepare(
      "UPDATE sessions SET previous_hash = refresh_hash, refresh_hash = ?, rotated_at = ? "
      "WHERE sid = ? AND refresh_hash = ? AND revoked = 0 AND expires_at > ?");
  q.Bind(newHash).Bind(now).Bind(sid).Bind(oldHash).Bind(now).Step();
  return sqlite3_changes(_db) > 0;
}

// Only marks the row; RemoveExpired deletes it later. An unknown sid changes nothing.
void SqliteStore::RevokeSession(const std::string& sid) {
  auto q = Prepare("UPDATE sessions SET revoked = 1 WHERE sid = ?");
  q.Bind(sid).Step();
}

void SqliteStore::RevokeSessionsOf(const std::string& uid, const std::string& keepSid) {
  auto q = Prepare("UPDATE sessions SET revoked = 1 WHERE uid = ? AND sid <> ?");
  q.Bind(uid).Bind(keepSid).Step();
}

// Leaves the user's sessions live; ending them takes a separate RevokeSessionsOf.
bool SqliteStore::SetPassword(const std::string& uid, const std::string& passwordHash) {
  auto q = Prepare("UPDATE users SET password_hash = ? WHERE uid = ?");
  q.Bind(passwordHash).Bind(uid).Step();
  return sqlite3_changes(_db) > 0;
}

bool SqliteStore::DeleteUser(const std::string& uid) {
  // The sessions go with the user or not at all.
  std::unique_lock lock(_mutex);
  Exec("BEGIN IMMEDIATE");
  try {
    // Rows that carry the uid go before the user row, the order foreign keys ask for. Each Query
    // ends with its block, so its statement is reset before COMMIT.
    for (const char* sql :
         {"DELETE FROM sessions WHERE uid = ?", "DELETE FROM email_codes WHERE uid = ?"}) {
      auto q = Prepare(sql);
      q.Bind(uid).Step();
    }
    bool deleted = false;
    {
      auto q = Prepare("DELETE FROM users WHERE uid = ?");
      q.Bind(uid).Step();
      deleted = sqlite3_changes(_db) > 0;
    }
    Exec("COMMIT");
    return deleted;
  } catch (...) {
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Stores attempts and used as the record has them, unlike PutEmailCode, which starts both at zero.
void SqliteStore::PutVerification(const VerificationRecord& v) {
  auto q = Prepare(
      "INSERT OR REPLACE INTO verifications(id_hash, resend_hash, phone, code_hash, expires_at, "
      "attempts, used) VALUES(?, ?, ?, ?, ?, ?, ?)");
  q.Bind(v.idHash)
      .Bind(v.resendHash)
      .Bind(v.phone)
      .Bind(v.codeHash)
      .Bind(v.expiresAt)
      .Bind(int64_t{v.attempts})
      .Bind(int64_t{v.used});
  q.Step();
}

#define VERIFICATION_COLUMNS \
  "SELECT id_hash, resend_hash, phone, code_hash, expires_at, attempts, used FROM verifications "

// A template because Query is a private type that a free function cannot name. The indexes follow
// VERIFICATION_COLUMNS.
static VerificationRecord VerificationOf(const auto& q) {
  return VerificationRecord{q.Text(0),    q.Text(1), q.Text(2),
                            q.Text(3),    q.Int(4),  static_cast<int>(q.Int(5)),
                            q.Int(6) != 0};
}

std::optional<VerificationRecord> SqliteStore::VerificationById(const std::string& idHash) {
  auto q = Prepare(VERIFICATION_COLUMNS "WHERE id_hash = ?");
  q.Bind(idHash);
  if (!q.Step()) return std::nullopt;
  return VerificationOf(q);
}

std::optional<VerificationRecord> SqliteStore::VerificationByResend(const std::string& resendHash) {
  auto q = Prepare(VERIFICATION_COLUMNS "WHERE resend_hash = ?");
  q.Bind(resendHash);
  if (!q.Step()) return std::nullopt;
  return VerificationOf(q);
}
#undef VERIFICATION_COLUMNS

// Adds and reads in one statement, so callers racing on one code each see a different number: from
// 2, one gets 3 and the next 4. It counts for used and expired verifications too.
int SqliteStore::CountCodeAttempt(const std::string& idHash) {
  auto q = Prepare(
      "UPDATE verifications SET attempts = attempts + 1 WHERE id_hash = ? RETURNING attempts");
  q.Bind(idHash);
  return q.Step() ? static_cast<int>(q.Int(0)) : -1;
}

// attempts and used are written as 0 whatever the record holds, so a replacement code starts with
// a full set of tries.
void SqliteStore::PutEmailCode(const EmailCodeRecord& c) {
  auto q = Prepare(
      "INSERT OR REPLACE INTO email_codes(uid, purpose, code_hash, expires_at, attempts, used) "
      "VALUES(?, ?, ?, ?, 0, 0)");
  q.Bind(c.uid).Bind(c.purpose).Bind(c.codeHash).Bind(c.expiresAt).Step();
}

std::optional<EmailCodeRecord> SqliteStore::EmailCode(const std::string& uid,
                                                      const std::string& purpose) {
  auto q = Prepare(
      "SELECT uid, purpose, code_hash, expires_at, attempts, used FROM email_codes "
      "WHERE uid = ? AND purpose = ?");
  q.Bind(uid).Bind(purpose);
  if (!q.Step()) return std::nullopt;
  return EmailCodeRecord{q.Text(0),    q.Text(1), q.Text(2), q.Int(3), static_cast<int>(q.Int(4)),
                         q.Int(5) != 0};
}

int SqliteStore::CountEmailCodeAttempt(const std::string& uid, const std::string& purpose) {
  auto q = Prepare(
      "UPDATE email_codes SET attempts = attempts + 1 WHERE uid = ? AND purpose = ? "
      "RETURNING attempts");
  q.Bind(uid).Bind(purpose);
  return q.Step() ? static_cast<int>(q.Int(0)) : -1;
}

// Tests only the used mark; expiry and attempts are for the caller to check first, from EmailCode.
bool SqliteStore::UseEmailCode(const std::string& uid, const std::string& purpose) {
  std::lock_guard lock(_mutex);
  auto q = Prepare("UPDATE email_codes SET used = 1 WHERE uid = ? AND purpose = ? AND used = 0");
  q.Bind(uid).Bind(purpose).Step();
  return sqlite3_changes(_db) > 0;
}

// True also when the address was verified before, since the row still matches.
bool SqliteStore::SetEmailVerified(const std::string& uid) {
  std::lock_guard lock(_mutex);
  auto q = Prepare("UPDATE users SET email_verified = 1 WHERE uid = ?");
  q.Bind(uid).Step();
  return sqlite3_changes(_db) > 0;
}

// InsertPost binds the image as a blob, so LENGTH counts bytes, not characters. SUM over no rows
// is NULL, which IFNULL turns into 0.
int64_t SqliteStore::PostedBytes(const std::string& socialId, int64_t since) {
  auto q = Prepare(
      "SELECT IFNULL(SUM(LENGTH(image)), 0) FROM social_posts WHERE social_id = ? AND "
      "created_at >= ?");
  q.Bind(socialId).Bind(since);
  return q.Step() ? q.Int(0) : 0;
}

// Of two callers, the second finds used already 1, changes no row and gets false.
bool SqliteStore::UseVerification(const std::string& idHash) {
  auto q = Prepare("UPDATE verifications SET used = 1 WHERE id_hash = ? AND used = 0");
  q.Bind(idHash).Step();
  return sqlite3_changes(_db) > 0;
}

Counter SqliteStore::Hit(const std::string& key, int64_t now, int64_t windowMs) {
  // One statement, so two servers counting at once both count.
  auto q = Prepare(
      "INSERT INTO limits(key, count, window_start, last_at) VALUES(?1, 1, ?2, ?2) "
      "ON CONFLICT(key) DO UPDATE SET "
      "count = CASE WHEN ?2 - window_start >= ?3 THEN 1 ELSE count + 1 END, "
      "window_start = CASE WHEN ?2 - window_start >= ?3 THEN ?2 ELSE window_start END, "
      "last_at = ?2 RETURNING count, window_start, last_at");
  q.Bind(key).Bind(now).Bind(windowMs);
  if (!q.Step()) return {};
  return Counter{static_cast<int>(q.Int(0)), q.Int(1), q.Int(2)};
}

// Returns the row as stored, even if its window is long over; compare windowStart before trusting
// the count. An unknown key gives zeros.
Counter SqliteStore::Read(const std::string& key) {
  auto q = Prepare("SELECT count, window_start, last_at FROM limits WHERE key = ?");
  q.Bind(key);
  if (!q.Step()) return {};
  return Counter{static_cast<int>(q.Int(0)), q.Int(1), q.Int(2)};
}

void SqliteStore::Clear(const std::string& key) {
  auto q = Prepare("DELETE FROM limits WHERE key = ?");
  q.Bind(key).Step();
}

bool SqliteStore::Take(const std::string& key, int64_t now, const Limit& limit) {
  // The update's WHERE is the limit: a refused attempt changes nothing and
  // returns no row.
  auto q = Prepare(
      "INSERT INTO limits(key, count, window_start, last_at) VALUES(?1, 1, ?2, ?2) "
      "ON CONFLICT(key) DO UPDATE SET "
      "count = CASE WHEN ?2 - window_start >= ?3 THEN 1 ELSE count + 1 END, "
      "window_start = CASE WHEN ?2 - window_start >= ?3 THEN ?2 ELSE window_start END, "
      "last_at = ?2 "
      "WHERE ?2 - window_start >= ?3 OR (count < ?5 AND "
      "(count < ?4 OR ?2 - last_at >= (1000 << MIN(count - ?4, 20)))) RETURNING count");
  q.Bind(key).Bind(now).Bind(limit.windowMs).Bind(int64_t{limit.free}).Bind(int64_t{limit.max});
  return q.Step();
}

// Keeps last_at and window_start, so a wait still runs from the refunded attempt, though for the
// lowered count. MAX stops the count at 0.
void SqliteStore::Refund(const std::string& key) {
  auto q = Prepare("UPDATE limits SET count = MAX(count - 1, 0) WHERE key = ?");
  q.Bind(key).Step();
}

int64_t SqliteStore::RemoveExpired(int64_t now, int64_t limitsBefore) {
  int64_t removed = 0;
  // Each delete commits by itself, so an error partway keeps the earlier ones. Revoked sessions
  // and used mailed codes go before they expire; used verifications stay until they do.
  for (const char* sql : {"DELETE FROM sessions WHERE expires_at <= ?1 OR revoked = 1",
                          "DELETE FROM verifications WHERE expires_at <= ?1",
                          "DELETE FROM email_codes WHERE expires_at <= ?1 OR used = 1",
                          "DELETE FROM social_tokens WHERE expires_at <= ?1 OR revoked = 1",
                          "DELETE FROM limits WHERE last_at < ?2"}) {
    auto q = Prepare(sql);
    // Both values are offered to each statement. Those that name only ?1 have no second parameter,
    // and Bind ignores the range error SQLite returns for it.
    q.Bind(now).Bind(limitsBefore).Step();
    removed += sqlite3_changes(_db);
  }
  return removed;
}

Insert SqliteStore::InsertSocialUser(const SocialUser& u) {
  auto q = Prepare(
      "INSERT INTO social_users(id, email, name, password_hash, picture_url) VALUES(?, ?, ?, ?, "
      "?)");
  q.Bind(u.id).Bind(u.email).Bind(u.name).Bind(u.passwordHash).Bind(u.pictureUrl).Step();
  return q.constraintFailed() ? Insert::Exists : Insert::Done;
}

// Joined to its WHERE at compile time, so each full query is a literal with the fixed address
// Prepare needs. The order is that of SocialUser's fields.
#define SOCIAL_COLUMNS "SELECT id, email, name, password_hash, picture_url FROM social_users "

std::optional<SocialUser> SqliteStore::SocialUserByEmail(const std::string& email) {
  auto q = Prepare(SOCIAL_COLUMNS "WHERE email = ?");
  q.Bind(email);
  if (!q.Step()) return std::nullopt;
  return SocialUser{q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4)};
}

std::optional<SocialUser> SqliteStore::SocialUserById(const std::string& id) {
  auto q = Prepare(SOCIAL_COLUMNS "WHERE id = ?");
  q.Bind(id);
  if (!q.Step()) return std::nullopt;
  return SocialUser{q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4)};
}

void SqliteStore::InsertSocialToken(const std::string& tokenHash, const std::string& socialId,
                                    int64_t expiresAt) {
  auto q = Prepare("INSERT INTO social_tokens(token_hash, social_id, expires_at) VALUES(?, ?, ?)");
  q.Bind(tokenHash).Bind(socialId).Bind(expiresAt).Step();
}

// Liveness is tested in the SQL, so unknown, revoked and expired tokens look alike to the caller.
// A token expiring exactly at `now` is dead, matching the <= in RemoveExpired.
std::optional<std::string> SqliteStore::SocialTokenOwner(const std::string& tokenHash,
                                                         int64_t now) {
  auto q = Prepare(
      "SELECT social_id FROM social_tokens WHERE token_hash = ? AND revoked = 0 AND expires_at > "
      "?");
  q.Bind(tokenHash).Bind(now);
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

void SqliteStore::RevokeSocialToken(const std::string& tokenHash) {
  auto q = Prepare("UPDATE social_tokens SET revoked = 1 WHERE token_hash = ?");
  q.Bind(tokenHash).Step();
}

// Stores the pair in both directions, so Friends needs to search only column a. Adding the same
// pair again is ignored.
void SqliteStore::AddFriends(const std::string& a, const std::string& b) {
  auto q = Prepare("INSERT OR IGNORE INTO social_friends(a, b) VALUES(?1, ?2), (?2, ?1)");
  q.Bind(a).Bind(b).Step();
}

// The join leaves out any friend id that has no user row. The column list repeats the order of
// SOCIAL_COLUMNS, with the table prefix the join needs.
std::vector<SocialUser> SqliteStore::Friends(const std::string& socialId) {
  auto q = Prepare(
      "SELECT u.id, u.email, u.name, u.password_hash, u.picture_url FROM social_friends f "
      "JOIN social_users u ON u.id = f.b WHERE f.a = ? ORDER BY u.id");
  q.Bind(socialId);
  std::vector<SocialUser> out;
  while (q.Step()) out.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4)});
  return out;
}
#undef SOCIAL_COLUMNS

int64_t SqliteStore::InsertPost(const SocialPost& p) {
  auto q = Prepare(
      "INSERT INTO social_posts(social_id, kind, message, link, title, description, picture, "
      "image, created_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
  q.Bind(p.socialId)
      .Bind(p.kind)
      .Bind(p.message)
      .Bind(p.link)
      .Bind(p.title)
      .Bind(p.description)
      .Bind(p.picture)
      .BindBlob(p.image)
      .Bind(p.createdAt);
  // Gives the new row's id, or 0 when a constraint refused the post.
  return q.Step() ? q.Int(0) : 0;
}

// Loads every image into memory along with its post, under the store's lock.
std::vector<SocialPost> SqliteStore::Posts(const std::string& socialId) {
  auto q = Prepare(
      "SELECT social_id, kind, message, link, title, description, picture, image, created_at "
      "FROM social_posts WHERE social_id = ? ORDER BY id");
  q.Bind(socialId);
  std::vector<SocialPost> out;
  while (q.Step())
    out.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5), q.Text(6),
                   q.Blob(7), q.Int(8)});
  return out;
}

}  // namespace accounts
