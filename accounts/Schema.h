#pragma once
// The schema of both stores, as numbered steps. A database records the last
// step it took; opening it takes the steps it lacks, in order, in one
// transaction, and refuses a database from newer code. A new column or table
// is a new step at the end of both lists, never an edit of an old one.
#include <cstddef>
#include <iterator>
#include <string>

namespace accounts {

struct Migration {
  int version;
  const char* sql;
};

// A user's sessions and posts are found without a scan (sign-out everywhere,
// deletion), and old rows by their time (the clean-up). Alike in both.
inline constexpr const char* kIndexes = R"(
CREATE INDEX sessions_by_uid ON sessions(uid);
CREATE INDEX sessions_by_expiry ON sessions(expires_at);
CREATE INDEX limits_by_last ON limits(last_at);
CREATE INDEX verifications_by_expiry ON verifications(expires_at);
CREATE INDEX social_posts_by_owner ON social_posts(social_id, id);
)";

// SQLite: the version is PRAGMA user_version. Step 1 is written so that it
// also adopts a file made before versions were kept.
inline constexpr Migration kSqliteMigrations[] = {
    {1, R"(
CREATE TABLE IF NOT EXISTS secrets(name TEXT PRIMARY KEY, value BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS users(
  uid TEXT PRIMARY KEY, email TEXT UNIQUE, phone TEXT UNIQUE, social_id TEXT UNIQUE,
  password_hash TEXT NOT NULL DEFAULT '', display_name TEXT NOT NULL DEFAULT '',
  photo_url TEXT NOT NULL DEFAULT '', provider TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  sid TEXT PRIMARY KEY, refresh_hash TEXT UNIQUE NOT NULL, uid TEXT NOT NULL,
  expires_at INTEGER NOT NULL, revoked INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS verifications(
  id_hash TEXT PRIMARY KEY, resend_hash TEXT UNIQUE, phone TEXT NOT NULL,
  code_hash TEXT NOT NULL, expires_at INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0,
  used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS limits(
  key TEXT PRIMARY KEY, count INTEGER NOT NULL, window_start INTEGER NOT NULL,
  last_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS social_users(
  id TEXT PRIMARY KEY, email TEXT UNIQUE NOT NULL, name TEXT NOT NULL,
  password_hash TEXT NOT NULL, picture_url TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS social_tokens(
  token_hash TEXT PRIMARY KEY, social_id TEXT NOT NULL, expires_at INTEGER NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS social_friends(a TEXT NOT NULL, b TEXT NOT NULL, PRIMARY KEY(a, b));
CREATE TABLE IF NOT EXISTS social_posts(
  id INTEGER PRIMARY KEY, social_id TEXT NOT NULL, kind TEXT NOT NULL, message TEXT NOT NULL,
  link TEXT NOT NULL, title TEXT NOT NULL, description TEXT NOT NULL, picture TEXT NOT NULL,
  image BLOB, created_at INTEGER NOT NULL);
)"},
    {2, kIndexes},
    {3, R"(
ALTER TABLE sessions ADD COLUMN previous_hash TEXT NOT NULL DEFAULT '';
ALTER TABLE sessions ADD COLUMN rotated_at INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN email_verified INTEGER NOT NULL DEFAULT 0;
CREATE TABLE email_codes(
  uid TEXT NOT NULL, purpose TEXT NOT NULL, code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0,
  used INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(uid, purpose));
CREATE INDEX email_codes_by_expiry ON email_codes(expires_at);
CREATE INDEX social_posts_by_time ON social_posts(social_id, created_at);
)"},
};

// PostgreSQL: the version is the one row of schema_version.
inline constexpr Migration kPgMigrations[] = {
    {1, R"(
CREATE TABLE secrets(name TEXT PRIMARY KEY, value BYTEA NOT NULL);
CREATE TABLE users(
  uid TEXT PRIMARY KEY, email TEXT UNIQUE, phone TEXT UNIQUE, social_id TEXT UNIQUE,
  password_hash TEXT NOT NULL DEFAULT '', display_name TEXT NOT NULL DEFAULT '',
  photo_url TEXT NOT NULL DEFAULT '', provider TEXT NOT NULL, created_at BIGINT NOT NULL);
CREATE TABLE sessions(
  sid TEXT PRIMARY KEY, refresh_hash TEXT UNIQUE NOT NULL, uid TEXT NOT NULL,
  expires_at BIGINT NOT NULL, revoked BIGINT NOT NULL DEFAULT 0);
CREATE TABLE verifications(
  id_hash TEXT PRIMARY KEY, resend_hash TEXT UNIQUE, phone TEXT NOT NULL,
  code_hash TEXT NOT NULL, expires_at BIGINT NOT NULL, attempts BIGINT NOT NULL DEFAULT 0,
  used BIGINT NOT NULL DEFAULT 0);
CREATE TABLE limits(
  key TEXT PRIMARY KEY, count BIGINT NOT NULL, window_start BIGINT NOT NULL,
  last_at BIGINT NOT NULL);
CREATE TABLE social_users(
  id TEXT PRIMARY KEY, email TEXT UNIQUE NOT NULL, name TEXT NOT NULL,
  password_hash TEXT NOT NULL, picture_url TEXT NOT NULL DEFAULT '');
CREATE TABLE social_tokens(
  token_hash TEXT PRIMARY KEY, social_id TEXT NOT NULL, expires_at BIGINT NOT NULL,
  revoked BIGINT NOT NULL DEFAULT 0);
CREATE TABLE social_friends(a TEXT NOT NULL, b TEXT NOT NULL, PRIMARY KEY(a, b));
CREATE TABLE social_posts(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, social_id TEXT NOT NULL,
  kind TEXT NOT NULL, message TEXT NOT NULL, link TEXT NOT NULL, title TEXT NOT NULL,
  description TEXT NOT NULL, picture TEXT NOT NULL, image BYTEA, created_at BIGINT NOT NULL);
)"},
    {2, kIndexes},
    {3, R"(
ALTER TABLE sessions ADD COLUMN previous_hash TEXT NOT NULL DEFAULT '';
ALTER TABLE sessions ADD COLUMN rotated_at BIGINT NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN email_verified BIGINT NOT NULL DEFAULT 0;
CREATE TABLE email_codes(
  uid TEXT NOT NULL, purpose TEXT NOT NULL, code_hash TEXT NOT NULL,
  expires_at BIGINT NOT NULL, attempts BIGINT NOT NULL DEFAULT 0,
  used BIGINT NOT NULL DEFAULT 0, PRIMARY KEY(uid, purpose));
CREATE INDEX email_codes_by_expiry ON email_codes(expires_at);
CREATE INDEX social_posts_by_time ON social_posts(social_id, created_at);
)"},
};

static_assert(std::size(kSqliteMigrations) == std::size(kPgMigrations),
              "both stores reach the same version");
inline constexpr int kSchemaVersion = static_cast<int>(std::size(kSqliteMigrations));

// The refusal to open a database that newer code has written.
inline std::string SchemaTooNew(int found) {
  return "storage: the database is at schema version " + std::to_string(found) +
         ", newer than this server's " + std::to_string(kSchemaVersion) +
         "; run the version that wrote it or a newer one";
}

}  // namespace accounts
