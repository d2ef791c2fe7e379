// The account server over loopback HTTP: limits, tokens, codes, input
// handling, and what it writes to disk.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "accounts/Answer.h"
#include "accounts/Crypto.h"
#include "accounts/LoopbackAccountServer.h"
#include "accounts/StoreBackends.h"

namespace accounts {
namespace {

using nlohmann::json;

// Every case on each store: the file of one server, or PostgreSQL.
class Server : public testing::TestWithParam<std::string> {
 protected:
  // Fills the fixture's backend as a side effect and returns where its database is. It runs while
  // the members are being initialised, where ASSERT macros cannot be used, so a failure is thrown
  // and fails the test.
  static std::string StoreAt(std::unique_ptr<StoreBackend>& backend) {
    if (GetParam() == "sqlite") return "";  // the server's own folder
    std::string error;
    backend = StoreBackend::Make(GetParam(), error);
    if (!backend) throw std::runtime_error(error);
    return backend->where();
  }

  Answer Call(const std::string& path, const json& body, const std::string& bearer = "") {
    return Raw(path, body.dump(), bearer);
  }
  // Makes a client for each call, so tests may call it from many threads. The body is sent as
  // given, which lets a test send text that is not JSON.
  Answer Raw(const std::string& path, const std::string& body, const std::string& bearer = "") {
    httplib::Client c("127.0.0.1", server.port);
    httplib::Headers h;
    if (!bearer.empty()) h.emplace("Authorization", "Bearer " + bearer);
    auto r = c.Post(path, h, body, "application/json");
    // A transport failure becomes status 0 with httplib's error name as its code, so a failed
    // comparison prints the cause. The body check below parses without exceptions: a reply that is
    // not JSON yields a discarded value.
    if (!r) return {0, json{{"error", {{"code", httplib::to_string(r.error())}}}}};
    return {r->status, json::parse(r->body, nullptr, false)};
  }
  // The Authorization header is sent even for an empty bearer, unlike in Raw.
  Answer Get(const std::string& path, const std::string& bearer) {
    httplib::Client c("127.0.0.1", server.port);
    auto r = c.Get(path, {{"Authorization", "Bearer " + bearer}});
    if (!r) return {};
    return {r->status, json::parse(r->body, nullptr, false)};
  }
  Answer SignUp(const std::string& email, const std::string& password = "secret-1") {
    return Call("/v1/accounts/signUp", {{"email", email}, {"password", password}});
  }
  Answer SignIn(const std::string& email, const std::string& password) {
    return Call("/v1/accounts/signIn", {{"email", email}, {"password", password}});
  }
  Answer Me(const std::string& idToken) { return Get("/v1/accounts/me", idToken); }
  // The server's clock counts milliseconds. Tests move it with Advance instead of sleeping.
  static constexpr int64_t kSecond = 1000;
  static constexpr int64_t kMinute = 60 * kSecond;

