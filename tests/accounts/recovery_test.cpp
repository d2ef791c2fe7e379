// Getting an account back and keeping it: a password reset by a mailed code,
// proving the address, signing up again with a taken address, refresh tokens
// that change at every use, and the service's keys, read from a file of
// their own and rotated.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "accounts/AccountCalls.h"
#include "accounts/Crypto.h"
#include "accounts/KeyRing.h"

namespace accounts {
namespace {

using nlohmann::json;

// The test clock counts in milliseconds.
constexpr int64_t kMinute = 60 * 1000;

// Adds the recovery calls and a reader of the outbox file to the account calls. The tests learn a
// mailed code as a player would, from the mail, and not from the store.
class Recovery : public AccountCalls {
 protected:
  Answer Refresh(const std::string& token) {
    return Call("/v1/accounts/refresh", {{"refreshToken", token}});
  }
  Answer Reset(const std::string& email, const std::string& code, const std::string& password) {
    return Call("/v1/accounts/resetPassword",
                {{"email", email}, {"code", code}, {"newPassword", password}});
  }
  // The mails sent to `email`, oldest first, from the outbox.
  std::vector<std::string> Mails(const std::string& email) {
    std::ifstream in(server.outbox.path());
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
      if (line.find(" " + email + " ") != std::string::npos) out.push_back(line);
    return out;
  }
  // The code of the last mail to `email` that carries one.
  std::string LastCode(const std::string& email) {
    std::string code;
    // Each later match overwrites the earlier one, so the newest code wins, and a mail without a
    // code changes nothing. "code is " is 8 characters long, hence at + 8, and the 6 after it are
    // the code. The result is empty if no mail carried one.
    for (const std::string& m : Mails(email))
      if (const auto at = m.find("code is "); at != std::string::npos) code = m.substr(at + 8, 6);
    return code;
  }
  // Gives a well-formed code that is sure to be wrong, even if the real one happens to be
  // "000000".
  static std::string Other(const std::string& code) {
    return code == "000000" ? "111111" : "000000";
  }
};

TEST_F(Recovery, AMailedCodeResetsThePasswordOnceAndEndsEverySession) {
  const Answer up = SignUp("rae@example.com", "first-secret");
  const Answer laptop = SignIn("rae@example.com", "first-secret");
  ASSERT_EQ(laptop.status, 200);
  // The stray space and the capitals must lead to the same account as the plain address.
  ASSERT_EQ(Call("/v1/accounts/sendPasswordReset", {{"email", " Rae@Example.com"}}).status, 200);
  const std::string code = LastCode("rae@example.com");
  ASSERT_EQ(code.size(), 6u);

  // Neither the wrong code here nor the weak password after it may use up the real code, since the
  // same code has to work in the reset that follows.
  EXPECT_EQ(Reset("rae@example.com", Other(code), "second-secret").code(),
            "InvalidVerificationCode");
  EXPECT_EQ(Reset("rae@example.com", code, "123456").code(), "WeakPassword")
      << "the new password meets the rules too";
  const Answer reset = Reset("rae@example.com", code, "second-secret");
  ASSERT_EQ(reset.status, 200) << reset.body;
  EXPECT_TRUE(reset.body["user"]["emailVerified"]) << "the mailbox's owner proved it";
  EXPECT_EQ(Me(reset.body["idToken"]).status, 200);
  // Both sessions opened before the reset must be dead, by ID token and by refresh token, while
  // the one the reset itself opened works.
  for (const Answer* before : {&up, &laptop}) {
    EXPECT_EQ(Me(before->body["idToken"]).code(), "SessionExpired");
    EXPECT_EQ(Refresh(before->body["refreshToken"]).code(), "SessionExpired");
  }
  EXPECT_EQ(SignIn("rae@example.com", "first-secret").code(), "WrongPassword");
  EXPECT_EQ(SignIn("rae@example.com", "second-secret").status, 200);
  EXPECT_EQ(Reset("rae@example.com", code, "third-secret-x").code(), "InvalidVerificationCode")
      << "once only";
}

// Whether there is an account, or what kind, the answer is the same; only an
// e-mail account's owner gets a mail.
TEST_F(Recovery, AResetIsAnsweredAlikeForEveryAddress) {
  ASSERT_EQ(SignUp("has@example.com", "first-secret").status, 200);
  // Signing up has already sent a mail, so the check below compares with this count and not with
  // zero.
  const size_t before = Mails("has@example.com").size();
  std::string first;
  for (const char* email : {"has@example.com", "nobody@example.com"}) {
    const Answer a = Call("/v1/accounts/sendPasswordReset", {{"email", email}});
    EXPECT_EQ(a.status, 200) << email;
    // The first answer's body becomes the reference, so the unknown address must get the very same
    // text as the real one.
    if (first.empty()) first = a.body.dump();
    EXPECT_EQ(a.body.dump(), first) << email;
  }
  EXPECT_EQ(Mails("has@example.com").size(), before + 1);
  EXPECT_TRUE(Mails("nobody@example.com").empty());
  // An address without an account is refused with the code a wrong guess gets, so this call
  // doesn't tell the two apart either.
  EXPECT_EQ(Reset("nobody@example.com", "123456", "some-secret-1").code(),
            "InvalidVerificationCode");
  EXPECT_EQ(Call("/v1/accounts/sendPasswordReset", {{"email", "not an address"}}).code(),
            "InvalidEmail");
}

TEST_F(Recovery, AResetCodeLastsAQuarterHourAndAFewTries) {
  ASSERT_EQ(SignUp("tim@example.com", "first-secret").status, 200);
  Call("/v1/accounts/sendPasswordReset", {{"email", "tim@example.com"}});
  std::string code = LastCode("tim@example.com");
  // The clock moves exactly 15 minutes, so this also fixes the boundary: a code is already refused
  // at the moment its time is up.
  server.clock.Advance(15 * kMinute);
  EXPECT_EQ(Reset("tim@example.com", code, "second-secret").code(), "InvalidVerificationCode");

  Call("/v1/accounts/sendPasswordReset", {{"email", "tim@example.com"}});
  code = LastCode("tim@example.com");
  // Five wrong tries are each refused as wrong. The sixth, with the right code, is refused for the
  // number of tries, and that refusal spends the code, so the seventh gets the answer for a wrong
  // one.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Reset("tim@example.com", Other(code), "second-secret").code(),
              "InvalidVerificationCode");
  EXPECT_EQ(Reset("tim@example.com", code, "second-secret").code(), "TooManyRequests")
      << "right, but after its tries";
  EXPECT_EQ(Reset("tim@example.com", code, "second-secret").code(), "InvalidVerificationCode")
      << "and spent";
  // None of the refused resets may have touched the old password.
  EXPECT_EQ(SignIn("tim@example.com", "first-secret").status, 200);
}

TEST_F(Recovery, TheAddressIsProvenByTheCodeMailedAtSignUp) {
  const Answer up = SignUp("val@example.com", "first-secret");
  ASSERT_EQ(up.status, 200);
  EXPECT_FALSE(up.body["user"]["emailVerified"]);
  const std::string id = up.body["idToken"];
  const std::string code = LastCode("val@example.com");
  ASSERT_EQ(code.size(), 6u);
  EXPECT_EQ(Call("/v1/accounts/verifyEmail", {{"code", Other(code)}}, id).code(),
            "InvalidVerificationCode");
  // The code is right, but the token must name the account first. This refusal doesn't spend the
  // code, which the next call uses.
  EXPECT_EQ(Call("/v1/accounts/verifyEmail", {{"code", code}}, "not-a-token").code(),
            "InvalidUserToken");
  const Answer ok = Call("/v1/accounts/verifyEmail", {{"code", code}}, id);
  ASSERT_EQ(ok.status, 200) << ok.body;
  EXPECT_TRUE(ok.body["user"]["emailVerified"]);
  // The ID token issued before the proof reports the new state, so the flag isn't fixed at the
  // time the token was made.
  EXPECT_TRUE(Me(id).body["user"]["emailVerified"]);

  // Asked again: a new code replaces the old; a proven address needs none.
  const Answer other = SignUp("wes@example.com", "first-secret");
  const std::string first = LastCode("wes@example.com");
  ASSERT_EQ(Call("/v1/accounts/sendEmailVerification", {}, other.body["idToken"]).status, 200);
  const std::string second = LastCode("wes@example.com");
  if (first != second) {  // one in a million draws the same code again
    EXPECT_EQ(Call("/v1/accounts/verifyEmail", {{"code", first}}, other.body["idToken"]).code(),
              "InvalidVerificationCode");
  }
  EXPECT_EQ(Call("/v1/accounts/verifyEmail", {{"code", second}}, other.body["idToken"]).status,
            200);
  // For a proven address the call still succeeds, but the outbox must not grow.
  const size_t mails = Mails("val@example.com").size();
  EXPECT_EQ(Call("/v1/accounts/sendEmailVerification", {}, id).status, 200);
  EXPECT_EQ(Mails("val@example.com").size(), mails);
}

// Signing up with a taken address: the owner, with their password, is signed
// in as a new account would be; anyone else is refused and the owner told.
TEST_F(Recovery, ATakenAddressSignsItsOwnerInAndTellsThemOfOthers) {
  const Answer up = SignUp("own@example.com", "owner-secret");
  ASSERT_EQ(up.status, 200);
  const Answer again = SignUp("own@example.com", "owner-secret");
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(again.body["user"]["uid"], up.body["user"]["uid"]);
  // The same number of members in both answers means that signing in this way returns no less and
  // no more than a new account gets.
  EXPECT_EQ(again.body.size(), up.body.size()) << again.body;

  const size_t mails = Mails("own@example.com").size();
  EXPECT_EQ(SignUp("own@example.com", "another-secret").code(), "EmailAlreadyInUse");
  const auto after = Mails("own@example.com");
  ASSERT_EQ(after.size(), mails + 1);
  EXPECT_NE(after.back().find("Someone tried to create an account"), std::string::npos);
  // The warning must not pass on the password the other person tried.
  EXPECT_EQ(after.back().find("another-secret"), std::string::npos);
  EXPECT_EQ(SignIn("own@example.com", "owner-secret").status, 200) << "nothing changed";
}

TEST_F(Recovery, AMailboxGetsOnlyAFewMailsAnHourHoweverOftenAsked) {
  ASSERT_EQ(SignUp("flood@example.com", "first-secret").status, 200);  // the first: its code
  for (int i = 0; i < 20; ++i) {
    const Answer a = Call("/v1/accounts/sendPasswordReset", {{"email", "flood@example.com"}});
    EXPECT_TRUE(a.status == 200 || a.code() == "TooManyRequests") << a.body;
  }
  // The sign-up and the 20 requests could have sent 21 mails. The bound is read from the service's
  // settings, so the test follows a changed limit.
  EXPECT_LE(Mails("flood@example.com").size(),
            static_cast<size_t>(server.service.settings().mailPerAccount.max));
}

// --- refresh tokens

class Rotation : public Recovery {};

// The tokens form a chain: r0 is exchanged for r1, and r1 for r2. Showing r0 again a minute later
// ends the session, so r2, which was good until then, is refused too.
TEST_F(Rotation, EachRefreshGivesANewTokenAndAnOldOneShownAgainEndsTheSession) {
  const Answer up = SignUp("rot@example.com", "first-secret");
  const std::string r0 = up.body["refreshToken"];
  const Answer one = Refresh(r0);
  ASSERT_EQ(one.status, 200);
  const std::string r1 = one.body["refreshToken"];
  EXPECT_NE(r1, r0);
  server.clock.Advance(kMinute);
  const Answer two = Refresh(r1);
  ASSERT_EQ(two.status, 200);
  const std::string r2 = two.body["refreshToken"];
  EXPECT_EQ(Me(two.body["idToken"]).status, 200);

  server.clock.Advance(kMinute);
  EXPECT_EQ(Refresh(r0).code(), "SessionExpired") << "a copy taken before two refreshes";
  EXPECT_EQ(Refresh(r2).code(), "SessionExpired") << "the whole session ends";
  EXPECT_EQ(Me(two.body["idToken"]).code(), "SessionExpired");
  EXPECT_EQ(SignIn("rot@example.com", "first-secret").status, 200) << "the account is fine";
}

// What the operator is told: the event, its outcome, the account and the
// address, never a token, password, code or address of mail.
TEST_F(Rotation, SecurityEventsNameTheAccountAndNoSecret) {
  // The callback may run on a server thread while the test thread is at work, so the lock guards
  // both the text and the list.
  std::mutex m;
  std::vector<json> events;
  std::string text;
  server.service.SetEvents([&](const std::string& line) {
    std::lock_guard lock(m);
    text += line + "\n";
    // "security " is 9 characters long, so substr(9) is the JSON that follows it.
    ASSERT_EQ(line.rfind("security ", 0), 0u) << line;
    events.push_back(json::parse(line.substr(9)));
  });
  const Answer up = SignUp("sec@example.com", "first-secret");
  const std::string uid = up.body["user"]["uid"], r0 = up.body["refreshToken"];
  const std::string r1 = Refresh(r0).body["refreshToken"];
  // After this minute the second use of r0 counts as reuse, although only one refresh came
  // between. Two seconds, as in TwoRefreshesThatCrossKeepTheSession, would still pass as a
  // crossing.
  server.clock.Advance(kMinute);
  Refresh(r0);
  SignUp("sec@example.com", "someone-else-1");
  Call("/v1/accounts/sendPasswordReset", {{"email", "sec@example.com"}});
  const std::string code = LastCode("sec@example.com");
  Reset("sec@example.com", code, "second-secret");
  // Wrong guesses alone report nothing; the event appears once the account's sign-in limit refuses
  // one. Twelve are enough to get there.
  for (int i = 0; i < 12; ++i) SignIn("sec@example.com", "guess-" + std::to_string(i));

  std::lock_guard lock(m);
  std::vector<std::string> names;
  for (const json& e : events) {
    names.push_back(e.value("event", "") + "/" + e.value("outcome", ""));
    EXPECT_EQ(e.value("uid", ""), uid) << e;
  }
  ASSERT_GE(names.size(), 4u) << text;
  // Only the first four events are compared, because each further refused guess may add another
  // signInLimited. The order is that of the calls above.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"refreshTokenReused/sessionEnded",
                                      "signUpWithTakenAddress/refusedOwnerMailed",
                                      "passwordReset/sessionsEnded", "signInLimited/refused"}));
  EXPECT_EQ(events[1].value("address", ""), "127.0.0.1");
  // The whole collected text is searched, so a secret in any field of any event is found.
  for (const std::string& secret :
       {std::string("sec@example.com"), std::string("first-secret"), std::string("someone-else-1"),
        std::string("second-secret"), code, r0, r1})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

