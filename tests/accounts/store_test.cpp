// Both stores pass the same tests: what one server writes, another on the
// same database reads; counts made at once all count; schemas move forward
// and never backward.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "accounts/Schema.h"
#include "accounts/StoreBackends.h"

namespace accounts {
namespace {

// Gives each test a new backend and one open store on it. Tests that need a second server call
// backend->Open() again, which yields another store on the same database.
class Stores : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string error;
    backend = StoreBackend::Make(GetParam(), error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // backend.
    ASSERT_TRUE(backend) << error;
    store = backend->Open();
  }
  // Fills in a user with only the identities a test cares about; an identity left empty means the
  // user has none.
  UserRecord User(const std::string& uid, const std::string& email, const std::string& phone = "",
                  const std::string& social = "") {
    UserRecord u;
    u.uid = uid;
    u.email = email;
    u.phone = phone;
    u.socialId = social;
    u.provider = "password";
    // Too large for 32 bits, so a store that kept times in a narrower column would fail the round
    // trip in TextAndBytesComeBackExactly.
    u.createdAt = 1234567890123;
    return u;
  }

  // Declared before store, so that the store is closed first and its database goes after it.
  std::unique_ptr<StoreBackend> backend;
  std::unique_ptr<AccountStore> store;
};

TEST_P(Stores, AFreshDatabaseIsAtTheCodesVersionAndAnswersItsHealthCheck) {
  EXPECT_EQ(store->SchemaVersion(), kSchemaVersion);
  EXPECT_NO_THROW(store->Ping());
}

TEST_P(Stores, AnOlderDatabaseIsUpgradedOnOpenAndKeepsItsRows) {
  // SetUp has already brought its database to the newest schema, so the test closes that store and
  // starts over with a backend on which none has been opened.
  store.reset();
  std::string error;
  backend = StoreBackend::Make(GetParam(), error);
  ASSERT_TRUE(backend) << error;
  // The first schema as it was shipped: SQLite files of then kept no version.
  if (GetParam() == "sqlite") {
    backend->Exec(kSqliteMigrations[0].sql);
  } else {
    backend->Exec(kPgMigrations[0].sql);
    // PostgreSQL keeps its version in a table, so the old state needs that table with version 1 in
    // it.
    backend->Exec(
        "CREATE TABLE schema_version(version INTEGER NOT NULL);"
        "INSERT INTO schema_version VALUES(1)");
  }
  // The row is written with plain SQL and leaves out the phone, as the store's own insert could
  // not be used before the upgrade.
  backend->Exec(
      "INSERT INTO users(uid, email, provider, created_at) VALUES('old-uid', 'old@example.com', "
      "'password', 7)");
  store = backend->Open();
  EXPECT_EQ(store->SchemaVersion(), kSchemaVersion);
  const auto u = store->UserByEmail("old@example.com");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->uid, "old-uid");
  EXPECT_EQ(u->phone, "") << "a missing phone reads as empty";
  // The upgraded tables must also accept a new user, not just give back the old one.
  EXPECT_EQ(store->InsertUser(User("new-uid", "new@example.com")), Insert::Done);
}

TEST_P(Stores, ADatabaseFromNewerCodeIsRefusedWithAClearMessage) {
  store.reset();
  backend->Exec(GetParam() == "sqlite"
                    ? "PRAGMA user_version = " + std::to_string(kSchemaVersion + 1)
                    : "UPDATE schema_version SET version = " + std::to_string(kSchemaVersion + 1));
  try {
    backend->Open();
    // Reached only if Open returns. The refusal has to be an exception, because older code writing
    // to a newer schema could damage it.
    ADD_FAILURE() << "opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("newer than this server's"), std::string::npos)
        << e.what();
  }
}

