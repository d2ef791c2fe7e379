// The account basics over loopback HTTP: password rules, changing it,
// signing out everywhere, deleting the account, partial profile updates and
// the names other players see.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "accounts/AccountCalls.h"

namespace accounts {
namespace {

using nlohmann::json;

using Basics = AccountCalls;

// Each case signs up through the server and compares the error code, so a password that is
// accepted must yield an empty code. Two refusals are told apart: WeakPassword for short or common
// ones, InvalidPassword for one past the upper bound of 128.
TEST_F(Basics, PasswordsAreCountedInCharactersAndTheCommonOnesRefused) {
  struct Case {
    std::string password;
    std::string code;  // empty: accepted
  };
  // Length counts code points, not bytes: é takes two bytes, so seven of them are 14 bytes yet too
  // short, while eight pass. "password", "PassWord1", "qwertyuiop" and "iloveyou" all have eight
  // characters or more, so their length cannot be what refuses them.
  const std::vector<Case> cases = {
      {"short-7", "WeakPassword"},
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       "WeakPassword"},                                                          // 7 é, 14 bytes
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", ""},  // 8 é
      {"123456", "WeakPassword"},
      {"password", "WeakPassword"},
      {"PassWord1", "WeakPassword"},
      {"qwertyuiop", "WeakPassword"},
      {"iloveyou", "WeakPassword"},
      {std::string(128, 'x'), ""},
      {std::string(129, 'x'), "InvalidPassword"},
      {"a quiet orchard", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    char email[32];
    // A fresh address for each case, p0 to p10, keeps an already registered email from being the
    // reason for a refusal.
    std::snprintf(email, sizeof email, "p%d@example.com", n++);
    const Answer a = SignUp(email, c.password);
    EXPECT_EQ(a.code(), c.code) << c.password;
    server.clock.Advance(60 * 60 * 1000);  // past the address's sign-up limit
  }
}

TEST_F(Basics, ChangingThePasswordSignsOutEveryOtherSession) {
  const Answer phone = SignUp("cha@example.com", "first-secret");
  const Answer laptop = SignIn("cha@example.com", "first-secret");
  ASSERT_EQ(laptop.status, 200);
  const std::string token = laptop.body["idToken"];
  // Both refused attempts use the laptop's token, and the change that follows succeeds with it, so
  // a failed attempt must not end the session that made it.
  EXPECT_EQ(Call("/v1/accounts/changePassword",
                 {{"password", "not-the-one"}, {"newPassword", "second-secret"}}, token)
                .code(),
            "WrongPassword");
  // The current password is right here, so the refusal can come only from the new one.
  EXPECT_EQ(Call("/v1/accounts/changePassword",
                 {{"password", "first-secret"}, {"newPassword", "password1"}}, token)
                .code(),
            "WeakPassword");
  const Answer changed =
      Call("/v1/accounts/changePassword",
           {{"password", "first-secret"}, {"newPassword", "second-secret"}}, token);
  ASSERT_EQ(changed.status, 200) << changed.body;
  EXPECT_EQ(Me(phone.body["idToken"]).code(), "SessionExpired") << "the other device";
  // The refresh token is tried as well as the ID token, since a session whose refresh still worked
  // could mint itself new tokens.
  EXPECT_EQ(Call("/v1/accounts/refresh", {{"refreshToken", phone.body["refreshToken"]}}).code(),
            "SessionExpired");
  EXPECT_EQ(Me(changed.body["idToken"]).status, 200) << "this device, on its fresh session";
  EXPECT_EQ(SignIn("cha@example.com", "first-secret").code(), "WrongPassword");
  EXPECT_EQ(SignIn("cha@example.com", "second-secret").status, 200);
}

TEST_F(Basics, SignOutEverywhereEndsEverySession) {
  const Answer a = SignUp("eve@example.com", "eve-secret-1");
  const Answer b = SignIn("eve@example.com", "eve-secret-1");
  ASSERT_EQ(Call("/v1/accounts/signOutEverywhere", json::object(), b.body["idToken"]).status, 200);
  // The session that made the call ends along with the other one, unlike a password change, which
  // hands its caller a fresh session.
  for (const Answer* s : {&a, &b}) {
    EXPECT_EQ(Me(s->body["idToken"]).code(), "SessionExpired");
    EXPECT_EQ(Call("/v1/accounts/refresh", {{"refreshToken", s->body["refreshToken"]}}).code(),
              "SessionExpired");
  }
  // A token the server cannot recognise gets a different code from one whose session has ended.
  EXPECT_EQ(Call("/v1/accounts/signOutEverywhere", json::object(), "forged").code(),
            "InvalidUserToken");
}

TEST_F(Basics, DeletingTheAccountTakesItsDataAndFreesTheAddress) {
  const Answer a = SignUp("del@example.com", "del-secret-1");
  const std::string token = a.body["idToken"];
  EXPECT_EQ(Call("/v1/accounts/delete", {{"password", "wrong-secret"}}, token).code(),
            "WrongPassword");
  ASSERT_EQ(Call("/v1/accounts/delete", {{"password", "del-secret-1"}}, token).status, 200);
  // The store is asked directly because signing in to an address without an account also answers
  // WrongPassword, so the HTTP answer alone would not prove the record gone.
  EXPECT_FALSE(server.store->UserByEmail("del@example.com"));
  // Sessions are looked up by the SHA-256 hex of the refresh token, so the token from the answer
  // is hashed first.
  EXPECT_FALSE(server.store->SessionByRefresh(Sha256Hex(a.body["refreshToken"].get<std::string>())))
      << "its sessions are gone too";
  EXPECT_NE(Me(token).status, 200);
  EXPECT_EQ(SignIn("del@example.com", "del-secret-1").code(), "WrongPassword");
  EXPECT_EQ(SignUp("del@example.com", "another-secret").status, 200) << "the address is free";
}

TEST_F(Basics, AnUpdateChangesOnlyWhatItNamesAndNamesAreCleaned) {
  const Answer a = SignUp("upd@example.com", "upd-secret-1");
  const std::string token = a.body["idToken"];
  ASSERT_EQ(Call("/v1/accounts/update",
                 {{"displayName", "Ann"}, {"photoUrl", "https://example.com/a.png"}}, token)
                .status,
            200);
  ASSERT_EQ(Call("/v1/accounts/update", {{"displayName", "Anna"}}, token).status, 200);
  json user = Me(token).body["user"];
  EXPECT_EQ(user["displayName"], "Anna");
  EXPECT_EQ(user["photoUrl"], "https://example.com/a.png") << "the photo stays";
  // A field left out keeps its value, while one sent as an empty string is cleared.
  ASSERT_EQ(Call("/v1/accounts/update", {{"photoUrl", ""}}, token).status, 200);
  user = Me(token).body["user"];
  EXPECT_EQ(user["displayName"], "Anna");
  EXPECT_EQ(user["photoUrl"], "");

  struct Case {
    std::string given, shown;
  };
  // Only the offending character goes, not what follows it: without ESC, "[31m" stays as plain
  // text. A tab is removed rather than turned into a space, and spaces at both ends are trimmed.
  // The literal before "Bo" is split because B is a hex digit and would otherwise be read as part
  // of the \xa6 escape.
  const std::vector<Case> names = {
      {"\x1b[31mRed", "[31mRed"},                  // ESC
      {"evil\xe2\x80\xaegnp.exe", "evilgnp.exe"},  // U+202E
      {"\xe2\x81\xa6"
       "Bo\xe2\x81\xa9",
       "Bo"},                                // U+2066, U+2069
      {"Zo\xc2\x85\xc3\xab", "Zo\xc3\xab"},  // U+0085 (C1), ë kept
      {"  tab\there  ", "tabhere"},
  };
  for (const Case& c : names) {
    ASSERT_EQ(Call("/v1/accounts/update", {{"displayName", c.given}}, token).status, 200)
        << c.shown;
    EXPECT_EQ(Me(token).body["user"]["displayName"], c.shown);
  }
  // Malformed UTF-8 cannot come through JSON; the cleaning drops it all the same.
  EXPECT_EQ(AccountService::CleanName("bad\xff\xfe"
                                      "byte"),
            "badbyte");
  // A lax decoder would turn C0 AF into 0x2F, the slash; here both bytes are dropped.
  EXPECT_EQ(AccountService::CleanName("\xc0\xaf"
                                      "slash"),
            "slash")
      << "an overlong '/'";
  // E2 announces three bytes but only two are present, so both are dropped without reading past
  // the end.
  EXPECT_EQ(AccountService::CleanName("cut\xe2\x80"), "cut") << "a sequence cut short";
}

TEST(PhoneNumbers, AreKeptInE164HoweverTheyAreTyped) {
  struct Case {
    std::string typed, kept;
  };
  // A leading 00 becomes "+", punctuation and spaces go, and a trunk 0 after the country code is
  // dropped, bracketed or not: "+49 030 1234567" becomes "+49301234567". Italian numbers are the
  // exception, as that 0 belongs to the number.
  const std::vector<Case> cases = {
      {"+447700900123", "+447700900123"},
      {"+4407700900123", "+447700900123"},
      {"+44 (0)7700 900123", "+447700900123"},
      {"0044 7700-900.123", "+447700900123"},
      {"+49 030 1234567", "+49301234567"},
      {"+39 06 1234567", "+39061234567"},  // Italy keeps it
      {"+1 (555) 010-0199", "+15550100199"},
      {"+353 087 1234567", "+353871234567"},
  };
  for (const Case& c : cases) EXPECT_EQ(AccountService::E164(c.typed), c.kept) << c.typed;
}

TEST_F(Basics, OneNumberTypedTwoWaysIsOneAccount) {
  auto signIn = [&](const std::string& typed) {
    const Answer sent = Call("/v1/accounts/sendVerificationCode", {{"phoneNumber", typed}});
    EXPECT_EQ(sent.status, 200) << typed;
    // The code is fetched under the E.164 form both times, so the second spelling must have been
    // normalised before its message was sent.
    const Answer in =
        Call("/v1/accounts/signInWithPhone", {{"verificationId", sent.body["verificationId"]},
                                              {"code", server.LastCode("+447700900123")}});
    EXPECT_EQ(in.status, 200) << typed;
    return in.body["user"];
  };
  const json first = signIn("+447700900123");
  const json second = signIn("+44 07700 900123");
  EXPECT_EQ(first["uid"], second["uid"]);
  EXPECT_EQ(second["phoneNumber"], "+447700900123");
}

// Files that were there before, readable by others, are made owner-only.
TEST(Files, TheDatabaseItsJournalsAndTheOutboxAreOwnerOnlyWhateverTheyWere) {
  // mkdtemp writes the generated name over the X's, so it needs a writable array, not a pointer to
  // a literal.
  char tmpl[] = "/tmp/slots-modes-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  const std::string db = (dir / "accounts.db").string();
  const std::string outboxFile = (dir / "outbox.txt").string();
  // The mode is set explicitly, so the files start out readable by others whatever the umask.
  for (const std::string& f : {db, outboxFile}) {  // an empty file is an empty database
    std::ofstream(f).close();
    std::filesystem::permissions(f, std::filesystem::perms(0644));
  }
  {
    // The checks run while the store is open, because SQLite normally removes the -wal and -shm
    // files when the last connection closes. The scope also closes both objects before the
    // directory is removed.
    SqliteStore store(db);
    OutboxSender outbox(outboxFile);
    ASSERT_TRUE(outbox.Send("+447700900123", "hello"));
    for (const std::string& f : {db, db + "-wal", db + "-shm", outboxFile}) {
      ASSERT_TRUE(std::filesystem::exists(f)) << f;
      EXPECT_EQ(std::filesystem::status(f).permissions() & std::filesystem::perms::all,
                std::filesystem::perms(0600))
          << f;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace accounts
