/*
 * Signs players in and out through an account transport and keeps the resulting session in memory
 * and in a file. Operations queue jobs on _worker; a job sends its request there and returns a
 * continuation, which runs on the main thread from Poll(), ends the task and calls `then`. Answers
 * that carry a session pass through Adopt(), which stores the tokens, while the current user
 * changes only on the main thread. _mutex guards the tokens and _generation, the counter by which
 * a continuation notices that a later sign-in or sign-out has overtaken it.
 */
#include "online/AuthService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"

namespace slots {
namespace {

using nlohmann::json;

// The static sits inside a function so that it is built on first use, whatever order other globals
// start in. The reference lets DefaultInstance() and SetDefaultInstance() work on the same slot.
std::unique_ptr<AuthService>& DefaultSlot() {
  static std::unique_ptr<AuthService> service;
  return service;
}

// Null unless `j` is an object with a non-empty string "uid"; callers take null as "no user".
// Other fields that are absent or not strings become empty.
UserRef UserFrom(const json& j) {
  if (!j.is_object()) return nullptr;
  // The type check comes first because get<std::string>() throws on a number or null.
  auto text = [&](const char* k) {
    const auto it = j.find(k);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto u = std::make_shared<AuthUser>();
  u->uid = text("uid");
  if (u->uid.empty()) return nullptr;
  u->email = text("email");
  u->phoneNumber = text("phoneNumber");
  u->displayName = text("displayName");
  u->photoUrl = text("photoUrl");
  u->providerId = text("providerId");
  return u;
}

// Uses the same keys as UserFrom(), which reads this back from the session file; a new field has
// to go into both.
json UserJson(const AuthUser& u) {
  return {{"uid", u.uid},
          {"email", u.email},
          {"phoneNumber", u.phoneNumber},
          {"displayName", u.displayName},
          {"photoUrl", u.photoUrl},
          {"providerId", u.providerId}};
}

accounts::Request Post(const accounts::Route& route, const json& body) {
  accounts::Request r = accounts::RequestTo(route);
  r.body = body.dump();
  return r;
}

// Only these codes end a kept session. Others, such as NetworkRequestFailed, say nothing about the
// session, so a start without a connection leaves the player signed in.
bool SessionGone(const std::vector<AuthError>& errors) {
  for (const auto& e : errors)
    if (e.code == "SessionExpired" || e.code == "InvalidUserToken" || e.code == "UserNotFound")
      return true;
  return false;
}

}  // namespace

std::string AuthTask::ToString() const {
  switch (status()) {
    case AuthTaskStatus::Running:
      return "AuthTask(Running)";
    case AuthTaskStatus::RanToCompletion:
      return "AuthTask(RanToCompletion)";
    case AuthTaskStatus::Faulted:
      return "AuthTask(Faulted)";
    case AuthTaskStatus::Canceled:
      return "AuthTask(Canceled)";
  }
  // Reached only by a value outside the enum.
  return "AuthTask";
}

// Const because the result goes into the shared State, not the handle: the copy captured by a
// continuation is const, yet the caller's copy sees the change. There is no lock, so call it on
// the main thread, as the continuations do.
void AuthTask::Succeed(UserRef user, std::string token) const {
  _s->user = std::move(user);
  _s->token = std::move(token);
  _s->status = AuthTaskStatus::RanToCompletion;
}

void AuthTask::Fail(std::vector<AuthError> errors) const {
  _s->errors = std::move(errors);
  _s->status = AuthTaskStatus::Faulted;
}

// Returns exactly one error, so callers may use front() and may take an empty list as success.
// {"error":{"code":"UserNotFound"}} gives that code with an empty message; a code that is missing,
// empty or not a string gives NetworkRequestFailed, as does a body that is not JSON.
std::vector<AuthError> ErrorsOf(const accounts::Reply& reply) {
  const auto j = json::parse(reply.body, nullptr, false);
  if (j.is_object() && j.contains("error") && j["error"].is_object()) {
    const auto& e = j["error"];
    AuthError out;
    if (e.contains("code") && e["code"].is_string()) out.code = e["code"].get<std::string>();
    if (e.contains("message") && e["message"].is_string())
      out.message = e["message"].get<std::string>();
    if (!out.code.empty()) return {out};
  }
  return {{"NetworkRequestFailed", "The service gave an answer that cannot be read."}};
}

// --- the process's service

AuthService* AuthService::DefaultInstance() {
  auto& slot = DefaultSlot();
  if (!slot) {
    std::string error;
    auto transport = AccountTransport::FromSettings(error);
    if (!transport) {
      // Settings that yield no transport are not fatal: the accounts then live in a database in
      // the data folder.
      Debug::LogError("accounts: " + error + "; using the service on this device");
      const std::string dir = Application::persistentDataPath();
      try {
        transport = LocalAccountTransport(dir + "/accounts.db", dir + "/outbox.txt");
      } catch (const std::exception& e) {
        Debug::LogError(std::string("accounts: ") + e.what());
        // The slot stays empty, so the next call tries again; callers must be ready for null.
        return nullptr;
      }
    }
    slot = std::make_unique<AuthService>(
        std::move(transport), Application::persistentDataPath() + "/account_session.json");
  }
  return slot.get();
}

// Destroys the service held before, so pointers from an earlier DefaultInstance() end here.
void AuthService::SetDefaultInstance(std::unique_ptr<AuthService> service) {
  DefaultSlot() = std::move(service);
}

AuthService::AuthService(std::unique_ptr<AccountTransport> transport, std::string sessionFile)
    : _transport(std::move(transport)), _sessionFile(std::move(sessionFile)) {
  // Sets _user without raising an event: a kept player is already current when the constructor
  // returns, before the service has confirmed the session.
  LoadSession();
  if (_user) {
    // Ask the service whether the kept session still holds.
    const uint64_t generation = _generation;
    _worker.Queue([this, generation]() -> std::function<void()> {
      std::vector<AuthError> errors;
      IdToken(true, errors);
      // Success and passing failures leave the session as it is; only a SessionGone() code goes on
      // to sign the player out.
      if (errors.empty() || !SessionGone(errors)) return [] {};
      return [this, generation] {
        std::lock_guard lock(_mutex);
        // A sign-in or sign-out since the start has moved the counter, so the verdict concerns a
        // session no longer in use.
        if (generation != _generation) return;
        _refreshToken.clear();
        _idToken.clear();
        ++_generation;
        SaveSession(nullptr, "");
        // Put off until _mutex is released: a StateChanged handler may call SignOut(), which locks
        // the same non-recursive mutex.
        _worker.Later([this] { SetUser(nullptr); });
      };
    });
  }
}

AuthService::~AuthService() = default;

void AuthService::Poll() {
  // Runs first, so a timeout registered by a continuation is already checked in this same call.
  _worker.Poll();
  if (!_timeouts.empty()) {
    const DateTime now = DeviceClock::Now();
    // Due entries leave _timeouts before any answer runs. An answer that gets back into Poll(),
    // for instance through Drain(), would otherwise change the vector under the iterator.
    std::vector<PendingTimeout> due;
    for (auto it = _timeouts.begin(); it != _timeouts.end();) {
      if (it->due <= now) {
        due.push_back(std::move(*it));
        it = _timeouts.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& t : due)
      if (t.answer) t.answer(t.verificationId);
  }
}

bool AuthService::Drain(double seconds) {
  const bool done = _worker.Drain(seconds);
  // Checks the phone timeouts too, which the worker knows nothing of. A timeout still pending does
  // not turn the result false.
  Poll();
  return done;
}

// --- the kept session

void AuthService::LoadSession() {
  // Restores token and user together or neither. No lock is taken because the constructor calls
  // this before it queues any job. A file that cannot be opened is normal for a player who never
  // signed in, so it gives no warning.
  if (_sessionFile.empty()) return;
  std::ifstream in(_sessionFile);
  if (!in) return;
  // With exceptions off, broken JSON comes back as a discarded value, which fails the is_object()
  // test below.
  const auto j = json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("refreshToken") || !j["refreshToken"].is_string()) {
    Debug::LogWarning("account session file is damaged: signed out");
    return;
  }
  UserRef user = j.contains("user") ? UserFrom(j["user"]) : nullptr;
  if (!user) return;
  _refreshToken = j["refreshToken"].get<std::string>();
  _user = std::move(user);
}

// A null user means signed out and removes the file. Takes no lock itself, since Adopt() calls it
// with _mutex already held.
void AuthService::SaveSession(const UserRef& user, const std::string& refreshToken) const {
  if (_sessionFile.empty()) return;
  if (!user) {
    if (std::remove(_sessionFile.c_str()) == 0) Application::PersistentDataWritten();
    return;
  }
  const std::string text = json{{"refreshToken", refreshToken}, {"user", UserJson(*user)}}.dump();
  // The refresh token alone is enough to obtain new identity tokens, hence the restricted file.
  WriteOwnerOnly(_sessionFile, text);
}

// --- worker helpers

UserRef AuthService::Adopt(const accounts::Reply& reply) {
  if (reply.status != 200) return nullptr;
  const auto j = json::parse(reply.body, nullptr, false);
  if (!j.is_object() || !j.contains("idToken") || !j["idToken"].is_string()) return nullptr;
  UserRef user = j.contains("user") ? UserFrom(j["user"]) : nullptr;
  if (!user) return nullptr;
  std::lock_guard lock(_mutex);
  _idToken = j["idToken"].get<std::string>();
  // An expiresIn of 3600 keeps the token for 3540 seconds. One of 30, or a missing one, gives 0,
  // so the next IdToken() call refreshes.
  const int64_t seconds = j.contains("expiresIn") && j["expiresIn"].is_number_integer()
                              ? j["expiresIn"].get<int64_t>()
                              : 0;
  // Renewed a minute early, so a token never expires on its way.
  _idTokenFresh =
      std::chrono::steady_clock::now() + std::chrono::seconds(std::max<int64_t>(0, seconds - 60));
  // An answer without a refresh token leaves the earlier one in force, and that one is saved
  // again.
  if (j.contains("refreshToken") && j["refreshToken"].is_string())
    _refreshToken = j["refreshToken"].get<std::string>();
  SaveSession(user, _refreshToken);
  return user;
}

// Hands out the cached token while it is fresh, else trades the refresh token for a new one. The
// lock is dropped during Send(), so the main thread never waits for the network in SignOut().
std::string AuthService::IdToken(bool force, std::vector<AuthError>& errors) {
  std::string refresh;
  {
    std::lock_guard lock(_mutex);
    if (!force && !_idToken.empty() && std::chrono::steady_clock::now() < _idTokenFresh)
      return _idToken;
    refresh = _refreshToken;
  }
  if (refresh.empty()) {
    errors = {{"NoSignedInUser", "Nobody is signed in."}};
    return {};
  }
  const accounts::Reply reply =
      _transport->Send(Post(accounts::routes::kRefresh, {{"refreshToken", refresh}}));
  if (reply.status != 200) {
    errors = ErrorsOf(reply);
    return {};
  }
  Adopt(reply);
  std::lock_guard lock(_mutex);
  return _idToken;
}

// Sends with the cached token first; a 401 leads to one forced refresh and a second try, whose
// answer is returned whatever it is. When no token can be had, the error is packed as a 401 reply
// so that callers read it through ErrorsOf() like any other.
accounts::Reply AuthService::Authorized(accounts::Request request) {
  for (int round = 0; round < 2; ++round) {
    std::vector<AuthError> errors;
    request.bearer = IdToken(round > 0, errors);
    if (request.bearer.empty()) {
      const AuthError& e = errors.front();
      return accounts::ErrorReply({e.code, e.message, "", 401});
    }
    accounts::Reply reply = _transport->Send(request);
    if (reply.status != 401 || round > 0) return reply;
  }
  return {};
}

// --- operations

void AuthService::SetUser(UserRef user) {
  // Assigned before the events so that handlers reading currentUser() see the new state.
  _user = std::move(user);
  StateChanged.Invoke(this);
  IdTokenChanged.Invoke(this);
}

// Shared path of every operation whose answer is a session. The job captures a copy of `task`,
// which shares its state with the one returned, so the caller's handle ends when the continuation
// runs.
AuthTask AuthService::SessionCall(accounts::Request request, Then then) {
  AuthTask task;
  _worker.Queue([this, request = std::move(request), task,
                 then = std::move(then)]() -> std::function<void()> {
    const accounts::Reply reply = _transport->Send(request);
    UserRef user = Adopt(reply);
    uint64_t generation = 0;
    if (user) {
      std::lock_guard lock(_mutex);
      // Marks this sign-in as the newest. The continuation compares the number later, on the main
      // thread.
      generation = ++_generation;
    }
    std::vector<AuthError> errors = user ? std::vector<AuthError>{} : ErrorsOf(reply);
    return [this, user, errors, task, then, generation] {
      if (user) {
        bool current;
        {
          std::lock_guard lock(_mutex);
          current = generation == _generation;
        }
        // If this sign-in took number 5 and SignOut() made it 6 before Poll() ran, the user is not
        // set again. The task still succeeds, as the request itself did.
        if (current) SetUser(user);
        task.Succeed(user);
      } else {
        task.Fail(errors);
      }
      if (then) then(task);
    };
  });
  return task;
}

AuthTask AuthService::CreateUserWithEmailAndPassword(const std::string& email,
                                                     const std::string& password, Then then) {
  return SessionCall(Post(accounts::routes::kSignUp, {{"email", email}, {"password", password}}),
                     std::move(then));
}

AuthTask AuthService::SignInWithCredential(const Credential& c, Then then) {
  switch (c.kind) {
    case CredentialKind::Email:
      return SessionCall(
          Post(accounts::routes::kSignIn, {{"email", c.first}, {"password", c.second}}),
          std::move(then));
    case CredentialKind::Facebook:
      return SessionCall(Post(accounts::routes::kSignInWithSocial, {{"accessToken", c.first}}),
                         std::move(then));
    case CredentialKind::Phone:
      return SessionCall(Post(accounts::routes::kSignInWithPhone,
                              {{"verificationId", c.first}, {"code", c.second}}),
                         std::move(then));
  }
  return {};
}

void AuthService::SignOut() {
  std::string refresh;
  {
    std::lock_guard lock(_mutex);
    // Takes the token out and leaves the member empty in one step; the copy is needed to tell the
    // service. From here IdToken() has nothing to refresh with and reports NoSignedInUser.
    refresh.swap(_refreshToken);
    _idToken.clear();
    ++_generation;
  }
  const bool wasSignedIn = _user != nullptr;
  _user = nullptr;
  SaveSession(nullptr, "");
  if (!refresh.empty())
    _worker.Queue([this, refresh]() -> std::function<void()> {
      // The answer is ignored: the player is already signed out here, whatever the service says.
      _transport->Send(Post(accounts::routes::kSignOut, {{"refreshToken", refresh}}));
      return {};
    });
  if (wasSignedIn) {
    // Raised later so that handlers do not run inside the caller's SignOut().
    _worker.Later([this] {
      StateChanged.Invoke(this);
      IdTokenChanged.Invoke(this);
    });
  }
}

AuthTask AuthService::GetIdToken(bool forceRefresh, Then then) {
  AuthTask task;
  _worker.Queue([this, forceRefresh, task, then = std::move(then)]() -> std::function<void()> {
    std::vector<AuthError> errors;
    std::string previous;
    {
      std::lock_guard lock(_mutex);
      // Read before IdToken() may replace it. A cached token comes back equal and raises no event;
      // a first or refreshed one differs and raises IdTokenChanged after `then`.
      previous = _idToken;
    }
    std::string token = IdToken(forceRefresh, errors);
    const bool changed = !token.empty() && token != previous;
    return [this, task, then, token, errors, changed] {
      if (token.empty())
        task.Fail(errors);
      else
        task.Succeed(_user, token);
      if (then) then(task);
      if (changed) IdTokenChanged.Invoke(this);
    };
  });
  return task;
}

AuthTask AuthService::SendPasswordResetEmail(const std::string& email, Then then) {
  AuthTask task;
  _worker.Queue([this, email, task, then = std::move(then)]() -> std::function<void()> {
    const accounts::Reply reply =
        _transport->Send(Post(accounts::routes::kSendPasswordReset, {{"email", email}}));
    std::vector<AuthError> errors =
        reply.status == 200 ? std::vector<AuthError>{} : ErrorsOf(reply);
    // An empty error list is the mark of success, which holds because ErrorsOf() never returns
    // one.
    return [task, then, errors] {
      if (errors.empty())
        task.Succeed();
      else
        task.Fail(errors);
      if (then) then(task);
    };
  });
  return task;
}

AuthTask AuthService::ResetPassword(const std::string& email, const std::string& code,
                                    const std::string& newPassword, Then then) {
  return SessionCall(Post(accounts::routes::kResetPassword,
                          {{"email", email}, {"code", code}, {"newPassword", newPassword}}),
                     std::move(then));
}

AuthTask AuthService::UpdateUserProfile(const std::string& displayName, const std::string& photoUrl,
                                        Then then) {
  AuthTask task;
  _worker.Queue(
      [this, displayName, photoUrl, task, then = std::move(then)]() -> std::function<void()> {
        const accounts::Reply reply = Authorized(Post(
            accounts::routes::kUpdate, {{"displayName", displayName}, {"photoUrl", photoUrl}}));
        UserRef user;
        if (reply.status == 200) {
          const auto j = json::parse(reply.body, nullptr, false);
          if (j.is_object() && j.contains("user")) user = UserFrom(j["user"]);
        }
        // A 200 without a readable user also ends the task as faulted.
        std::vector<AuthError> errors = user ? std::vector<AuthError>{} : ErrorsOf(reply);
        return [this, user, errors, task, then] {
          // The player may have signed out or changed while the request ran; then the answer must
          // not become the current user or reach the session file. _user is replaced directly, so
          // StateChanged is not raised for a profile change.
          if (user && _user && _user->uid == user->uid) {
            _user = user;
            std::string refresh;
            {
              std::lock_guard lock(_mutex);
              refresh = _refreshToken;
            }
            SaveSession(user, refresh);
          }
          if (user)
            task.Succeed(user);
          else
            task.Fail(errors);
          if (then) then(task);
        };
      });
  return task;
}

void AuthService::VerifyPhoneNumber(const std::string& phoneNumber, uint32_t timeoutMs,
                                    const ForceResendingToken* resendingToken,
                                    PhoneAnswers answers) {
  json body = {{"phoneNumber", phoneNumber}};
  // Without a token from an earlier codeSent answer the field is left out, which makes this a
  // first request.
  if (resendingToken && !resendingToken->value.empty()) body["resendToken"] = resendingToken->value;
  _worker.Queue([this, body, timeoutMs, answers = std::move(answers)]() -> std::function<void()> {
    const accounts::Reply reply =
        _transport->Send(Post(accounts::routes::kSendVerificationCode, body));
    const auto j = json::parse(reply.body, nullptr, false);
    return [this, reply, j, timeoutMs, answers] {
      auto text = [&](const char* k) {
        return j.is_object() && j.contains(k) && j[k].is_string() ? j[k].get<std::string>()
                                                                  : std::string();
      };
      const std::string id = text("verificationId");
      // A 200 without a verification id counts as failed too, since neither later step can work
      // without it.
      if (reply.status != 200 || id.empty()) {
        if (answers.verificationFailed) answers.verificationFailed(ErrorsOf(reply).front().message);
        return;
      }
      // Verified without the player typing a code: the credential is ready for
      // SignInWithCredential(), and no timeout is registered.
      if (text("result") == "verified") {
        if (answers.verificationCompleted)
          answers.verificationCompleted(Credential::Phone(id, text("code")));
        return;
      }
      if (answers.codeSent) answers.codeSent(id, ForceResendingToken{text("resendToken")});
      // Dividing by 1000.0 keeps fractions: 1500 ms becomes 1.5 seconds. The entry is added after
      // codeSent has run, so the timeout answer cannot come before it.
      _timeouts.push_back({DeviceClock::Now() + TimeSpan::FromSeconds(timeoutMs / 1000.0), id,
                           answers.codeAutoRetrievalTimeOut});
    };
  });
}

}  // namespace slots
