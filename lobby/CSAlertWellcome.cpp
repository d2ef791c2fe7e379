#include "lobby/CSAlertWellcome.h"

#include "core/CSGameSettings.h"
#include "platform/GameObject.h"

namespace slots {

void CSAlertWellcome::Appear(std::function<void()> callback) {
  _collected = false;
  CSAlertRewardAnim::Appear(std::move(callback));
}

void CSAlertWellcome::OnCollect() {
  if (_collected) return;  // one payment per opening
  _collected = true;
  AddCoins();
  // The first-launch stage moves on only once the bonus is paid, so a player
  // who leaves before collecting is offered it again.
  if (auto* settings = CSGameSettings::instance)
    if (settings->firstLunch() == 0) settings->firstLunch(1);
  Ref<CSAlertWellcome> self(this);
  Disappear([self] {
    if (self) self->OnLunchRegisterPanel();
  });
}

void CSAlertWellcome::OnLunchRegisterPanel() {
  // The sign-in panels are not in the game yet: no "AuthButton", no offer.
  if (!GameObject::FindWithTag("AuthButton")) return;
}

}  // namespace slots
