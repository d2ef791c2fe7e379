/*
 * Signs in through Facebook in two stages: CSFacebookManager supplies an access token, then
 * CSFirebaseAuth exchanges it for a sign-in whose answer comes through the events hooked in
 * CSAuth. Paths that can't go on call OnClose, so whoever opened the panel is not left waiting.
 */
#include "ui/CSAuthFacebook.h"

#include "online/CSFacebookManager.h"
#include "online/CSFirebaseAuth.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "ui/CSSettingsAuthButton.h"

namespace slots {
namespace {

const char* TrueFalse(bool value) {
  return value ? "True" : "False";
}

}  // namespace

// Leaves out the base class's Appear, as there is no form to show; opening the panel is the
// attempt itself.
void CSAuthFacebook::Appear() {
  OnRegister();
}

void CSAuthFacebook::Disappear(std::function<void()> callback) {
  if (!callback) return;
  // Ignores the time scale, so the callback also runs while game time is stopped.
  Tween::DelayedCall(gameObject(), 0, std::move(callback)).IgnoreTimeScale();
}

void CSAuthFacebook::OnRegister() {
  Debug::Log("on register facebook");
  CSFacebookManager* facebook = CSFacebookManager::instance;
  Debug::Log(std::string("instance: ") + (facebook ? facebook->ToString() : "null"));
  if (!facebook) {
    OnClose();
    return;
  }
  // A player still logged in to the network skips its login screen, and the token at hand is used.
  if (facebook->IsLoggedIn()) {
    Debug::Log("facebook 0");
    SignInWithToken(facebook->TokenString());
    return;
  }
  Debug::Log("facebook 1");
  Ref<CSAuthFacebook> self(this);
  facebook->Login([self](bool loggedIn) {
    Debug::Log(std::string("facebook state: ") + TrueFalse(loggedIn));
    if (!self) return;
    if (!loggedIn) {
      self->OnClose();  // cancelled or refused: the attempt is over
      return;
    }
    // Looked up again, because the manager may have gone while the login screen was open.
    if (CSFacebookManager::instance)
      self->SignInWithToken(CSFacebookManager::instance->TokenString());
  });
}

void CSAuthFacebook::SignInWithToken(const std::string& token) {
  if (auto* auth = CSFirebaseAuth::instance) {
    auth->SignInWithFacebookCredentialAsync(token);
    return;
  }
  OnClose();
}

void CSAuthFacebook::OnSignInFailed(const std::string& title, const std::string& body) {
  CSAuth::OnSignInFailed(title, body);
  // Closes after the message is shown; the base class would leave the panel open for another try.
  OnClose();
}

void CSAuthFacebook::OnSignOut() {
  CSAuth::OnSignOut();
  Ref<CSAuthFacebook> self(this);
  auto refresh = [self] {
    // The common sign-out refreshed the button while the network still had
    // the player; refresh it again now that it has not.
    if (self && self->authButton) self->authButton->UpdateButton();
  };
  // The refresh waits for the logout to finish; with no manager there is nothing to wait for.
  if (auto* facebook = CSFacebookManager::instance)
    facebook->Logout(refresh);
  else
    refresh();
}

void CSAuthFacebook::EnableHook() {
  CSAuth::EnableHook();
  // Only logs the change; the sign-in itself goes on from the Login callback.
  _stateChanged = CSFacebookManager::AuthStateChangeEvent.Add([](bool loggedIn) {
    Debug::Log(std::string("Facebook State Changed: ") + TrueFalse(loggedIn));
  });
}

void CSAuthFacebook::DisableHook() {
  CSAuth::DisableHook();
  CSFacebookManager::AuthStateChangeEvent.Remove(_stateChanged);
}

}  // namespace slots