// A client may send the same token twice before it has the first answer. The second call gets a
// working ID token but no refresh token, and the token from the first answer stays valid.
TEST_F(Rotation, TwoRefreshesThatCrossKeepTheSession) {
  const Answer up = SignUp("cross@example.com", "first-secret");
  const std::string r0 = up.body["refreshToken"];
  const Answer first = Refresh(r0);
  ASSERT_EQ(first.status, 200);
  server.clock.Advance(2000);
  const Answer second = Refresh(r0);  // sent before the first's answer arrived
  ASSERT_EQ(second.status, 200);
  EXPECT_FALSE(second.body.contains("refreshToken")) << "the client keeps the first's";
  EXPECT_EQ(Me(second.body["idToken"]).status, 200);
  EXPECT_EQ(Refresh(first.body["refreshToken"]).status, 200);
}

TEST_F(Rotation, AMadeUpTokenNamingARealSessionEndsNothing) {
  const Answer up = SignUp("sid@example.com", "first-secret");
  const std::string real = up.body["refreshToken"];  // rt2.<sid>.<key id>.<random>.<mac>
  ASSERT_EQ(real.rfind("rt2.", 0), 0u);
  // Everything up to the last dot, which is the token without its mac.
  const std::string head = real.substr(0, real.rfind('.'));
  // In turn: the right shape with a mac made by another key; an empty mac; the real session id
  // with invented parts after it; and no mac at all. The search for a dot starts at 4 to skip the
  // one in "rt2." and so cuts after the session id.
  const std::vector<std::string> forged = {
      head + "." + Base64Url(HmacSha256("guessed key", head)),
      head + ".",
      real.substr(0, real.find('.', 4)) + ".local.x.y",
      head,
  };
  // The answer is the one an ended session gets, so the two checks after the loop are what show
  // that the session is still alive.
  for (const std::string& f : forged) EXPECT_EQ(Refresh(f).code(), "SessionExpired") << f;
  EXPECT_EQ(Me(up.body["idToken"]).status, 200);
  EXPECT_EQ(Refresh(real).status, 200);
}

