#pragma once
// The settings overlay's sign-in button (tagged "AuthButton"): one of three
// buttons shows, the method signed in with or else the promoted one, either
// signing out or opening that method's panel.
//
// The scene sets: settings, the three buttons (each with a RichLabel caption
// among its children) and the three panels (any may be unset).
#include "core/CSAuthType.h"
#include "lobby/ICSAuthButton.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class Button;
class CSAuth;
class CSSettingsPanel;

class CSSettingsAuthButton : public Component, public ICSAuthButton {
 public:
  static const char* SignedOutCaption(CSAuthType method);
  static const char* SignedInCaption(CSAuthType method);

  Ref<CSSettingsPanel> settings;
  Ref<Button> email, facebook, phone;
  Ref<CSAuth> emailPanel, facebookPanel, phonePanel;

  void UpdateButton();
  CSAppear* LunchRegisterPanel() override;

  // The method the button stands for now.
  static CSAuthType Method();
  // Facebook counts as signed in while the social network has the player;
  // the other methods while the sign-in service does.
  static bool SignedIn(CSAuthType method);

 protected:
  void Start() override { UpdateButton(); }

 private:
  void SetUpButton(Button* button, bool signedIn, CSAuth* panel, CSAuthType method);
};

}  // namespace slots