  // Must stay declared before server: StoreAt(backend) assigns to it while server is being
  // initialised, and members are destroyed in reverse, so the server lets go of the database
  // before its backend goes.
  std::unique_ptr<StoreBackend> backend;
  LoopbackAccountServer server{FastSettings(), {}, StoreAt(backend)};
};

TEST_P(Server, RepeatedWrongPasswordsAreSlowedThenRefusedEvenTheRightOne) {
  ASSERT_EQ(SignUp("ann@example.com").status, 200);
  // Five wrong guesses are free of any wait; the sixth, with the clock not moved, is the first to
  // be held back.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SignIn("ann@example.com", "guess").code(), "WrongPassword");
  EXPECT_EQ(SignIn("ann@example.com", "guess").code(), "TooManyRequests") << "slowed";
  server.clock.Advance(1 * kSecond);
  EXPECT_EQ(SignIn("ann@example.com", "guess").code(), "WrongPassword");
  server.clock.Advance(1 * kSecond);
  EXPECT_EQ(SignIn("ann@example.com", "guess").code(), "TooManyRequests") << "now 2 s apart";
  // Starting a second after the last guess that got through, the waits grow as fast as a doubling
  // gap, so these four can bring the count to 5 + 1 + 4 = 10. Either refusal passes here; only a
  // success, whose code is empty, would fail.
  for (int64_t wait : {2, 4, 8, 16}) {
    server.clock.Advance(wait * kSecond);
    EXPECT_NE(SignIn("ann@example.com", "guess").code(), "") << wait;
  }
  // Five minutes is far longer than the waits above, so this refusal comes from the spent limit
  // and not from guesses being too close together.
  server.clock.Advance(5 * kMinute);
  EXPECT_EQ(SignIn("ann@example.com", "secret-1").code(), "TooManyRequests")
      << "refused after the limit, whatever the password";
  server.clock.Advance(15 * kMinute);
  EXPECT_EQ(SignIn("ann@example.com", "secret-1").status, 200) << "the window has passed";
}

// Each guess names a different e-mail, a second after the one before, so a count kept per account
// would never pass one. A refusal can only come from a count shared by the whole address, and
// e-mails without an account must add to it too.
TEST_P(Server, GuessesAtManyAccountsFromOneAddressAreRefused) {
  int refused = 0;
  for (int i = 0; i < 120; ++i) {
    server.clock.Advance(kSecond);
    refused +=
        SignIn("user" + std::to_string(i) + "@example.com", "guess").code() == "TooManyRequests";
  }
  EXPECT_GT(refused, 0);
}

TEST_P(Server, ParallelGuessesAtOneAccountCountEveryOne) {
  ASSERT_EQ(SignUp("bea@example.com").status, 200);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  // Were the limit checked in one step and counted in another, many of these forty could pass the
  // check before the first was counted.
  for (int i = 0; i < 40; ++i)
    threads.emplace_back(
        [&] { wrong += SignIn("bea@example.com", "guess").code() == "WrongPassword"; });
  for (auto& t : threads) t.join();
  // An upper bound and not an exact number, because a guess may also be turned away for other
  // reasons, such as too many connections at once.
  EXPECT_LE(wrong.load(), 10);
}

TEST_P(Server, IdentityTokensExpireAndTheRefreshTokenRenewsThem) {
  const Answer up = SignUp("cid@example.com");
  const std::string id = up.body["idToken"], refresh = up.body["refreshToken"];
  EXPECT_EQ(Me(id).status, 200);
  // A token exactly sixty minutes old must already be refused.
  server.clock.Advance(60 * kMinute);
  EXPECT_EQ(Me(id).code(), "SessionExpired");
  const Answer renewed = Call("/v1/accounts/refresh", {{"refreshToken", refresh}});
  ASSERT_EQ(renewed.status, 200);
  EXPECT_EQ(Me(renewed.body["idToken"]).body["user"]["email"], "cid@example.com");
  // Thirty-one days come to 2,678,400,000 ms, more than a 32-bit int holds, so the sum is done in
  // 64 bits.
  server.clock.Advance(31LL * 24 * 60 * kMinute);
  EXPECT_EQ(Call("/v1/accounts/refresh", {{"refreshToken", refresh}}).code(), "SessionExpired");
}

TEST_P(Server, SignedOutSessionsAreRefusedAtOnce) {
  const Answer up = SignUp("dan@example.com");
  ASSERT_EQ(Call("/v1/accounts/signOut", {{"refreshToken", up.body["refreshToken"]}}).status, 200);
  // The clock has not moved, so the token's own time is not up. The refusal shows that a valid
  // signature and expiry are not enough: the session behind the token is looked up as well.
  EXPECT_EQ(Me(up.body["idToken"]).code(), "SessionExpired");
  EXPECT_EQ(Call("/v1/accounts/refresh", {{"refreshToken", up.body["refreshToken"]}}).code(),
            "SessionExpired");
}

TEST_P(Server, ForgedOrAlteredIdentityTokensAreRefused) {
  const Answer dan = SignUp("dan@example.com");
  const Answer eve = SignUp("eve@example.com");
  const std::string token = dan.body["idToken"];  // v2.<key id>.<claims>.<mac>
  // The search starts at 3 to step over the dot in "v2.". For "v2.k1.abc.xyz" keyEnd is 5 and dot
  // is 9, so the claims are the 3 characters from index 6 and the prefix is "v2.k1.".
  const auto keyEnd = token.find('.', 3);
  const auto dot = token.rfind('.');
  const std::string prefix = token.substr(0, keyEnd + 1);
  std::string payload;
  ASSERT_TRUE(FromBase64Url(token.substr(keyEnd + 1, dot - keyEnd - 1), payload));
  json claims = json::parse(payload);
  claims["sub"] = eve.body["user"]["uid"];
  const std::string otherUser = prefix + Base64Url(claims.dump());
  // Parsed afresh so that this forgery changes the expiry alone and still names its rightful user;
  // a refusal then has one possible reason.
  claims = json::parse(payload);
  // A year is 31,536,000,000 ms. Without the LL the product would be computed as int and overflow.
  claims["exp"] = claims["exp"].get<int64_t>() + 365LL * 24 * 3600 * 1000;
  const std::string longer = prefix + Base64Url(claims.dump());
  std::string flipped = token;
  // Changes the third character of the claims to another letter of the same alphabet, also when it
  // was 'A' already, so the text stays decodable and always differs from what was signed.
  flipped[keyEnd + 3] = flipped[keyEnd + 3] == 'A' ? 'B' : 'A';
  // The keys of the other purposes sign nothing that passes for a token.
  const std::string unknownKey = "v2.elsewhere." + token.substr(keyEnd + 1);
  std::vector<std::string> otherPurposes;
  for (const char* purpose : {"refresh", "code"}) {
    // Asks for the key the server already keeps under this name. If there were none, the empty
    // value passed in would come back, and the assertion stops the test before it signs with a key
    // the server does not use.
    const std::string key = server.store->Secret(std::string(purpose) + "-key", "");
    ASSERT_FALSE(key.empty());
    otherPurposes.push_back(otherUser + "." + Base64Url(HmacSha256(key, otherUser)));
  }
  const std::vector<std::string> forged = {
      otherUser + token.substr(dot),  // another user, old signature
      longer + token.substr(dot),     // a longer life
      otherUser + "." + Base64Url(HmacSha256("guessed key", otherUser)),  // signed by a guess
      otherPurposes[0],
      otherPurposes[1],
      unknownKey,
      "v1." + token.substr(keyEnd + 1),  // the old form, without a key id
      flipped,
      token.substr(0, dot),  // no signature
      "v2..",
      "v2...",
      "",
      std::string(5000, 'A'),
  };
  // Whatever is wrong with a token, the answer is the same, so it does not tell the sender which
  // check failed.
  for (const std::string& f : forged) {
    const Answer a = Me(f);
    EXPECT_EQ(a.status, 401) << f;
    EXPECT_EQ(a.code(), "InvalidUserToken") << f;
  }
  // The untouched token still works, so the refusals above come from the changes made and not from
  // a session that had ended.
  EXPECT_EQ(Me(token).status, 200);
}

constexpr const char* kPhone = "+447700900123";

TEST_P(Server, ACodeIsRefusedAfterItsAttemptsEvenWhenRight) {
  const Answer sent = Call("/v1/accounts/sendVerificationCode", {{"phoneNumber", kPhone}});
  ASSERT_EQ(sent.body["result"], "codeSent");
  const std::string code = server.LastCode(kPhone);
  // Picks a code sure to differ from the one sent: 000000, or 111111 in the rare case that 000000
  // is the right one.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Call("/v1/accounts/signInWithPhone",
                   {{"verificationId", sent.body["verificationId"]}, {"code", wrong}})
                  .code(),
              "InvalidVerificationCode");
  // The sixth try is right and still refused, so the attempts must be checked before the code's
  // correctness can decide the answer.
  EXPECT_EQ(Call("/v1/accounts/signInWithPhone",
                 {{"verificationId", sent.body["verificationId"]}, {"code", code}})
                .code(),
            "TooManyRequests");
}