// A token of this older form carries no session id, so its session has to be found by the hash of
// the whole token. The record goes straight into the store because signing up gives the newer
// form.
TEST_F(Rotation, ATokenFromBeforeRotationIsTakenAndReplaced) {
  const Answer up = SignUp("old@example.com", "first-secret");
  SessionRecord s;
  s.sid = "legacy-session";
  s.refreshHash = Sha256Hex("rt.made-before-rotation");
  s.uid = up.body["user"]["uid"];
  s.expiresAt = server.clock.NowMs() + 60 * kMinute;
  server.store->InsertSession(s);
  const Answer a = Refresh("rt.made-before-rotation");
  ASSERT_EQ(a.status, 200);
  // The replacement has the new form but names the same session, so the player stays signed in
  // across the change.
  EXPECT_EQ(a.body["refreshToken"].get<std::string>().rfind("rt2.legacy-session.", 0), 0u);
  EXPECT_EQ(Refresh(a.body["refreshToken"]).status, 200);
}

// --- keys

class Keys : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/slots-keys-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary, so the file is written and closed before the next statement. chmod
  // then sets the mode exactly, where the process's umask could have altered the mode at creation.
  std::string Write(const std::string& name, const std::string& text, mode_t mode = 0600) {
    const std::string path = (dir / name).string();
    std::ofstream(path) << text;
    chmod(path.c_str(), mode);
    return path;
  }
  static std::string Secret() { return RandomToken("", 32); }
  std::filesystem::path dir;
};

