/*
 * Decides which of three sign-in buttons is visible and what a click on it does. UpdateButton asks
 * Method for the method to show, hides the other buttons and hands the visible one to SetUpButton
 * for its click handler and caption. LunchRegisterPanel goes by the promoted method alone and
 * opens its panel directly. Nothing here listens for a sign-in or sign-out, so UpdateButton must
 * run again before the button reflects one.
 */
#include "ui/CSSettingsAuthButton.h"

#include "core/CSGameSettings.h"
#include "online/CSFacebookManager.h"
#include "online/CSFirebaseAuth.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "ui/CSAuth.h"
#include "ui/CSSettingsPanel.h"

namespace slots {
namespace {

// Falls back to e-mail while there is no remote configuration.
CSAuthType Promoted() {
  const auto* config = CSFirebaseRemoteConfig::instance;
  return config ? config->GetAuthType() : CSAuthType::Email;
}

}  // namespace

const char* CSSettingsAuthButton::SignedOutCaption(CSAuthType method) {
  switch (method) {
    case CSAuthType::Facebook:
      return "<sprite name=icon_set_3> Connect To Facebook";
    case CSAuthType::PhoneNumber:
      return "<sprite name=\"icon_set_1\" color=#601D00> Register With Phone";
    case CSAuthType::Email:
      break;
  }
  // E-mail breaks out of the switch to here, so a value outside the enum gets a caption too.
  return "<sprite name=icon_set_4> Register With Email";
}

const char* CSSettingsAuthButton::SignedInCaption(CSAuthType method) {
  switch (method) {
    case CSAuthType::Facebook:
      return "<sprite name=icon_set_3> Logout From Facebook";
    case CSAuthType::PhoneNumber:
      return "<sprite name=\"icon_set_1\" color=#601D00> Logout";
    case CSAuthType::Email:
      break;
  }
  return "<sprite name=icon_set_4> Logout";
}

bool CSSettingsAuthButton::SignedIn(CSAuthType method) {
  if (method != CSAuthType::Facebook) return CSFirebaseAuth::SignedIn();
  const auto* facebook = CSFacebookManager::instance;
  return facebook && facebook->IsLoggedIn();
}

CSAuthType CSSettingsAuthButton::Method() {
  const auto* settings = CSGameSettings::instance;
  const int32_t saved = settings ? settings->authenticationType() : -1;
  // Without settings the -1 fails this test and the promoted method is used. PhoneNumber is the
  // upper bound, so a method numbered above it would count as not saved.
  if (saved >= 0 && saved <= static_cast<int32_t>(CSAuthType::PhoneNumber))
    return static_cast<CSAuthType>(saved);
  return Promoted();
}

void CSSettingsAuthButton::UpdateButton() {
  const CSAuthType method = Method();
  const struct {
    Button* button;
    CSAuth* panel;
    CSAuthType type;
  } all[] = {{email.get(), emailPanel.get(), CSAuthType::Email},
             {facebook.get(), facebookPanel.get(), CSAuthType::Facebook},
             {phone.get(), phonePanel.get(), CSAuthType::PhoneNumber}};
  for (const auto& b : all) {
    if (!b.button) continue;
    b.button->gameObject()->SetActive(b.type == method);
    if (b.type == method) SetUpButton(b.button, SignedIn(b.type), b.panel, b.type);
  }
}

void CSSettingsAuthButton::SetUpButton(Button* button, bool signedIn, CSAuth* panel,
                                       CSAuthType method) {
  // UpdateButton can run many times; without clearing, a button once set to open its panel would
  // still do so after its click became a sign-out.
  button->onClick.Clear();
  const Ref<CSAuth> target(panel);
  if (signedIn) {
    button->onClick.Add(target, &CSAuth::OnSignOut);
  } else {
    const Ref<CSSettingsPanel> overlay = settings;
    // The overlay closes first, which takes it out of the ModalQueue before the panel appears.
    button->onClick.Add(target, [overlay](CSAuth& t) {
      if (overlay) overlay->OnClose();
      t.Appear();
    });
  }
  if (auto* caption = button->gameObject()->GetComponentInChildren<RichLabel>(true))
    caption->text(signedIn ? SignedInCaption(method) : SignedOutCaption(method));
}

CSAppear* CSSettingsAuthButton::LunchRegisterPanel() {
  CSAuth* panel = nullptr;
  switch (Promoted()) {
    case CSAuthType::PhoneNumber:
      panel = phonePanel.get();
      break;
    case CSAuthType::Facebook:
      panel = facebookPanel.get();
      break;
    case CSAuthType::Email:
      panel = emailPanel.get();
      break;
  }
  if (panel) panel->Appear();
  // Null when the promoted method's panel is unset.
  return panel;
}

}  // namespace slots