TEST_P(Stores, ServersOpeningOneDatabaseAtOnceAllStartOnOneSchema) {
  store.reset();
  std::string error;
  // No store has been opened on this backend, so all six threads may find it without a schema and
  // try to create it together.
  backend = StoreBackend::Make(GetParam(), error);
  ASSERT_TRUE(backend) << error;
  std::atomic<int> opened{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&] {
      // Caught inside the thread, since an exception that leaves a std::thread's function ends the
      // whole process.
      try {
        if (backend->Open()->SchemaVersion() == kSchemaVersion) ++opened;
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(opened.load(), 6);
}

TEST_P(Stores, EachIdentityIsUniqueAndAnEmptyOneIsNone) {
  struct Case {
    UserRecord user;
    Insert expected;
  };
  const std::vector<Case> cases = {
      {User("u1", "a@example.com"), Insert::Done},
      {User("u2", "a@example.com"), Insert::Exists},  // e-mail taken
      {User("u1", "b@example.com"), Insert::Exists},  // uid taken
      {User("u3", "", "+447700900001"), Insert::Done},
      {User("u4", "", "+447700900001"), Insert::Exists},  // phone taken
      {User("u5", "", "", "1000"), Insert::Done},
      {User("u6", "", "", "1000"), Insert::Exists},  // social id taken
      {User("u7", "", "", ""), Insert::Done},        // no identity: many may have none
      {User("u8", "", "", ""), Insert::Done},
  };
  for (const Case& c : cases) EXPECT_EQ(store->InsertUser(c.user), c.expected) << c.user.uid;
  EXPECT_EQ(store->UserByPhone("+447700900001")->uid, "u3");
  EXPECT_EQ(store->UserBySocialId("1000")->uid, "u5");
  EXPECT_EQ(store->UserByUid("u1")->email, "a@example.com");
  // Several users have no e-mail by now, yet looking up the empty one must find nobody; otherwise
  // a blank field would match someone's account.
  EXPECT_FALSE(store->UserByEmail(""));
  EXPECT_FALSE(store->UserByUid("nobody"));
  EXPECT_EQ(store->CountUsersWithEmail("a@example.com"), 1);
}

TEST_P(Stores, TextAndBytesComeBackExactly) {
  UserRecord u = User("q'uid", "o'brien'--@example.com");
  u.displayName = "'; DROP TABLE users; -- \xc3\xa9\xe2\x82\xac";
  u.photoUrl = "https://example.com/a?b=c&d='e'";
  u.passwordHash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
  ASSERT_EQ(store->InsertUser(u), Insert::Done);
  const auto back = store->UserByEmail(u.email);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->displayName, u.displayName);
  EXPECT_EQ(back->photoUrl, u.photoUrl);
  EXPECT_EQ(back->passwordHash, u.passwordHash);
  EXPECT_EQ(back->createdAt, u.createdAt);
  // These look like the placeholders of PostgreSQL, SQLite and printf; they must be stored as text
  // and not filled in.
  EXPECT_TRUE(store->UpdateProfile(u.uid, "$1 ?1 %s", ""));
  EXPECT_EQ(store->UserByUid(u.uid)->displayName, "$1 ?1 %s");
  // False means that no row has this uid.
  EXPECT_FALSE(store->UpdateProfile("no-such-uid", "x", ""));

  SocialPost p;
  p.socialId = "1";
  p.kind = "photo";
  p.message = "m";
  // The length is given because the bytes include zeros, at which a plain C string would end.
  p.image = std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12);
  p.createdAt = 5;
  const int64_t first = store->InsertPost(p);
  // Zero bytes alone, and many of them: any step that treated the image as a C string would store
  // it as empty.
  p.image = std::string(300000, '\0');
  const int64_t second = store->InsertPost(p);
  // Both posts carry the same time, so their growing ids are what tells them apart; below, the
  // earlier insert comes back first.
  EXPECT_GT(second, first);
  const auto posts = store->Posts("1");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].image, std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12));
  EXPECT_EQ(posts[1].image.size(), 300000u);
  EXPECT_TRUE(store->Posts("2").empty());
}

TEST_P(Stores, TheFirstSecretStoredIsTheOneEveryServerGets) {
  const auto other = backend->Open();
  // Seven bytes, starting with a zero, so the length is explicit here too.
  const std::string key = std::string("\0\x01\xff key", 7);
  EXPECT_EQ(store->Secret("token-key", key), key);
  // The value offered is ignored once the name has one. Servers that share a database thus share
  // their keys, and what one signs the others can check.
  EXPECT_EQ(other->Secret("token-key", "another"), key);
  EXPECT_EQ(other->Secret("other-key", "b"), "b");
}

