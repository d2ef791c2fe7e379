#include "lobby/CSAlertWellcome.h"

#include "core/CSGameSettings.h"
#include "lobby/CSAppear.h"
#include "lobby/CSLobbyDailyReward.h"
#include "lobby/ICSAuthButton.h"
#include "platform/GameObject.h"

namespace slots {

void CSAlertWellcome::Appear(std::function<void()> callback) {
  Ref<CSAlertWellcome> me(this);
  if (!Admit([me, callback] {
        if (me) me->Appear(callback);
      }))
    return;
  _collected = false;
  CSAlertRewardAnim::Appear(std::move(callback));
}

void CSAlertWellcome::OnCollect() {
  if (_collected) return;  // one payment per opening
  _collected = true;
  // The first-launch stage moves on with the bonus, in its save, so a player who
  // leaves before collecting is offered it again and one who collected is not.
  key = "welcome";
  paying = [] {
    if (auto* settings = CSGameSettings::instance)
      if (settings->data.firstLunch == 0) settings->data.firstLunch = 1;
  };
  AddCoins();
  Disappear(Guarded(this, &CSAlertWellcome::OnLunchRegisterPanel));
}

void CSAlertWellcome::OnLunchRegisterPanel() {
  GameObject* go = GameObject::FindWithTag(ICSAuthButton::kTag);
  if (!go || !go->activeInHierarchy()) return;
  auto* button = go->GetComponent<ICSAuthButton>();
  CSAppear* panel = button ? button->LunchRegisterPanel() : nullptr;
  auto* settings = CSGameSettings::instance;
  if (!panel || !settings || settings->firstLunch() > 1) return;  // offered before
  settings->firstLunch(settings->firstLunch() + 1);
  const Ref<CSLobbyDailyReward> daily = dailyReward;
  panel->SetCloseCallback([daily] {
    if (daily) daily->OnCollect();
  });
}

}  // namespace slots
