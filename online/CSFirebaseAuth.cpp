/*
 * Sends sign-in, account and password requests to an AuthService and turns the answers into static
 * events. Loaded has to come first: it fetches the service and subscribes to its changes; Update
 * then polls it and OnDestroy unsubscribes. Sign-ins, new accounts and password resets by code all
 * end in HandleSignInContinuation, which announces the outcome of the request. Separately,
 * AuthStateChanged follows who is signed in and keeps `user` in step, so one sign-in can be
 * announced along both paths.
 */
#include "online/CSFirebaseAuth.h"

#include "platform/Log.h"

namespace slots {

void CSFirebaseAuth::Update() {
  if (auth) auth->Poll();
}

void CSFirebaseAuth::OnDestroy() {
  if (auth && instance == this) {
    Debug::Log("on destroy");
    // The handlers hold a bare `this`, so they have to be removed before the object goes, and
    // while `auth` still points to the service.
    auth->StateChanged.Remove(_stateHandle);
    auth->IdTokenChanged.Remove(_tokenHandle);
    auth = nullptr;
  }
  ReleaseInstance();
}

void CSFirebaseAuth::Loaded() {
  auth = AuthService::DefaultInstance();
  // Taken before subscribing, so a player who is already signed in is the starting point: a later
  // state change with the same uid raises no event.
  user = auth ? auth->currentUser() : nullptr;
  if (auth) {
    _stateHandle = auth->StateChanged.Add([this](AuthService* s) { AuthStateChanged(s); });
    _tokenHandle = auth->IdTokenChanged.Add([this](AuthService* s) { IdTokenChanged(s); });
  }
  // Raised even when there is no service, so listeners cannot take it as proof that `auth` is set.
  FirebaseLoaded.Invoke();
}

AuthTask CSFirebaseAuth::SignInWithCredentialAsync(const Credential& credential,
                                                   CSAuthType method) {
  AuthenticationStarted.Invoke(method);
  // The lambda fills its own copy of `done` while the caller holds the returned one, so copies of
  // an AuthTask have to share one state.
  AuthTask done;
  if (!auth) {
    HandleSignInContinuation(done, method);  // never loaded: ends faulted at once
    return done;
  }
  auth->SignInWithCredential(credential, [this, done, method](const AuthTask& task) {
    // Filled before the events go out, so a listener that looks at the caller's task finds it
    // finished.
    done.CopyFrom(task);
    HandleSignInContinuation(task, method);
  });
  return done;
}

AuthTask CSFirebaseAuth::SignInWithPhoneNumberCredentialAsync(const Credential& credential) {
  return SignInWithCredentialAsync(credential, CSAuthType::PhoneNumber);
}

AuthTask CSFirebaseAuth::SignInWithEmailAndPasswordAsync(const std::string& email,
                                                         const std::string& password) {
  Debug::Log("SignInWithEmailAndPasswordAsync");
  return SignInWithCredentialAsync(Credential::Email(email, password), CSAuthType::Email);
}

AuthTask CSFirebaseAuth::SignInWithFacebookCredentialAsync(const std::string& accessToken) {
  Debug::Log("SignInWithFacebookCredentialAsync: ");
  return SignInWithCredentialAsync(Credential::Facebook(accessToken), CSAuthType::Facebook);
}

AuthTask CSFirebaseAuth::SignInWithVerificationCodeNumberAsync(const std::string& code) {
  Debug::Log("SignInWithVerificationCodeNumberAsync: ");
  // `_id` comes from the answers to GetVerificationIdNumber, which must have arrived first; until
  // then it is empty.
  return SignInWithCredentialAsync(Credential::Phone(_id, code), CSAuthType::PhoneNumber);
}

AuthTask CSFirebaseAuth::CreateUserWithEmailAndPasswordAsync(const std::string& email,
                                                             const std::string& password) {
  Debug::Log("CreateUserWithEmailAndPasswordAsync");
  // Announced before the check for a service, so that the end announced by
  // HandleSignInContinuation has its start in both cases.
  AuthenticationStarted.Invoke(CSAuthType::Email);
  AuthTask done;
  if (!auth) {
    HandleSignInContinuation(done, CSAuthType::Email);
    return done;
  }
  auth->CreateUserWithEmailAndPassword(email, password, [this, done](const AuthTask& task) {
    done.CopyFrom(task);
    HandleSignInContinuation(task, CSAuthType::Email);
  });
  return done;
}

AuthTask CSFirebaseAuth::SendPasswordResetEmailAsync(const std::string& email) {
  Debug::Log("SendPasswordResetEmailAsync");
  AuthenticationStarted.Invoke(CSAuthType::Email);
  AuthTask done;
  // Does not go through HandleSignInContinuation, because sending the e-mail signs nobody in. The
  // one event carries success and failure alike, so listeners have to look at the task.
  auto finish = [done](const AuthTask& task) {
    done.CopyFrom(task);
    AuthenticationEnded.Invoke(CSAuthType::Email);
    PasswordResetSentEvent.Invoke(done);
  };
  if (!auth) {
    // A failed stand-alone task lets the case without a service take the same path as a real
    // answer.
    AuthTask none;
    none.Fail({{"NetworkRequestFailed", "The sign-in service has not started."}});
    finish(none);
    return done;
  }
  auth->SendPasswordResetEmail(email, finish);
  return done;
}

AuthTask CSFirebaseAuth::ResetPasswordAsync(const std::string& email, const std::string& code,
                                            const std::string& newPassword) {
  Debug::Log("ResetPasswordAsync");
  AuthenticationStarted.Invoke(CSAuthType::Email);
  AuthTask done;
  if (!auth) {
    HandleSignInContinuation(done, CSAuthType::Email);
    return done;
  }
  auth->ResetPassword(email, code, newPassword, [this, done](const AuthTask& task) {
    done.CopyFrom(task);
    // A successful reset therefore raises the sign-in success event, and a wrong code the faulted
    // one.
    HandleSignInContinuation(task, CSAuthType::Email);
  });
  return done;
}

void CSFirebaseAuth::HandleSignInContinuation(const AuthTask& task, CSAuthType method) {
  if (!task.isDone()) {
    // Only without a service: there is nothing to sign in with.
    task.Fail({{"NetworkRequestFailed", "The sign-in service has not started."}});
  }
  Debug::Log("HandleSignInContinuation");
  // Goes out before the outcome and whatever the outcome is, so a listener that shows progress can
  // stop before the result is handled.
  AuthenticationEnded.Invoke(method);
  if (task.isFaulted() || task.isCanceled()) {
    Debug::Log("task.IsFaulted || task.IsCanceled");
    SignInTaskCompletedWithFaulted.Invoke(task, method);
  } else if (!task.isCompleted()) {
    Debug::Log("Unkown task: " + task.ToString());
  } else {
    Debug::Log("task.IsCompleted");
    // The next phone request then starts afresh, since resendingToken() returns null for an empty
    // token. After a failure the token is kept, so the code can be sent again.
    _resendingToken = {};
    SignInTaskCompletedWithSuccess.Invoke(task, method);
  }
}

// Raises no AuthenticationStarted itself: that comes with the sign-in, once there is a credential.
void CSFirebaseAuth::GetVerificationIdNumber(const std::string& phoneNumber, uint32_t timeout) {
  Debug::Log("GetVerificationIdNumber, timeout " + std::to_string(timeout));
  if (!auth) {
    FirebaseErrorEvent.Invoke("The sign-in service has not started.", CSAuthType::PhoneNumber);
    return;
  }
  PhoneAnswers answers;
  // Here the service delivers a finished credential, so the sign-in goes ahead without the player
  // typing a code.
  answers.verificationCompleted = [this](const Credential& credential) {
    SignInWithCredentialAsync(credential, CSAuthType::PhoneNumber);
  };
  answers.verificationFailed = [](const std::string& error) {
    FirebaseErrorEvent.Invoke(error, CSAuthType::PhoneNumber);
  };
  // The id and token are stored before the event, so a listener can already use verificationId().
  answers.codeSent = [this](const std::string& id, const ForceResendingToken& token) {
    _id = id;
    _resendingToken = token;
    VerificationCodeSendedEvent.Invoke();
  };
  // The id is kept on a time-out too, so a code typed by hand can still be matched to it.
  answers.codeAutoRetrievalTimeOut = [this](const std::string& id) { _id = id; };
  // Passes null on a first request and the kept token on a repeat.
  auth->VerifyPhoneNumber(phoneNumber, timeout, resendingToken(), std::move(answers));
}

void CSFirebaseAuth::AuthStateChanged(AuthService* sender) {
  if (sender != auth) return;
  const UserRef& current = auth->currentUser();
  // Compares people, not objects: a new user object with the same uid is no change, and `user`
  // keeps the older object. If either side is null, they are the same only when both are.
  const bool same = current && user ? current->uid == user->uid : current == user;
  if (same) return;
  if (current) {
    // Going straight from one player to another raises the signed-in event for the new one and no
    // signed-out event for the old.
    user = current;
    UserSignedInEvent.Invoke(user);
  } else {
    // Comes before `user` is cleared, so listeners learn who has left.
    if (user) UserSignedOutEvent.Invoke(user);
    user = nullptr;
  }
  UserStateChangedEvent.Invoke(user, user != nullptr);
}

void CSFirebaseAuth::LogToken(const std::string& token) {
  // Only that one arrived: no character of it, a log can end up in a shared console.
  (void)token;
  Debug::Log("Token received");
}

void CSFirebaseAuth::IdTokenChanged(AuthService* sender) {
  // Skipped while GetUserToken waits for its answer, since that answer is logged there.
  if (sender != auth || !auth->currentUser() || _fetchingToken) return;
  auth->GetIdToken(false, [](const AuthTask& task) {
    if (task.isCompleted() && !task.token().empty()) LogToken(task.token());
  });
}

void CSFirebaseAuth::GetUserToken() {
  if (!user || !auth) return;
  // Set before the call, so that even an answer given during the call clears it last. It is
  // cleared whether or not a token arrives.
  _fetchingToken = true;
  auth->GetIdToken(false, [this](const AuthTask& task) {
    _fetchingToken = false;
    if (task.isCompleted() && !task.token().empty()) LogToken(task.token());
  });
}

void CSFirebaseAuth::SignOut() {
  if (auth) auth->SignOut();
}

AuthTask CSFirebaseAuth::UpdateUserProfileAsync(const std::string& displayName,
                                                const std::string& photo) {
  AuthTask done;
  if (!auth || !auth->currentUser()) {
    // With nobody signed in there is nothing to update: the task succeeds at once and
    // UserAccountUpdatedEvent is not raised.
    done.Succeed();
    return done;
  }
  auth->UpdateUserProfile(displayName, photo.empty() ? placeholderPhotoUrl : photo,
                          [this, done](const AuthTask& task) {
                            done.CopyFrom(task);
                            // Raised after a failed update as well. `auth` is tested again because
                            // OnDestroy may have cleared it since the request.
                            UserAccountUpdatedEvent.Invoke(auth ? auth->currentUser() : nullptr);
                          });
  return done;
}

}  // namespace slots
