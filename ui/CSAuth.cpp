/*
 * Runs the steps shared by the sign-in panels, and the e-mail form with its password reset. A
 * panel sends its request to CSFirebaseAuth and returns at once; the answer comes back through the
 * events hooked in EnableHook, where the shared handlers drop those of another _authType. Success
 * ends in OnSignInSuccess, and errors end in the two-argument OnSignInFailed; both are virtual, so
 * a panel can add its own steps. The e-mail panel also remembers in _resetAsked that a reset was
 * sent, because its success arrives as an ordinary sign-in.
 */
#include "ui/CSAuth.h"

#include <utility>

#include "core/CSGameSettings.h"
#include "core/CSUtilities.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSGameLoadingScreen.h"
#include "lobby/CSMessageBox.h"
#include "online/CSFirebaseAuth.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"
#include "ui/CSSettingsAuthButton.h"

namespace slots {

const char* AuthTypeName(CSAuthType type) {
  switch (type) {
    case CSAuthType::Email:
      return "Email";
    case CSAuthType::Facebook:
      return "Facebook";
    case CSAuthType::PhoneNumber:
      return "PhoneNumber";
  }
  // Reached only by a value outside the enumeration, such as the -1 that OnSignOut stores.
  return "Email";
}

void CSAuth::Start() {
  CSAppear::Start();
  if (!label) return;
  const auto* config = CSFirebaseRemoteConfig::instance;
  // Without a remote configuration e-mail counts as the promoted method. Panels of other methods
  // leave their label as the scene set it.
  const CSAuthType promoted = config ? config->GetAuthType() : CSAuthType::Email;
  if (promoted == _authType)
    label->text(CSFirebaseRemoteConfig::Read("config_auth_text").stringValue());
}

void CSAuth::EnableHook() {
  // The handlers hold this reference and test it before use, since an event may come when the
  // panel is gone.
  Ref<CSAuth> self(this);
  _success = CSFirebaseAuth::SignInTaskCompletedWithSuccess.Add(
      [self](const AuthTask& task, CSAuthType method) {
        if (self) self->SignInTaskCompletedWithSuccess(task, method);
      });
  _faulted = CSFirebaseAuth::SignInTaskCompletedWithFaulted.Add(
      [self](const AuthTask& task, CSAuthType method) {
        if (self) self->SignInTaskCompletedWithFaulted(task, method);
      });
  _error = CSFirebaseAuth::FirebaseErrorEvent.Add(self, &CSAuth::FirebaseErrorEvent);
  _started = CSFirebaseAuth::AuthenticationStarted.Add([self](CSAuthType method) {
    if (self && method == self->_authType && self->loadingSceen) self->loadingSceen->Appear();
  });
  _ended = CSFirebaseAuth::AuthenticationEnded.Add([self](CSAuthType method) {
    if (self && method == self->_authType && self->loadingSceen) self->loadingSceen->OnClose();
  });
}

// Must undo each registration of EnableHook: a handler left behind would run twice after the next
// enable, and one sign-in would pay its reward twice.
void CSAuth::DisableHook() {
  CSFirebaseAuth::SignInTaskCompletedWithSuccess.Remove(_success);
  CSFirebaseAuth::SignInTaskCompletedWithFaulted.Remove(_faulted);
  CSFirebaseAuth::FirebaseErrorEvent.Remove(_error);
  CSFirebaseAuth::AuthenticationStarted.Remove(_started);
  CSFirebaseAuth::AuthenticationEnded.Remove(_ended);
}

void CSAuth::SignInTaskCompletedWithSuccess(const AuthTask& task, CSAuthType method) {
  // Logged before the filter, so the log also shows answers meant for other panels.
  Debug::Log(std::string("authtype : ") + AuthTypeName(method) +
             " _auth: " + AuthTypeName(_authType));
  if (method != _authType) return;
  Debug::Log(std::string("SignInTaskCompletedWithSuccess ") + AuthTypeName(method));
  OnSignInSuccess(task.result());
}

// An override has to call this as well, or the method is not saved, the reward not paid and the
// panel left open.
void CSAuth::OnSignInSuccess(const UserRef&) {
  if (auto* settings = CSGameSettings::instance)
    settings->authenticationType(static_cast<int32_t>(_authType));
  if (authButton) authButton->UpdateButton();
  // Paid on every sign-in, also after a sign-out.
  Reward(static_cast<int32_t>(CSFirebaseRemoteConfig::Read("config_auth_reward").longValue()));
  OnClose();
}

void CSAuth::Reward(int32_t reward) {
  if (alert) alert->AppearWithReward(static_cast<float>(reward), nullptr);
}

std::vector<CSAuth::ErrorText> CSAuth::ErrorTexts(const AuthTask& task) {
  std::vector<ErrorText> texts;
  for (const AuthError& e : task.errors())
    if (!e.code.empty()) texts.push_back({CSUtilities::SplitCamelCase(e.code), e.message});
  return texts;
}

void CSAuth::SignInTaskCompletedWithFaulted(const AuthTask& task, CSAuthType method) {
  if (method != _authType) return;
  // Goes through the virtual overload, so a panel that also closes on failure does so here too.
  for (const ErrorText& text : ErrorTexts(task)) OnSignInFailed(text.title, text.body);
}

void CSAuth::OnSignInFailed(const std::string& error) {
  // Errors that come as bare text get a fixed title and join the same virtual path; a panel
  // overrides only the two-argument form.
  OnSignInFailed("Error", error);
}

void CSAuth::OnSignInFailed(const std::string& title, const std::string& body) {
  // Found by tag at each call, so the panel needs no reference to the box; if the scene has none,
  // nothing is shown.
  GameObject* go = GameObject::FindWithTag("MessageBox");
  if (auto* box = go ? go->GetComponent<CSMessageBox>() : nullptr) box->MesssageBox(title, body);
}

void CSAuth::FirebaseErrorEvent(const std::string& error, CSAuthType method) {
  if (method == _authType) OnSignInFailed(error);
}

void CSAuth::OnSignOut() {
  // -1 matches no method, so the setting says that nobody is signed in.
  if (auto* settings = CSGameSettings::instance) settings->authenticationType(-1);
  if (auto* auth = CSFirebaseAuth::instance) auth->SignOut();
  if (authButton) authButton->UpdateButton();
}

void CSAuth::OnOpenOtherAuthPanel(CSAppear* panel) {
  Ref<CSAuth> self(this);
  const Ref<CSAppear> other(panel);
  // The close callback goes with the player to the other panel: whoever opened
  // this one (the first launch's daily card) hears when the other closes.
  if (other && _onCloseCallback && !other->_onCloseCallback)
    other->SetCloseCallback(std::exchange(_onCloseCallback, nullptr));
  // The other panel opens only once this one has finished disappearing and is inactive. Both are
  // held as references because either may be gone by then.
  Disappear([self, other] {
    if (self) self->active(false);
    if (other) other->Appear();
  });
}

void CSAuthEmail::Appear() {
  CSAuth::Appear();
  // Opening the panel drops a reset left half done, so it starts at the plain sign-in form with
  // empty fields.
  _resetAsked = false;
  ShowResetStep(false);
  if (email) email->text("");
  if (password) password->text("");
  if (email) email->ActivateInputField();
}

void CSAuthEmail::EnableHook() {
  CSAuth::EnableHook();
  _resetSentHandle =
      CSFirebaseAuth::PasswordResetSentEvent.Add(this, &CSAuthEmail::PasswordResetSent);
}

void CSAuthEmail::DisableHook() {
  CSFirebaseAuth::PasswordResetSentEvent.Remove(_resetSentHandle);
  CSAuth::DisableHook();
}

// Switches between the two forms. The code and new password are emptied in both directions, so
// nothing typed earlier comes back. The e-mail field is left visible, because OnResetPassword
// reads the address from it again.
void CSAuthEmail::ShowResetStep(bool on) {
  _resetting = on;
  for (auto* field : {resetCode.get(), newPassword.get()})
    if (field) {
      field->text("");
      field->gameObject()->SetActive(on);
    }
  if (reset) reset->gameObject()->SetActive(on);
  if (resetSent) resetSent->gameObject()->SetActive(on);
  if (password) password->gameObject()->SetActive(!on);
  if (forgot) forgot->gameObject()->SetActive(!on);
  for (const auto& b : signInButtons)
    if (b) b->gameObject()->SetActive(!on);
}

void CSAuthEmail::OnForgotPassword() {
  if (!email) return;
  if (email->text().empty()) {
    OnSignInFailed("Forgot Password", "Type your e-mail first: the code goes there.");
    return;
  }
  if (auto* auth = CSFirebaseAuth::instance) auth->SendPasswordResetEmailAsync(email->text());
}

void CSAuthEmail::PasswordResetSent(const AuthTask& task) {
  // A failed request leaves the form in the step it was in.
  if (task.isFaulted()) {
    for (const ErrorText& text : ErrorTexts(task)) OnSignInFailed(text.title, text.body);
    return;
  }
  ShowResetStep(true);
  // Alike for every address: the service does not say whether it has an account.
  if (resetSent) resetSent->text("If the address has an account, a code is on its way.");
  // Comes after ShowResetStep, which has just made this field active.
  if (resetCode) resetCode->ActivateInputField();
}

void CSAuthEmail::OnResetPassword() {
  if (!email || !resetCode || !newPassword) return;
  if (auto* auth = CSFirebaseAuth::instance) {
    // Set before the request, so that even an answer arriving during the call finds it.
    _resetAsked = true;
    auth->ResetPasswordAsync(email->text(), resetCode->text(), newPassword->text());
  }
}

void CSAuthEmail::OnSignInSuccess(const UserRef& user) {
  // Reads and clears the mark in one step, so the notice shows once per reset. OnSignInFailed
  // serves here merely as the way to the message box; the normal success steps follow.
  if (std::exchange(_resetAsked, false))
    OnSignInFailed("Password Changed", "Your new password is set and you are signed in.");
  CSAuth::OnSignInSuccess(user);
}

void CSAuthEmail::OnRegister() {
  if (!email || !password) return;
  // An ordinary attempt withdraws the mark of an earlier reset, otherwise its success would
  // announce a changed password. OnSignIn does the same.
  _resetAsked = false;
  if (auto* auth = CSFirebaseAuth::instance)
    auth->CreateUserWithEmailAndPasswordAsync(email->text(), password->text());
}

void CSAuthEmail::OnSignIn() {
  if (!email || !password) return;
  _resetAsked = false;
  if (auto* auth = CSFirebaseAuth::instance)
    auth->SignInWithEmailAndPasswordAsync(email->text(), password->text());
}

}  // namespace slots
