#pragma once
// Our own client of the account service, in the shape the sign-in component
// expects of a hosted one: operations that end later as tasks, a current user,
// and notifications of sign-in state and identity token changes. Requests run
// on one background thread in order; Poll(), called on the main thread every
// frame, runs every continuation and notification there.
//
// The session outlives the game: its refresh token is kept in
// account_session.json of the data folder, readable by the owner only.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "online/AccountTransport.h"
#include "online/RequestWorker.h"
#include "platform/DateTime.h"
#include "platform/Event.h"

namespace slots {

struct AuthUser {
  std::string uid;
  std::string email;
  std::string phoneNumber;
  std::string displayName;
  std::string photoUrl;
  std::string providerId;
};
using UserRef = std::shared_ptr<const AuthUser>;

// One error of a failed operation: the service's camel-case code and its sentence.
struct AuthError {
  std::string code;
  std::string message;
};

enum class AuthTaskStatus { Running, RanToCompletion, Faulted, Canceled };

// An operation's handle, shared by whoever holds a copy.
class AuthTask {
 public:
  AuthTask() : _s(std::make_shared<State>()) {}
  AuthTaskStatus status() const { return _s->status; }
  bool isCompleted() const { return _s->status == AuthTaskStatus::RanToCompletion; }
  bool isFaulted() const { return _s->status == AuthTaskStatus::Faulted; }
  bool isCanceled() const { return _s->status == AuthTaskStatus::Canceled; }
  bool isDone() const { return _s->status != AuthTaskStatus::Running; }
  const UserRef& result() const { return _s->user; }  // the signed-in user
  const std::vector<AuthError>& errors() const { return _s->errors; }
  const std::string& token() const { return _s->token; }  // of a token request
  std::string ToString() const;

  void Succeed(UserRef user = nullptr, std::string token = "") const;
  void Fail(std::vector<AuthError> errors) const;
  void CopyFrom(const AuthTask& other) const { *_s = *other._s; }
  bool operator==(const AuthTask& o) const { return _s == o._s; }

 private:
  struct State {
    AuthTaskStatus status = AuthTaskStatus::Running;
    UserRef user;
    std::vector<AuthError> errors;
    std::string token;
  };
  std::shared_ptr<State> _s;
};

enum class CredentialKind { Email, Facebook, Phone };

struct Credential {
  CredentialKind kind = CredentialKind::Email;
  std::string first;   // e-mail, access token, verification id
  std::string second;  // password, verification code

  static Credential Email(std::string email, std::string password) {
    return {CredentialKind::Email, std::move(email), std::move(password)};
  }
  static Credential Facebook(std::string accessToken) {
    return {CredentialKind::Facebook, std::move(accessToken), ""};
  }
  static Credential Phone(std::string verificationId, std::string code) {
    return {CredentialKind::Phone, std::move(verificationId), std::move(code)};
  }
};

// The resending token of a code-sent answer; opaque to the game.
struct ForceResendingToken {
  std::string value;
};

// The four answers of a phone verification.
struct PhoneAnswers {
  std::function<void(const Credential&)> verificationCompleted;
  std::function<void(const std::string& error)> verificationFailed;
  std::function<void(const std::string& verificationId, const ForceResendingToken&)> codeSent;
  std::function<void(const std::string& verificationId)> codeAutoRetrievalTimeOut;
};

class AuthService {
 public:
  // `sessionFile` empty: the session is not kept across runs.
  AuthService(std::unique_ptr<AccountTransport> transport, std::string sessionFile);
  ~AuthService();  // waits for the request in flight
  AuthService(const AuthService&) = delete;
  AuthService& operator=(const AuthService&) = delete;

  // The process's service: the server of the settings or the in-process one,
  // with the session file of the data folder. Made on first use.
  static AuthService* DefaultInstance();
  // Tests put a service of their own in its place (null: made again on next use).
  static void SetDefaultInstance(std::unique_ptr<AuthService> service);

  const UserRef& currentUser() const { return _user; }

  // The sender is this service; raised on the main thread inside Poll().
  Event<AuthService*> StateChanged;
  Event<AuthService*> IdTokenChanged;

  // `then` runs on the main thread once the task has ended, after the state
  // notification a sign-in causes.
  using Then = std::function<void(const AuthTask&)>;
  AuthTask CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                          Then then = {});
  AuthTask SignInWithCredential(const Credential& credential, Then then = {});
  // Signed out at once here; the notification comes in the next Poll().
  void SignOut();
  // A task whose token() is the identity token.
  AuthTask GetIdToken(bool forceRefresh, Then then = {});
  // Mails a reset code; the service answers alike whether the address has an account.
  AuthTask SendPasswordResetEmail(const std::string& email, Then then = {});
  // The mailed code and a new password: every other session ends and, as the
  // answer is a session, the player is signed in.
  AuthTask ResetPassword(const std::string& email, const std::string& code,
                         const std::string& newPassword, Then then = {});
  AuthTask UpdateUserProfile(const std::string& displayName, const std::string& photoUrl,
                             Then then = {});
  // Answers come on the main thread; the timed-out answer follows a code-sent
  // one once `timeoutMs` of the device clock have passed.
  void VerifyPhoneNumber(const std::string& phoneNumber, uint32_t timeoutMs,
                         const ForceResendingToken* resendingToken, PhoneAnswers answers);

  // Main thread, every frame.
  void Poll();
  // For tests: runs Poll until no request is queued or in flight, at most `seconds`.
  bool Drain(double seconds = 20);

  AccountTransport& transport() { return *_transport; }

 private:
  AuthTask SessionCall(accounts::Request request, Then then);
  // Worker: keeps the tokens of a session answer; the user it names, or null.
  UserRef Adopt(const accounts::Reply& reply);
  // Worker: an identity token, refreshed when old or `force`; empty with `errors` set.
  std::string IdToken(bool force, std::vector<AuthError>& errors);
  accounts::Reply Authorized(accounts::Request request);
  void SetUser(UserRef user);
  void SaveSession(const UserRef& user, const std::string& refreshToken) const;
  void LoadSession();

  std::unique_ptr<AccountTransport> _transport;
  std::string _sessionFile;
  UserRef _user;  // main thread

  // The worker's; guarded by _mutex where the main thread touches them.
  std::string _idToken;
  std::chrono::steady_clock::time_point _idTokenFresh;
  std::string _refreshToken;
  uint64_t _generation = 0;  // moves at every sign-in and sign-out

  struct PendingTimeout {
    DateTime due;
    std::string verificationId;
    std::function<void(const std::string&)> answer;
  };
  std::vector<PendingTimeout> _timeouts;

  std::mutex _mutex;
  RequestWorker _worker;  // last: it stops before the rest goes
};

// The service's answer parsed as errors ("NetworkRequestFailed" when it is not one).
std::vector<AuthError> ErrorsOf(const accounts::Reply& reply);

}  // namespace slots
