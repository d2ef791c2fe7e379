/*
 * Runs the sign-in component against an account server on loopback and checks its events and their
 * order, its session file and its log. The fixture installs a default sign-in service, builds a
 * headless game around the component and turns the static events into strings. A test makes a
 * request, settles it so that the answer is delivered, and compares the strings. Service and
 * events are global to the process, so they are reset between tests, the game before the service
 * it uses. A table of addresses at the end needs no server.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "accounts/LoopbackAccountServer.h"
#include "online/CSFirebaseAuth.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace slots {
namespace {

const char* Name(CSAuthType t) {
  switch (t) {
    case CSAuthType::Email:
      return "Email";
    case CSAuthType::Facebook:
      return "Facebook";
    case CSAuthType::PhoneNumber:
      return "PhoneNumber";
  }
  return "?";
}

// `number` on its own in `text`, not inside a longer number.
bool HasNumber(const std::string& text, const std::string& number) {
  // Looks at the character on either side of a match and goes on to the next match when a digit
  // touches it. For 123456 in "+1234567 code 123456" the match at 1 is followed by 7 and refused;
  // the one at 14 ends the text and counts.
  for (size_t at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) {
    // The at > 0 test keeps the index from wrapping below zero, and the cast is needed because
    // isdigit is undefined for negative char values.
    const bool before = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
    const size_t end = at + number.size();
    const bool after = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
    if (!before && !after) return true;
  }
  return false;
}

// The sign-in service on a loopback server, as start-up loads it, with every
// event it raises written down in order.
class SignIn : public testing::Test {
 protected:
  // Listeners are added after Start, so what the first start-up raises is not recorded. They stay
  // attached when a test calls Start again, and the restart's events are then recorded too.
  void SetUp() override {
    Debug::ClearCaptured();
    sessionFile = Application::persistentDataPath() + "/account_session.json";
    // Goes before Start, which builds the service over this path: a file left by an earlier test
    // could bring its account back.
    std::filesystem::remove(sessionFile);
    Start();
    auto& e = events;
    CSFirebaseAuth::AuthenticationStarted.Add(
        [&e](CSAuthType t) { e.push_back(std::string("Started ") + Name(t)); });
    CSFirebaseAuth::AuthenticationEnded.Add(
        [&e](CSAuthType t) { e.push_back(std::string("Ended ") + Name(t)); });
    CSFirebaseAuth::SignInTaskCompletedWithSuccess.Add(
        [&e](const AuthTask&, CSAuthType t) { e.push_back(std::string("Success ") + Name(t)); });
    CSFirebaseAuth::SignInTaskCompletedWithFaulted.Add([&e](const AuthTask& task, CSAuthType t) {
      e.push_back(std::string("Faulted ") + Name(t) + " " + task.errors().at(0).code);
    });
    CSFirebaseAuth::FirebaseErrorEvent.Add([&e](const std::string& text, CSAuthType t) {
      e.push_back(std::string("Error ") + Name(t) + " " + text);
    });
    CSFirebaseAuth::VerificationCodeSendedEvent.Add([&e] { e.push_back("CodeSent"); });
    CSFirebaseAuth::UserSignedInEvent.Add([&e](const UserRef& u) {
      e.push_back("SignedIn " + (u ? u->email + u->phoneNumber : ""));
    });
    CSFirebaseAuth::UserSignedOutEvent.Add([&e](const UserRef& u) {
      e.push_back("SignedOut " + (u ? u->email : std::string("none")));
    });
    CSFirebaseAuth::UserStateChangedEvent.Add([&e](const UserRef& u, bool in) {
      e.push_back(std::string("State ") + (u ? u->email + u->phoneNumber : "none") + " " +
                  (in ? "true" : "false"));
    });
  }
  void TearDown() override {
    for (auto* ev : {&CSFirebaseAuth::AuthenticationStarted, &CSFirebaseAuth::AuthenticationEnded})
      ev->Clear();
    CSFirebaseAuth::SignInTaskCompletedWithSuccess.Clear();
    CSFirebaseAuth::SignInTaskCompletedWithFaulted.Clear();
    CSFirebaseAuth::FirebaseErrorEvent.Clear();
    CSFirebaseAuth::VerificationCodeSendedEvent.Clear();
    // SetUp does not subscribe to this event or to UserAccountUpdatedEvent, but single tests do,
    // with listeners that refer to their own locals, which are gone by now.
    CSFirebaseAuth::FirebaseLoaded.Clear();
    CSFirebaseAuth::UserSignedInEvent.Clear();
    CSFirebaseAuth::UserSignedOutEvent.Clear();
    CSFirebaseAuth::UserStateChangedEvent.Clear();
    CSFirebaseAuth::UserAccountUpdatedEvent.Clear();
    game.reset();
    AuthService::SetDefaultInstance(nullptr);
  }

  // A game pointed at the server: its own world and its own sign-in service.
  void Start() {
    // The old game goes first because its component uses the old service. The old service is then
    // dropped in a call of its own: the argument of the next call is built before that call runs,
    // so two services would otherwise stand over one session file.
    game.reset();
    AuthService::SetDefaultInstance(nullptr);
    AuthService::SetDefaultInstance(
        std::make_unique<AuthService>(HttpAccountTransport(server.url()), sessionFile));
    game = std::make_unique<HeadlessGame>();
    game->world().Build(
        [&] { auth = GameObject::Create("Services")->AddComponent<CSFirebaseAuth>(); });
    auth->Loaded();
  }
  // Waits for the requests in flight, then a frame hands their answers over.
  void Settle() {
    ASSERT_TRUE(auth->auth->Drain());
    game->Step();
  }
  // Leaves the new user signed in and the event list empty, so that a test's expected list begins
  // with its own action. Tests that sign in again rely on the default password.
  void SignUp(const std::string& email, const std::string& password = "secret-1") {
    auth->CreateUserWithEmailAndPasswordAsync(email, password);
    Settle();
    events.clear();
  }

  // Not rebuilt by Start, so accounts and sessions outlive a restart of the game. Declared first,
  // it is also destroyed after the other members.
  accounts::LoopbackAccountServer server;
  std::string sessionFile;
  std::unique_ptr<HeadlessGame> game;
  CSFirebaseAuth* auth = nullptr;
  std::vector<std::string> events;
};

TEST_F(SignIn, LoadedTakesTheServiceAndAnnouncesIt) {
  int loaded = 0;
  // SetUp has called Loaded already, before this listener existed, so the count of one belongs to
  // the call below.
  CSFirebaseAuth::FirebaseLoaded.Add([&] { ++loaded; });
  auth->Loaded();
  EXPECT_EQ(loaded, 1);
  EXPECT_NE(auth->auth, nullptr);
  EXPECT_FALSE(auth->IsLoggedIn());
  EXPECT_FALSE(CSFirebaseAuth::SignedIn());
}

TEST_F(SignIn, AWrongPasswordRaisesStartedEndedAndFaultedInThatOrder) {
  // The account has to exist: an unknown address gets the same WrongPassword code, and the test
  // would then not be about the password.
  SignUp("ann@example.com");
  auth->SignOut();
  Settle();
  events.clear();
  AuthTask task = auth->SignInWithEmailAndPasswordAsync("ann@example.com", "not-her-password");
  EXPECT_EQ(events, std::vector<std::string>{"Started Email"}) << "started before any answer";
  Settle();
  EXPECT_EQ(events, (std::vector<std::string>{"Started Email", "Ended Email",
                                              "Faulted Email WrongPassword"}));
  EXPECT_TRUE(task.isFaulted());
  EXPECT_FALSE(auth->IsLoggedIn());
  EXPECT_TRUE(Debug::Contains("SignInWithEmailAndPasswordAsync"));
  EXPECT_TRUE(Debug::Contains("task.IsFaulted || task.IsCanceled"));
}

TEST_F(SignIn, CreatingAnAccountSignsItIn) {
  // Made without SignUp, which would clear the list under test. The user change is announced
  // before Ended and Success, so a Success listener runs when the sign-in is already known.
  AuthTask task = auth->CreateUserWithEmailAndPasswordAsync("bob@example.com", "secret-1");
  Settle();
  EXPECT_EQ(events, (std::vector<std::string>{"Started Email", "SignedIn bob@example.com",
                                              "State bob@example.com true", "Ended Email",
                                              "Success Email"}));
  EXPECT_TRUE(task.isCompleted());
  EXPECT_TRUE(CSFirebaseAuth::SignedIn());
  EXPECT_EQ(auth->user->email, "bob@example.com");
  EXPECT_TRUE(Debug::Contains("CreateUserWithEmailAndPasswordAsync"));
}

TEST_F(SignIn, ServiceErrorsArriveAsCamelCaseCodes) {
  // Makes the first case a duplicate and the last one a wrong password for an account that exists.
  SignUp("carl@example.com");
  struct Case {
    std::string email, password;
    bool create;
    std::string code;
  };
  const std::vector<Case> cases = {
      {"carl@example.com", "secret-2", true, "EmailAlreadyInUse"},
      {"not an address", "secret-2", true, "InvalidEmail"},
      {"dora@example.com", "12345", true, "WeakPassword"},
      {"nobody@example.com", "secret-2", false, "WrongPassword"},  // alike: no account told
      {"carl@example.com", "wrong-one", false, "WrongPassword"},
  };
  for (const Case& c : cases) {
    events.clear();
    AuthTask task = c.create ? auth->CreateUserWithEmailAndPasswordAsync(c.email, c.password)
                             : auth->SignInWithEmailAndPasswordAsync(c.email, c.password);
    Settle();
    ASSERT_TRUE(task.isFaulted()) << c.code;
    EXPECT_EQ(task.errors().at(0).code, c.code);
    EXPECT_EQ(events.back(), "Faulted Email " + c.code);
  }
}

TEST_F(SignIn, AnUnreachableServerFaultsWithNetworkRequestFailed) {
  // Stopped before the call, so the request finds nothing to connect to. Settle still has to
  // succeed: a request that failed counts as finished.
  server.server.Stop();
  AuthTask task = auth->SignInWithEmailAndPasswordAsync("eve@example.com", "secret-1");
  Settle();
  ASSERT_TRUE(task.isFaulted());
  EXPECT_EQ(task.errors().at(0).code, "NetworkRequestFailed");
}

TEST_F(SignIn, ARepeatedStateNotificationRaisesNothing) {
  // SignUp leaves this user signed in. Signing in again runs the whole attempt, yet the SignedIn
  // and State lines seen for a new account are absent because the user has not changed.
  SignUp("fay@example.com");
  auth->SignInWithEmailAndPasswordAsync("fay@example.com", "secret-1");
  Settle();
  EXPECT_EQ(events, (std::vector<std::string>{"Started Email", "Ended Email", "Success Email"}))
      << "the same user again is no sign-in of the tracking";
}

TEST_F(SignIn, SigningOutNamesTheUserWhoLeftThenNoUser) {
  SignUp("gus@example.com");
  auth->SignOut();
  // Asked before Settle: signing out takes effect on the device at once, without waiting for the
  // server.
  EXPECT_FALSE(auth->IsLoggedIn());
  Settle();
  EXPECT_EQ(events, (std::vector<std::string>{"SignedOut gus@example.com", "State none false"}));
  EXPECT_EQ(auth->user, nullptr);
  EXPECT_FALSE(std::filesystem::exists(sessionFile));
}

TEST_F(SignIn, TheSessionSurvivesARestartInAnOwnerOnlyFile) {
  SignUp("hal@example.com");
  struct stat st {};
  ASSERT_EQ(::stat(sessionFile.c_str(), &st), 0);
  // st_mode also holds the file type, so the mask keeps the permission bits alone; 0600 is reading
  // and writing for the owner and nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600);
  Start();
  EXPECT_TRUE(auth->IsLoggedIn());
  EXPECT_EQ(auth->user->email, "hal@example.com");
  Settle();  // the service confirms the kept session
  EXPECT_TRUE(auth->IsLoggedIn());
}

TEST_F(SignIn, AKeptSessionTheServerEndedSignsOut) {
  SignUp("ida@example.com");
  // Copied before the sign-out, which deletes the file. Written back below, it describes a session
  // that the server has ended.
  const std::string kept = [&] {
    std::ifstream in(sessionFile);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  auth->SignOut();  // revokes the session on the server
  Settle();
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // Start builds a service over it.
  std::ofstream(sessionFile) << kept;
  Start();
  EXPECT_TRUE(auth->IsLoggedIn()) << "believed until the service answers";
  events.clear();
  Settle();
  EXPECT_FALSE(auth->IsLoggedIn());
  EXPECT_EQ(events, (std::vector<std::string>{"SignedOut ida@example.com", "State none false"}));
}

TEST_F(SignIn, ASecondGameSignsInToTheSameAccount) {
  SignUp("jo@example.com");
  const std::string uid = auth->user->uid;
  // A different session file makes the new game start signed out, as a second device would, while
  // the server and its accounts stay the same.
  sessionFile = Application::persistentDataPath() + "/second_session.json";
  Start();
  EXPECT_FALSE(auth->IsLoggedIn());
  auth->SignInWithEmailAndPasswordAsync("jo@example.com", "secret-1");
  Settle();
  ASSERT_TRUE(auth->IsLoggedIn());
  EXPECT_EQ(auth->user->uid, uid);
  // SetUp removes the usual session file but not this one.
  std::filesystem::remove(sessionFile);
}

TEST_F(SignIn, TheIdentityTokenIsFetchedAndOnlyItsArrivalLogged) {
  SignUp("kim@example.com");
  Settle();  // the token change's request
  auth->GetUserToken();
  EXPECT_TRUE(auth->fetchingToken());
  Settle();
  EXPECT_FALSE(auth->fetchingToken());
  EXPECT_TRUE(Debug::Contains("Token received"));
}

TEST_F(SignIn, AProfileUpdateAnnouncesTheUpdatedUser) {
  SignUp("lee@example.com");
  UserRef updated;
  CSFirebaseAuth::UserAccountUpdatedEvent.Add([&](const UserRef& u) { updated = u; });
  auth->UpdateUserProfileAsync("Lee", "");
  Settle();
  ASSERT_NE(updated, nullptr);
  EXPECT_EQ(updated->displayName, "Lee");
  EXPECT_EQ(updated->photoUrl, "https://slotsgame.invalid") << "no photo: the placeholder";
}

// --- phone

constexpr const char* kPhone = "+447700900123";

TEST_F(SignIn, PhoneCodeSentThenTypedSignsIn) {
  auth->GetVerificationIdNumber(kPhone, 6000);
  EXPECT_TRUE(Debug::Contains("GetVerificationIdNumber, timeout 6000"));
  Settle();
  EXPECT_EQ(events, std::vector<std::string>{"CodeSent"});
  EXPECT_NE(auth->resendingToken(), nullptr);
  EXPECT_FALSE(auth->verificationId().empty());
  events.clear();
  AuthTask task = auth->SignInWithVerificationCodeNumberAsync(server.LastCode(kPhone));
  Settle();
  EXPECT_TRUE(task.isCompleted());
  EXPECT_EQ(events.back(), "Success PhoneNumber");
  EXPECT_EQ(auth->user->phoneNumber, kPhone);
  EXPECT_EQ(auth->resendingToken(), nullptr);
}

TEST_F(SignIn, PhoneVerificationFailureRaisesTheErrorText) {
  auth->GetVerificationIdNumber("+44abc", 6000);
  Settle();
  ASSERT_EQ(events.size(), 1u);
  // rfind with position 0 can match at the start alone, so this is a prefix test and the rest of
  // the sentence may vary.
  EXPECT_EQ(events[0].rfind("Error PhoneNumber The phone number must be", 0), 0u) << events[0];
}

TEST_F(SignIn, PhoneAutomaticRetrievalTimesOutOnTheDeviceClock) {
  auth->GetVerificationIdNumber(kPhone, 6000);
  Settle();
  const std::string id = auth->verificationId();
  // Another request's identifier in between, so the timed-out answer shows.
  auth->GetVerificationIdNumber("+447700900999", 600000);
  Settle();
  ASSERT_NE(auth->verificationId(), id);
  // The first request's limit is 6000 ms and the second's 600000 ms, out of reach here. At 5.9 s
  // neither has run out; after 0.2 s more, 6.1 s in all, the first has, and its identifier takes
  // the place of the second's.
  game->RunFor(5.9);
  EXPECT_NE(auth->verificationId(), id);
  game->RunFor(0.2);
  EXPECT_EQ(auth->verificationId(), id);
}

TEST_F(SignIn, AfterASignInANewPhoneVerificationHasNoResendingToken) {
  auth->GetVerificationIdNumber(kPhone, 6000);
  Settle();
  ASSERT_NE(auth->resendingToken(), nullptr);
  // Signs in by email, which drops the phone token, and clears the first CodeSent, so the single
  // one expected at the end belongs to the second request.
  SignUp("max@example.com");
  EXPECT_EQ(auth->resendingToken(), nullptr);
  auth->GetVerificationIdNumber(kPhone, 6000);
  Settle();
  EXPECT_EQ(events, std::vector<std::string>{"CodeSent"});
}

TEST(SignInAutomatic, APhoneVerifiedOnTheDeviceSignsInAtOnce) {
  accounts::ServiceSettings settings = accounts::FastSettings();
  settings.phoneAutoVerify = true;
  accounts::LoopbackAccountServer server(settings);
  AuthService::SetDefaultInstance(
      std::make_unique<AuthService>(HttpAccountTransport(server.url()), ""));
  auto game = std::make_unique<HeadlessGame>();
  CSFirebaseAuth* auth = nullptr;
  game->world().Build([&] { auth = GameObject::Create("S")->AddComponent<CSFirebaseAuth>(); });
  auth->Loaded();
  std::vector<std::string> seen;
  CSFirebaseAuth::VerificationCodeSendedEvent.Add([&] { seen.push_back("CodeSent"); });
  CSFirebaseAuth::SignInTaskCompletedWithSuccess.Add(
      [&](const AuthTask&, CSAuthType t) { seen.push_back(std::string("Success ") + Name(t)); });
  auth->GetVerificationIdNumber(kPhone, 6000);
  ASSERT_TRUE(auth->auth->Drain());  // the answer, then the sign-in it starts
  ASSERT_TRUE(auth->auth->Drain());
  // No CodeSent: the number was verified without a code, so none has to be typed.
  EXPECT_EQ(seen, std::vector<std::string>{"Success PhoneNumber"});
  EXPECT_TRUE(auth->IsLoggedIn());
  CSFirebaseAuth::VerificationCodeSendedEvent.Clear();
  CSFirebaseAuth::SignInTaskCompletedWithSuccess.Clear();
  game.reset();  // the component leaves the service before it goes
  AuthService::SetDefaultInstance(nullptr);
}

TEST_F(SignIn, NoPasswordTokenOrCodeIsLogged) {
  SignUp("ned@example.com", "ned-secret-pass");
  auth->GetVerificationIdNumber(kPhone, 6000);
  Settle();
  const std::string code = server.LastCode(kPhone);
  auth->SignInWithVerificationCodeNumberAsync(code);
  Settle();
  auth->GetUserToken();
  Settle();
  for (const LogLine& line : Debug::Captured()) {
    EXPECT_EQ(line.text.find("ned-secret-pass"), std::string::npos) << line.text;
    // A plain search could find the code's digits inside a longer number, such as a phone number,
    // hence the whole-number test.
    EXPECT_FALSE(HasNumber(line.text, code)) << line.text;
    EXPECT_EQ(line.text.find("rt."), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("vf."), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace slots

namespace slots {
namespace {

// The host has to match as a whole: a name that merely begins with the loopback address or with
// localhost is another machine, and text before an @ is user information, not the host. The
// upper-case HTTPS row shows that the scheme's case does not matter.
TEST(AccountServerAddress, HttpsAnywherePlainHttpOnlyToThisMachine) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://accounts.example.com", true},
      {"HTTPS://accounts.example.com:8443/", true},
      {"http://127.0.0.1:8080", true},
      {"http://localhost:8080/", true},
      {"http://[::1]:8080", true},
      {"http://accounts.example.com", false},
      {"http://127.0.0.1.example.com", false},
      {"http://127.0.0.1@evil.example.com", false},
      {"http://localhost.example.com", false},
      {"ftp://127.0.0.1", false},
      {"https://", false},
      {"", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(AllowedAccountUrl(url), allowed) << url;
}

}  // namespace
}  // namespace slots
