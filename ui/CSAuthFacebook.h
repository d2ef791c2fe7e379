#pragma once
// The Facebook sign-in: no form of its own. Asked to appear, it logs the player
// in to the social network (whose own login screen shows) and hands the access
// token to the sign-in service.
//
// It closes when the attempt ends: on success as every panel does, and also
// when the login or the sign-in fails, so a close callback given to it (the
// first launch's daily card) runs either way.
#include <functional>
#include <string>

#include "ui/CSAuth.h"

namespace slots {

class CSAuthFacebook : public CSAuth {
 public:
  using CSAuth::Appear;
  using CSAuth::Disappear;

  void Appear() override;
  // Nothing to animate: `callback` runs on the next frame, after whoever opened
  // the panel has had the chance to give it a close callback.
  void Disappear(std::function<void()> callback) override;
  void OnRegister() override;
  void OnSignInFailed(const std::string& title, const std::string& body) override;
  void OnSignOut() override;

 protected:
  void Create() override { _authType = CSAuthType::Facebook; }
  void EnableHook() override;
  void DisableHook() override;

 private:
  void SignInWithToken(const std::string& token);
  EventHandle _stateChanged;
};

}  // namespace slots