TEST_F(Keys, AMissingFileIsMadeOwnerOnlyAndReadBackAlike) {
  const std::string path = (dir / "keys").string();
  std::string error;
  const auto made = KeyRing::Load(path, error);
  ASSERT_TRUE(made) << error;
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const auto again = KeyRing::Load(path, error);
  ASSERT_TRUE(again) << error;
  for (const char* purpose : KeyRing::kPurposes) {
    EXPECT_EQ(again->Active(purpose).id, made->Active(purpose).id);
    EXPECT_EQ(again->Active(purpose).secret, made->Active(purpose).secret);
  }
  EXPECT_NE(made->Active("token").secret, made->Active("code").secret) << "a key per purpose";
}

// Servers started at once on one folder: one ring is made, all read it whole.
TEST_F(Keys, MadeAtOnceByManyTheyAllReadOneRing) {
  const std::string path = (dir / "keys").string();
  // Both vectors get their full size before the threads start, and each thread writes only its own
  // element, so no lock is needed. The results are read after the join.
  std::vector<std::optional<KeyRing>> rings(8);
  std::vector<std::string> errors(rings.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < rings.size(); ++i)
    threads.emplace_back([&, i] { rings[i] = KeyRing::Load(path, errors[i]); });
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < rings.size(); ++i) {
    ASSERT_TRUE(rings[i]) << errors[i];
    EXPECT_EQ(rings[i]->Active("token").secret, rings[0]->Active("token").secret);
  }
  // The folder may hold the key file and nothing else, so any temporary file used while making it
  // must be gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no part left";
}