TEST_P(Server, ACodeIsRefusedAfterItsTimeAndAfterItsUse) {
  Answer sent = Call("/v1/accounts/sendVerificationCode", {{"phoneNumber", kPhone}});
  // At exactly five minutes the code has already expired.
  server.clock.Advance(5 * kMinute);
  EXPECT_EQ(Call("/v1/accounts/signInWithPhone", {{"verificationId", sent.body["verificationId"]},
                                                  {"code", server.LastCode(kPhone)}})
                .code(),
            "SessionExpired");
  // The second message is asked for with the resend token of the first, and brings a new
  // verification id and code whose time starts now.
  sent = Call("/v1/accounts/sendVerificationCode",
              {{"phoneNumber", kPhone}, {"resendToken", sent.body["resendToken"]}});
  const json use = {{"verificationId", sent.body["verificationId"]},
                    {"code", server.LastCode(kPhone)}};
  // Four minutes is within the code's time, so the first use succeeds and the refusal of the
  // second can only be due to the use itself.
  server.clock.Advance(4 * kMinute);
  EXPECT_EQ(Call("/v1/accounts/signInWithPhone", use).status, 200);
  EXPECT_EQ(Call("/v1/accounts/signInWithPhone", use).code(), "SessionExpired") << "used once";
}

TEST_P(Server, CodeRequestsAreSlowedThenRefusedPerNumber) {
  std::vector<std::string> codes;
  // Three requests pass at the same moment and the fourth must wait. A second later the fourth
  // passes, and a minute after that the fifth.
  for (int i = 0; i < 3; ++i)
    codes.push_back(Call("/v1/accounts/sendVerificationCode", {{"phoneNumber", kPhone}}).code());
  EXPECT_EQ(codes, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Call("/v1/accounts/sendVerificationCode", {{"phoneNumber", kPhone}}).code(),
            "TooManyRequests");
  server.clock.Advance(kSecond);
  EXPECT_EQ(Call("/v1/accounts/sendVerificationCode", {{"phoneNumber", kPhone}}).code(), "");
  server.clock.Advance(kMinute);
  EXPECT_EQ(Call("/v1/accounts/sendVerificationCode", {{"phoneNumber", kPhone}}).code(), "");
  // A gap of a minute was enough last time, so this refusal comes from the hourly count of five
  // being spent.
  server.clock.Advance(kMinute);
  EXPECT_EQ(Call("/v1/accounts/sendVerificationCode", {{"phoneNumber", kPhone}}).code(),
            "TooManyRequests")
      << "five an hour";
  server.clock.Advance(60 * kMinute);
  EXPECT_EQ(Call("/v1/accounts/sendVerificationCode", {{"phoneNumber", kPhone}}).code(), "");
}

