#pragma once
// The game's sign-in service: creates accounts and signs players in by e-mail
// and password, by the social network's access token, or by phone number with
// a code sent by text message, and tracks who is signed in. It announces each
// step through the static events; the sign-in panels decide what the player
// sees. Every continuation runs on the main thread.
#include <cstdint>
#include <string>

#include "core/CSAuthType.h"
#include "online/AuthService.h"
#include "platform/Event.h"
#include "platform/Singleton.h"

namespace slots {

class CSFirebaseAuth : public Singleton<CSFirebaseAuth> {
 public:
  AuthService* auth = nullptr;  // set by Loaded
  UserRef user;                 // as last seen by the state tracking

  inline static Event<CSAuthType> AuthenticationStarted;
  inline static Event<CSAuthType> AuthenticationEnded;
  inline static Event<const AuthTask&, CSAuthType> SignInTaskCompletedWithSuccess;
  inline static Event<const AuthTask&, CSAuthType> SignInTaskCompletedWithFaulted;
  inline static Event<const std::string&, CSAuthType> FirebaseErrorEvent;
  inline static Event<> VerificationCodeSendedEvent;
  // The answer to a password reset request, faulted or not.
  inline static Event<const AuthTask&> PasswordResetSentEvent;
  inline static Event<> FirebaseLoaded;
  inline static Event<const UserRef&> UserSignedInEvent;
  inline static Event<const UserRef&> UserSignedOutEvent;
  inline static Event<const UserRef&, bool> UserStateChangedEvent;
  inline static Event<const UserRef&> UserAccountUpdatedEvent;

  // Where a profile without a photo points (a web address without a path).
  std::string placeholderPhotoUrl = "https://slotsgame.invalid";

  bool IsLoggedIn() const { return auth && auth->currentUser(); }
  // For code that may run before start-up: false while there is no service.
  static bool SignedIn() { return instance && instance->IsLoggedIn(); }

  void Loaded();
  AuthTask CreateUserWithEmailAndPasswordAsync(const std::string& email,
                                               const std::string& password);
  AuthTask SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password);
  AuthTask SignInWithFacebookCredentialAsync(const std::string& accessToken);
  void GetVerificationIdNumber(const std::string& phoneNumber, uint32_t timeout);
  AuthTask SignInWithVerificationCodeNumberAsync(const std::string& code);
  AuthTask SignInWithCredentialAsync(const Credential& credential, CSAuthType method);
  AuthTask SignInWithPhoneNumberCredentialAsync(const Credential& credential);
  void SignOut();
  AuthTask SendPasswordResetEmailAsync(const std::string& email);
  // Ends as an e-mail sign-in: the service answers a reset with a session.
  AuthTask ResetPasswordAsync(const std::string& email, const std::string& code,
                              const std::string& newPassword);
  AuthTask UpdateUserProfileAsync(const std::string& displayName, const std::string& photo);
  void GetUserToken();

  // What the phone sign-in keeps between its steps.
  const ForceResendingToken* resendingToken() const {
    return _resendingToken.value.empty() ? nullptr : &_resendingToken;
  }
  const std::string& verificationId() const { return _id; }
  bool fetchingToken() const { return _fetchingToken; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void HandleSignInContinuation(const AuthTask& task, CSAuthType method);
  void AuthStateChanged(AuthService* sender);
  void IdTokenChanged(AuthService* sender);
  static void LogToken(const std::string& token);

  bool _fetchingToken = false;
  ForceResendingToken _resendingToken;
  std::string _id;
  EventHandle _stateHandle, _tokenHandle;
};

}  // namespace slots