TEST_F(Keys, AFileThatIsOpenOrMalformedIsRefusedWithoutItsSecrets) {
  // This ring is complete and valid. Most cases add one bad line to it, so the refusal can only
  // come from that line; the first case keeps the text and changes only the mode.
  const std::string good =
      "token t1 " + Secret() + "\nrefresh r1 " + Secret() + "\ncode c1 " + Secret() + "\n";
  // It stands in the offending line of several cases, so an error message that quoted the line
  // would be caught below.
  const std::string secret = Secret();
  struct Case {
    std::string what, text;
    mode_t mode;
  };
  const std::vector<Case> cases = {
      {"others can read it", good, 0644},
      {"no code key", "token t1 " + Secret() + "\nrefresh r1 " + secret + "\n", 0600},
      {"an unknown purpose", good + "mail m1 " + secret + "\n", 0600},
      {"a short secret", good + "token t2 " + RandomToken("", 8) + "\n", 0600},
      {"not base64url", good + "token t2 " + secret + "!!\n", 0600},
      {"an id used twice", good + "token t1 " + secret + "\n", 0600},
      {"an id with a dot", good + "token t.2 " + secret + "\n", 0600},
      {"a field too many", good + "token t2 " + secret + " more\n", 0600},
      {"empty", "", 0600},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string error;
    const std::string path = Write("keys" + std::to_string(n++), c.text, c.mode);
    EXPECT_FALSE(KeyRing::Load(path, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(error.find(secret), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  // The same ring loads with the right mode and a comment line, which shows that the refusals
  // above were not caused by the ring itself.
  EXPECT_TRUE(KeyRing::Load(Write("fine", "# comment\n" + good), error)) << error;
}

// A new key put first signs from then on; what the old one signed is still
// taken until the old key is removed.
TEST_F(Keys, ARotationKeepsWhatTheOldKeySignedUntilItIsRemoved) {
  const std::string token1 = Secret(), refresh1 = Secret(), code1 = Secret();
  const std::string old =
      "token t1 " + token1 + "\nrefresh r1 " + refresh1 + "\ncode c1 " + code1 + "\n";
  // Every purpose gets a new id and a new secret, so a token's key id tells which ring signed it.
  const std::string fresh =
      "token t2 " + Secret() + "\nrefresh r2 " + Secret() + "\ncode c2 " + Secret() + "\n";
  std::string error;
  auto ringOld = KeyRing::Load(Write("old", old), error);
  // Order matters: the new keys stand before the old ones, so they sign while the old ones still
  // check.
  auto ringBoth = KeyRing::Load(Write("both", fresh + old), error);
  auto ringNew = KeyRing::Load(Write("new", fresh), error);
  ASSERT_TRUE(ringOld && ringBoth && ringNew) << error;

  SqliteStore store((dir / "accounts.db").string());
  OutboxSender outbox((dir / "outbox.txt").string());
  ManualClock clock;
  // The three services share one store and one clock and differ only in their keys, as one service
  // restarted with an edited key file would.
  auto with = [&](const KeyRing& ring) {
    ServiceSettings s = FastSettings();
    s.keys = ring;
    return s;
  };
  AccountService before(store, outbox, clock, with(*ringOld));
  const auto up = before.SignUp("key@example.com", "first-secret", "203.0.113.1");
  ASSERT_TRUE(up.ok());
  const std::string id = up.value().idToken, refresh = up.value().refreshToken;
  EXPECT_NE(id.find(".t1."), std::string::npos) << "the key id is in the token";

  AccountService during(store, outbox, clock, with(*ringBoth));
  EXPECT_TRUE(during.Verify(id).ok());
  // The refresh token was signed with r1, which this ring still holds, and the answer comes back
  // signed with t2 and r2. That exchange carries the session over to the new keys.
  const auto renewed = during.Refresh(refresh);
  ASSERT_TRUE(renewed.ok());
  EXPECT_NE(renewed.value().idToken.find(".t2."), std::string::npos) << "the new key signs";
  EXPECT_NE(renewed.value().refreshToken.find(".r2."), std::string::npos);

  AccountService after(store, outbox, clock, with(*ringNew));
  // The session itself is still alive, as the next two checks show. The old ID token is refused
  // only because t1 is gone, hence InvalidUserToken and not SessionExpired.
  EXPECT_EQ(after.Verify(id).error().code, "InvalidUserToken");
  EXPECT_TRUE(after.Verify(renewed.value().idToken).ok());
  EXPECT_TRUE(after.Refresh(renewed.value().refreshToken).ok());
}

}  // namespace
}  // namespace accounts