TEST_P(Server, StringsThatLookLikeSqlAreStoredAsText) {
  const std::string email = "o'brien'--drop.table.users@example.com";
  const Answer up = SignUp(email, "x' OR '1'='1");
  ASSERT_EQ(up.status, 200) << up.body.dump();
  const std::string name = "'; DELETE FROM users; --";
  ASSERT_EQ(
      Call("/v1/accounts/update", {{"displayName", name}, {"photoUrl", ""}}, up.body["idToken"])
          .status,
      200);
  // The name comes back character for character, and the users table is still there to be read
  // from.
  EXPECT_EQ(Me(up.body["idToken"]).body["user"]["displayName"], name);
  EXPECT_EQ(SignIn(email, "x' OR '1'='1").status, 200);
  // Were the password pasted into a query, this condition would hold for every row and sign the
  // caller in.
  EXPECT_EQ(SignIn(email, "' OR 1=1 --").code(), "WrongPassword");
  // An e-mail without an account gets the same answer as a wrong password, so sign-in does not
  // reveal which addresses are registered.
  EXPECT_EQ(SignIn("x'or'1'='1@example.com", "secret-1").code(), "WrongPassword");
  EXPECT_EQ(server.store->CountUsersWithEmail(email), 1);
}

TEST_P(Server, BadRequestsGetAClearErrorForTheField) {
  struct Case {
    std::string body;
    int status;
    std::string code, field;
  };
  const std::vector<Case> cases = {
      {"not json", 400, "InvalidArgument", ""},
      {"[1,2]", 400, "InvalidArgument", ""},
      {R"({"email": 5, "password": "secret-1"})", 400, "InvalidArgument", "email"},
      {R"({"email": "a@b.co", "password": ["x"]})", 400, "InvalidArgument", "password"},
      {R"({"email": "a@b.co"})", 400, "MissingPassword", "password"},
      {R"({"password": "secret-1"})", 400, "MissingEmail", "email"},
      {R"({"email": "a@b", "password": "secret-1"})", 400, "InvalidEmail", "email"},
      {R"({"email": "a@b.co", "password": ")" + std::string(200, 'p') + R"("})", 400,
       "InvalidPassword", "password"},
      {R"({"email": ")" + std::string(400, 'e') + R"(@b.co", "password": "secret-1"})", 400,
       "InvalidArgument", "email"},
      {R"({"email": "a\u0000b@b.co", "password": "secret-1"})", 400, "InvalidArgument", "email"},
      {std::string(20000, ' '), 413, "RequestTooLarge", ""},
  };
  for (const Case& c : cases) {
    // Sent through Raw, because Call could only produce well-formed JSON.
    const Answer a = Raw("/v1/accounts/signUp", c.body);
    EXPECT_EQ(a.status, c.status) << c.body.substr(0, 60);
    EXPECT_EQ(a.code(), c.code) << c.body.substr(0, 60);
    // An error that names no field reads as an empty string, which is what the cases without a
    // field expect.
    EXPECT_EQ(a.body["error"].value("field", ""), c.field) << c.body.substr(0, 60);
  }
}