TEST_P(Stores, ASessionRevokedOnOneServerIsRevokedOnAll) {
  const auto other = backend->Open();
  store->InsertSession({"sid1", "hash1", "u1", 1000, false, "", 0});
  // A repeated session id throws, unlike a repeated user, which is reported as Insert::Exists.
  EXPECT_THROW(other->InsertSession({"sid1", "hash2", "u1", 1000, false, "", 0}),
               std::runtime_error);
  ASSERT_TRUE(other->SessionByRefresh("hash1"));
  EXPECT_EQ(other->SessionByRefresh("hash1")->sid, "sid1");
  // Read on the other server before the change as well, so that a session it had kept in memory
  // would show up as stale after the revocation.
  EXPECT_FALSE(other->SessionById("sid1")->revoked);
  store->RevokeSession("sid1");
  EXPECT_TRUE(other->SessionById("sid1")->revoked);
  EXPECT_FALSE(other->SessionById("sid2"));
}

TEST_P(Stores, AVerificationCountsEveryAttemptAndIsUsedOnce) {
  const auto other = backend->Open();
  store->PutVerification({"id1", "rs1", "+447700900001", "code", 99, 0, false});
  EXPECT_EQ(other->VerificationByResend("rs1")->idHash, "id1");
  EXPECT_EQ(store->CountCodeAttempt("id1"), 1);
  EXPECT_EQ(other->CountCodeAttempt("id1"), 2);
  // Counts start at 1, so -1 cannot be mistaken for a number of attempts.
  EXPECT_EQ(store->CountCodeAttempt("none"), -1);
  std::atomic<int> used{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 12; ++i)
    threads.emplace_back([&, i] { used += (i % 2 ? *store : *other).UseVerification("id1"); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(used.load(), 1) << "only one caller wins the code";
  EXPECT_TRUE(store->VerificationById("id1")->used);
  // A put replaces the record whole.
  store->PutVerification({"id1", "rs2", "+447700900002", "code2", 100, 0, false});
  const auto v = other->VerificationById("id1");
  EXPECT_EQ(v->phone, "+447700900002");
  EXPECT_EQ(v->attempts, 0);
  EXPECT_FALSE(v->used);
  // The old resend value must no longer lead to the record, now that rs2 has taken its place.
  EXPECT_FALSE(other->VerificationByResend("rs1"));
}

TEST_P(Stores, ALimitCountsInItsWindowAndStartsAgainAfter) {
  // A key that was never hit reads as zero and is no error.
  EXPECT_EQ(store->Read("k").count, 0);
  EXPECT_EQ(store->Hit("k", 1000, 500).count, 1);
  EXPECT_EQ(store->Hit("k", 1200, 500).count, 2);
  // The window starts with the first hit and later hits do not move it. It holds times from 1000
  // up to but not including 1500: 1499 is 499 ms in and counts as the third hit, while 1500 opens
  // a new window with a count of 1.
  const Counter c = store->Hit("k", 1499, 500);
  EXPECT_EQ(c.count, 3);
  EXPECT_EQ(c.windowStart, 1000);
  EXPECT_EQ(c.lastAt, 1499);
  const Counter fresh = store->Hit("k", 1500, 500);
  EXPECT_EQ(fresh.count, 1) << "a new window";
  EXPECT_EQ(fresh.windowStart, 1500);
  EXPECT_EQ(store->Read("k").count, 1);
  store->Clear("k");
  EXPECT_EQ(store->Read("k").count, 0);
}

// A limit's check and count are one step: attempts sent at once from three
// servers pass no more often than one after another would.
TEST_P(Stores, TakeChecksAndCountsInOneStepEvenFromManyServersAtOnce) {
  // Three attempts without a wait, five at most, in a window of 60,000 ms.
  const Limit limit{3, 5, 60000};
  std::vector<std::unique_ptr<AccountStore>> servers;
  for (int i = 0; i < 3; ++i) servers.push_back(backend->Open());
  std::atomic<int> passed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 9; ++t)
    threads.emplace_back([&, t] {
      // Ninety attempts in all, three threads to a store, each giving the time as 1000 so that no
      // wait can run out during the race.
      for (int i = 0; i < 10; ++i) passed += servers[t % 3]->Take("k", 1000, limit);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(passed.load(), 3) << "the free ones, then a wait of a second";
  EXPECT_EQ(store->Read("k").count, 3) << "refused attempts are not counted";

  struct Step {
    int64_t at;
    bool taken;
  };
  // After the free three: 1 s, then 2 s apart; none after the fifth until the window ends.
  const std::vector<Step> steps = {{1999, false},  {2000, true},  {3999, false}, {4000, true},
                                   {40000, false}, {61000, true}, {61000, true}};
  for (const Step& s : steps) EXPECT_EQ(store->Take("k", s.at, limit), s.taken) << s.at;
  // The new window holds two attempts, and the refund brings it down to one instead of clearing
  // it.
  store->Refund("k");
  EXPECT_EQ(store->Read("k").count, 1) << "a success takes its attempt back";
}

// The account's own operations: a new password, every session ended but
// one, and the account deleted with its sessions, another's left alone.
TEST_P(Stores, APasswordChangeSessionsEndedAndAnAccountDeleted) {
  ASSERT_EQ(store->InsertUser(User("ua", "a@example.com")), Insert::Done);
  ASSERT_EQ(store->InsertUser(User("ub", "b@example.com")), Insert::Done);
  for (const char* sid : {"a1", "a2", "a3"})
    store->InsertSession({sid, std::string("h") + sid, "ua", 9000, false, "", 0});
  store->InsertSession({"b1", "hb1", "ub", 9000, false, "", 0});
  EXPECT_TRUE(store->SetPassword("ua", "new-hash"));
  EXPECT_FALSE(store->SetPassword("nobody", "new-hash"));
  EXPECT_EQ(store->UserByUid("ua")->passwordHash, "new-hash");
  // The second argument names the session to spare, such as the one from which the password was
  // changed.
  store->RevokeSessionsOf("ua", "a2");
  EXPECT_TRUE(store->SessionById("a1")->revoked);
  EXPECT_FALSE(store->SessionById("a2")->revoked) << "the one kept";
  EXPECT_TRUE(store->SessionById("a3")->revoked);
  EXPECT_FALSE(store->SessionById("b1")->revoked) << "another's";
  EXPECT_TRUE(store->DeleteUser("ua"));
  // The second call finds no row, so false tells the caller that nothing was deleted.
  EXPECT_FALSE(store->DeleteUser("ua"));
  EXPECT_FALSE(store->UserByEmail("a@example.com"));
  // The sessions are gone altogether, not just marked as revoked, and so cannot outlive their
  // account.
  for (const char* sid : {"a1", "a2", "a3"}) EXPECT_FALSE(store->SessionById(sid)) << sid;
  EXPECT_TRUE(store->SessionById("b1"));
  EXPECT_TRUE(store->UserByUid("ub"));
}

// A refresh token replaced once however many ask at once; mailed codes one
// per account and purpose, their tries counted, used once, gone with the
// account; the bytes a poster has sent, by time.
TEST_P(Stores, RotationsCodesAndPostedBytes) {
  ASSERT_EQ(store->InsertUser(User("ua", "a@example.com")), Insert::Done);
  store->InsertSession({"s1", "h0", "ua", 9000, false, "", 0});
  std::vector<std::unique_ptr<AccountStore>> servers;
  for (int i = 0; i < 4; ++i) servers.push_back(backend->Open());
  std::atomic<int> won{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back(
        [&, i] { won += servers[i]->RotateRefresh("s1", "h0", "h1-" + std::to_string(i), 1000); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(won.load(), 1);
  const auto s = store->SessionById("s1");
  // The replaced hash and the time of the change stay on the session, so a later request with the
  // old token can still be recognised.
  EXPECT_EQ(s->previousHash, "h0");
  EXPECT_EQ(s->rotatedAt, 1000);
  // Which thread wins is not fixed, so only the common beginning of the new hash is compared.
  EXPECT_EQ(s->refreshHash.rfind("h1-", 0), 0u);
  EXPECT_FALSE(store->RotateRefresh("s1", "h0", "h2", 1100)) << "no longer its token";
  // The current hash is right this time, and 9000 is the session's own expiry: a session ends at
  // that moment, not after it. The next refusal is well before the expiry and so is due to the
  // revocation alone.
  EXPECT_FALSE(store->RotateRefresh("s1", s->refreshHash, "h2", 9000)) << "expired";
  store->RevokeSession("s1");
  EXPECT_FALSE(store->RotateRefresh("s1", s->refreshHash, "h2", 1200)) << "ended";

  store->PutEmailCode({"ua", "reset", "digest-1", 5000, 0, false});
  // The account and the purpose together are the key, so this code stands beside the reset code
  // and does not replace it.
  store->PutEmailCode({"ua", "verify", "digest-v", 5000, 0, false});
  EXPECT_EQ(store->CountEmailCodeAttempt("ua", "reset"), 1);
  EXPECT_EQ(store->CountEmailCodeAttempt("ua", "reset"), 2);
  store->PutEmailCode({"ua", "reset", "digest-2", 6000, 0, false});
  EXPECT_EQ(store->EmailCode("ua", "reset")->codeHash, "digest-2") << "the new one replaces it";
  // A new code starts with all its tries; the two counted against the old one are dropped.
  EXPECT_EQ(store->EmailCode("ua", "reset")->attempts, 0);
  EXPECT_EQ(store->CountEmailCodeAttempt("nobody", "reset"), -1);
  EXPECT_TRUE(store->UseEmailCode("ua", "reset"));
  // The first use marks the code, and a second finds it already marked.
  EXPECT_FALSE(store->UseEmailCode("ua", "reset"));
  EXPECT_FALSE(store->EmailCode("ua", "verify")->used) << "another purpose";
  EXPECT_FALSE(store->UserByUid("ua")->emailVerified);
  EXPECT_TRUE(store->SetEmailVerified("ua"));
  EXPECT_TRUE(store->UserByEmail("a@example.com")->emailVerified);
  EXPECT_TRUE(store->DeleteUser("ua"));
  EXPECT_FALSE(store->EmailCode("ua", "verify"));

  // Each post is as many bytes long as its time, so a sum shows which posts were counted.
  for (int64_t at : {100, 200, 300}) {
    SocialPost p;
    p.socialId = "poster";
    p.kind = "photo";
    p.image = std::string(static_cast<size_t>(at), 'x');
    p.createdAt = at;
    store->InsertPost(p);
  }
  // The starting time is included: 200 + 300 = 500. From 0 all three count, giving 600.
  EXPECT_EQ(store->PostedBytes("poster", 200), 500);
  EXPECT_EQ(store->PostedBytes("poster", 0), 600);
  EXPECT_EQ(store->PostedBytes("someone else", 0), 0);
}

// The clean-up takes what no check reads again and nothing else.
TEST_P(Stores, TheCleanUpRemovesOnlyWhatHasEnded) {
  store->InsertSession({"live", "h-live", "u", 5000, false, "", 0});
  store->InsertSession({"old", "h-old", "u", 1000, false, "", 0});
  // Revoked, though its time is not up: it must go for that reason alone.
  store->InsertSession({"ended", "h-ended", "u", 5000, true, "", 0});
  store->PutVerification({"v-live", "r-live", "+447700900123", "c", 5000, 0, false});
  store->PutVerification({"v-old", "r-old", "+447700900123", "c", 1000, 0, false});
  store->Hit("recent", 2500, 1000);
  store->Hit("stale", 500, 1000);
  // The four are the session past its time, the revoked one, the verification past its time, and
  // the counter last hit at 500. The checks below make sure that the right four went.
  EXPECT_EQ(store->RemoveExpired(2000, 1000), 4);
  EXPECT_TRUE(store->SessionById("live"));
  EXPECT_FALSE(store->SessionById("old"));
  EXPECT_FALSE(store->SessionById("ended"));
  EXPECT_TRUE(store->VerificationById("v-live"));
  EXPECT_FALSE(store->VerificationById("v-old"));
  EXPECT_EQ(store->Read("recent").count, 1);
  EXPECT_EQ(store->Read("stale").count, 0);
}

TEST_P(Stores, HitsFromManyServersAtOnceAllCount) {
  std::vector<std::unique_ptr<AccountStore>> servers;
  for (int i = 0; i < 3; ++i) servers.push_back(backend->Open());
  constexpr int kThreads = 9, kEach = 40;
  std::vector<std::thread> threads;
  std::atomic<int> highest{0};
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // The times run from 1000 to 1039, well inside the window of 60,000 ms, so the count never
        // starts again.
        const int n = servers[t % 3]->Hit("signin:address:198.51.100.7", 1000 + i, 60000).count;
        int h = highest.load();
        // Raises highest to n unless it is already that high. When the exchange fails, h is
        // reloaded with the current value, so the loop ends as soon as another thread has stored
        // something at least as large.
        while (n > h && !highest.compare_exchange_weak(h, n)) {
        }
      }
    });
  for (auto& t : threads) t.join();
  // Nine threads with forty hits each make 360. Reading a count and writing it back in separate
  // steps would lose some of them.
  EXPECT_EQ(store->Read("signin:address:198.51.100.7").count, kThreads * kEach);
  EXPECT_EQ(highest.load(), kThreads * kEach) << "each hit saw every hit before it";
}

TEST_P(Stores, SocialTokensFriendsAndUsers) {
  EXPECT_EQ(store->InsertSocialUser({"1", "a@example.com", "A", "h", ""}), Insert::Done);
  EXPECT_EQ(store->InsertSocialUser({"2", "a@example.com", "B", "h", ""}), Insert::Exists);
  // Id 2 is still free, because the refused insert before it stored nothing.
  EXPECT_EQ(store->InsertSocialUser({"2", "b@example.com", "B", "h", "https://p/b.png"}),
            Insert::Done);
  EXPECT_EQ(store->InsertSocialUser({"3", "c@example.com", "C", "h", ""}), Insert::Done);
  EXPECT_EQ(store->SocialUserByEmail("b@example.com")->pictureUrl, "https://p/b.png");
  EXPECT_FALSE(store->SocialUserById("9"));

  store->InsertSocialToken("t1", "1", 2000);
  // The token is good up to but not including 2000.
  EXPECT_EQ(store->SocialTokenOwner("t1", 1999), "1");
  EXPECT_FALSE(store->SocialTokenOwner("t1", 2000)) << "expired";
  store->RevokeSocialToken("t1");
  // Asked for a time before the expiry, so only the revocation can explain the refusal.
  EXPECT_FALSE(store->SocialTokenOwner("t1", 1000)) << "revoked";

  store->AddFriends("1", "3");
  store->AddFriends("1", "2");
  // A friendship has no direction, so this repeats the first one. It must neither fail nor list
  // anyone twice.
  store->AddFriends("3", "1");  // again, the other way round
  const auto friends = store->Friends("1");
  ASSERT_EQ(friends.size(), 2u);
  // 3 was added before 2, so the list does not follow the order of adding.
  EXPECT_EQ(friends[0].id, "2");
  EXPECT_EQ(friends[1].id, "3");
  ASSERT_EQ(store->Friends("3").size(), 1u);
  EXPECT_EQ(store->Friends("3")[0].name, "A");
}

INSTANTIATE_TEST_SUITE_P(Both, Stores, testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// PostgreSQL only: a server that loses its connections (the database was
// restarted, or an operator ended them) answers the next request afresh.
TEST(PgStore, ConnectionsEndedUnderItAreMadeAgain) {
  std::string error;
  auto backend = StoreBackend::Make("postgresql", error);
  ASSERT_TRUE(backend) << error;
  auto store = backend->Open();
  store->InsertSession({"sid1", "hash1", "u1", 1000, false, "", 0});
  // Ends the other connections to this database; pg_backend_pid() leaves out the one running the
  // statement, which would otherwise cut itself off.
  backend->Exec(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
      "AND pid <> pg_backend_pid()");
  // A store may learn that a connection has ended only by using it, so one failed request is
  // allowed. After that the old connections must not be handed out again.
  int failed = 0;
  for (int i = 0; i < 3; ++i) {
    try {
      store->Ping();
    } catch (const std::runtime_error&) {
      ++failed;
    }
  }
  EXPECT_LE(failed, 1) << "one request may see the ended connection; the next gets a new one";
  // Only the connections ended, so the row written before is still there and is read over a new
  // one.
  EXPECT_TRUE(store->SessionById("sid1"));
}

TEST(PgStore, AnUnreachableDatabaseIsAClearErrorAtStart) {
  try {
    // A host that begins with a slash is taken as the folder of a local socket. This one does not
    // exist, so the test needs no network, and the timeout bounds any wait. The error must come
    // from opening the store, before a request is served.
    OpenStore("postgresql:///accounts?host=/nonexistent-folder&connect_timeout=2");
    ADD_FAILURE() << "opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot reach the database"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace accounts
