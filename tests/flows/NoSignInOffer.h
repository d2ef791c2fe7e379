#pragma once
// The lobby as it was before the settings carried a sign-in button: the welcome
// alert then offers no sign-in, so the day's card waits for its own button.
#include "lobby/ICSAuthButton.h"
#include "platform/GameObject.h"

namespace slots {

inline void WithoutSignInOffer() {
  if (GameObject* go = GameObject::FindWithTag(ICSAuthButton::kTag)) go->tag("");
}

}  // namespace slots