TEST_P(Server, ConcurrentSignUpsOfOneEmailMakeExactlyOneAccount) {
  constexpr int kClients = 200;
  std::atomic<int> made{0}, inUse{0}, busy{0}, other{0};
  // Guards only the map of unexpected answers; the counters are atomic and need no lock.
  std::mutex m;
  std::map<std::string, int> others;
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i)
    threads.emplace_back([&, i] {
      const Answer a = SignUp("same@example.com", "secret-" + std::to_string(i));
      if (a.status == 200)
        ++made;
      else if (a.code() == "EmailAlreadyInUse")
        ++inUse;
      else if (a.status == 503 || a.status == 429 || a.status == 0)
        ++busy;  // the hash queue was full, the address's sign-ups spent, or its
                 // connections over their cap (turned away at the door)
      else {
        ++other;
        std::lock_guard lock(m);
        ++others[std::to_string(a.status) + " " + a.code()];
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(made.load(), 1);
  // With the one account made, the other 199 clients must each have received a known refusal; an
  // unexpected answer is counted apart and printed below.
  EXPECT_EQ(inUse.load() + busy.load(), kClients - 1);
  EXPECT_EQ(other.load(), 0) << testing::PrintToString(others);
  // The answers alone could hide a duplicate row, so the store is asked as well.
  EXPECT_EQ(server.store->CountUsersWithEmail("same@example.com"), 1);
}

// Every byte the server wrote, but the outbox (the text messages themselves).
std::string Written(const std::filesystem::path& dir) {
  std::string all;
  for (const auto& f : std::filesystem::recursive_directory_iterator(dir)) {
    if (!f.is_regular_file() || f.path().filename() == "outbox.txt") continue;
    // Binary mode keeps the bytes as they are on disk; text mode may translate line ends on some
    // platforms.
    std::ifstream in(f.path(), std::ios::binary);
    all.append(std::istreambuf_iterator<char>(in), {});
  }
  return all;
}

TEST_P(Server, NoPasswordCodeOrTokenIsWrittenButAsADigest) {
  const Answer up = SignUp("fay@example.com", "fay-long-secret");
  const Answer sent = Call("/v1/accounts/sendVerificationCode", {{"phoneNumber", kPhone}});
  const std::string code = server.LastCode(kPhone);
  const Answer phone = Call("/v1/accounts/signInWithPhone",
                            {{"verificationId", sent.body["verificationId"]}, {"code", code}});
  ASSERT_EQ(phone.status, 200);
  const Answer social =
      Call("/social/login", {{"email", "fay@example.com"}, {"password", "net-secret-9"}});
  ASSERT_EQ(social.status, 200);
  std::string disk;
  if (GetParam() == "sqlite") {
    // No request may reach the server from here until the store is opened again at the end of the
    // test.
    server.store.reset();  // closes the file: the WAL is folded in
    disk = Written(server.dir);
  } else {
    backend->Exec("CHECKPOINT");  // the rows reach the table files, as well as the log
    disk = Written(PostgresBackend::Server().dir());
  }
  // A search through nothing would find no secret and pass, so there must be something to search.
  ASSERT_FALSE(disk.empty());
  // The code is looked for with the words of its message, since its few digits alone could turn up
  // by chance in other data.
  const std::vector<std::string> secrets = {"fay-long-secret",          "net-secret-9",
                                            up.body["idToken"],         up.body["refreshToken"],
                                            phone.body["refreshToken"], sent.body["verificationId"],
                                            sent.body["resendToken"],   social.body["accessToken"],
                                            "code is " + code};
  for (const std::string& s : secrets) EXPECT_EQ(disk.find(s), std::string::npos) << s;
  // Also proves that the search looks in the right place: the session's row is among the bytes
  // read, holding the digest and not the token.
  EXPECT_NE(disk.find(Sha256Hex(up.body["refreshToken"].get<std::string>())), std::string::npos)
      << "the digest is what is kept";
  // Gives the SQLite server its store back before the fixture is torn down.
  if (!server.store)
    server.store = std::make_unique<SqliteStore>((server.dir / "accounts.db").string());
}

TEST_P(Server, TheRequestLogHoldsNoSecret) {
  std::vector<std::string> lines;
  std::mutex m;
  ServerOptions options;
  // The callback may run on the server's threads, hence the lock. It refers to lines and m, which
  // are declared before the server and so outlive it.
  options.log = [&](const std::string& l) {
    std::lock_guard lock(m);
    lines.push_back(l);
  };
  HttpServer logged(server.service, options);
  std::string error;
  const int port = logged.Start(error);
  ASSERT_GT(port, 0) << error;
  httplib::Client c("127.0.0.1", port);
  auto r = c.Post("/v1/accounts/signUp", R"({"email":"gil@example.com","password":"gil-secret"})",
                  "application/json");
  ASSERT_TRUE(r);
  const std::string token = json::parse(r->body)["idToken"];
  ASSERT_TRUE(c.Get("/v1/accounts/me", {{"Authorization", "Bearer " + token}}));
  // Stopped before lines is read, because the checks below take no lock.
  logged.Stop();
  ASSERT_EQ(lines.size(), 2u);
  // rfind with position 0 matches only at the start, so this is a starts-with test; what follows
  // the status is left open.
  EXPECT_EQ(lines[0].rfind("POST /v1/accounts/signUp 200 ", 0), 0u) << lines[0];
  for (const auto& l : lines) {
    // "gil" is part of both the e-mail and the password, so one search covers the two. The next
    // one looks for twenty characters from after "v2.", which would also catch a token logged only
    // in part.
    EXPECT_EQ(l.find("gil"), std::string::npos) << l;
    EXPECT_EQ(l.find(token.substr(3, 20)), std::string::npos) << l;
  }
}

// Runs each case twice. The parameter selects the store and is also the test's suffix, so it may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Both, Server, testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace accounts
