#pragma once
// The sign-in panels. Each listens to the sign-in service's events while it is
// enabled and acts only on those of its own method: the waiting screen while
// a request runs, the message box for errors, and on success the saved
// method, the settings button, the reward alert and closing itself.
//
// The scene sets, beside CSAppear's parts: label (the promotion, may be
// unset), authButton, loadingSceen (may be unset), alert; and the fields of
// each method's panel.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CSAuthType.h"
#include "lobby/CSAppear.h"
#include "online/AuthService.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace slots {

class CSAlertRewardAnim;
class CSGameLoadingScreen;
class CSSettingsAuthButton;
class Button;
class InputField;
class Label;
class RichLabel;

const char* AuthTypeName(CSAuthType type);

class CSAuth : public CSAppear {
 public:
  using CSAppear::Appear;
  using CSAppear::Disappear;

  Ref<RichLabel> label;
  Ref<CSSettingsAuthButton> authButton;
  Ref<CSGameLoadingScreen> loadingSceen;
  Ref<CSAlertRewardAnim> alert;

  CSAuthType authType() const { return _authType; }

  virtual void OnRegister() = 0;
  virtual void OnSignInSuccess(const UserRef& user);
  void OnSignInFailed(const std::string& error);
  // The message box with the error's name as its title and what happened below.
  virtual void OnSignInFailed(const std::string& title, const std::string& body);
  virtual void OnSignOut();
  virtual void SignInTaskCompletedWithSuccess(const AuthTask& task, CSAuthType method);
  virtual void FirebaseErrorEvent(const std::string& error, CSAuthType method);
  // Closes this panel and opens `panel`; this panel's close callback is not run
  // but handed to `panel` (when it has none), to run when that one closes.
  void OnOpenOtherAuthPanel(CSAppear* panel);
  void Reward(int32_t reward);

  // The text of one failed operation's errors, one entry per error with a code.
  struct ErrorText {
    std::string title;  // the code in words: "Wrong Password"
    std::string body;   // the service's message
    bool operator==(const ErrorText&) const = default;
  };
  static std::vector<ErrorText> ErrorTexts(const AuthTask& task);

 protected:
  void Awake() override { Create(); }
  void Start() override;
  void OnEnable() override { EnableHook(); }
  void OnDisable() override { DisableHook(); }

  // Sets _authType.
  virtual void Create() = 0;
  virtual void EnableHook();
  virtual void DisableHook();

  CSAuthType _authType = CSAuthType::Email;

 private:
  void SignInTaskCompletedWithFaulted(const AuthTask& task, CSAuthType method);
  EventHandle _success, _faulted, _error, _started, _ended;
};

class CSAuthEmail : public CSAuth {
 public:
  using CSAuth::Appear;

  Ref<InputField> email;
  Ref<InputField> password;
  // The password reset: the link, and the step after the mail (may be unset).
  Ref<Button> forgot;
  Ref<InputField> resetCode;
  Ref<InputField> newPassword;
  Ref<Button> reset;
  Ref<Label> resetSent;
  // Shown only outside the reset step.
  std::vector<Ref<Button>> signInButtons;

  void Appear() override;
  void OnRegister() override;
  void OnSignIn();
  void OnForgotPassword();
  void OnResetPassword();
  bool resetting() const { return _resetting; }
  void OnSignInSuccess(const UserRef& user) override;

 protected:
  void Create() override { _authType = CSAuthType::Email; }
  void EnableHook() override;
  void DisableHook() override;

 private:
  void ShowResetStep(bool on);
  void PasswordResetSent(const AuthTask& task);
  bool _resetting = false;
  bool _resetAsked = false;  // a reset's answer is what ends the next e-mail sign-in
  EventHandle _resetSentHandle;
};

}  // namespace slots
