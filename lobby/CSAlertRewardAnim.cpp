#include "lobby/CSAlertRewardAnim.h"

#include <utility>

#include <string>

#include "core/CSGameSettings.h"
#include "core/CSUtilities.h"
#include "online/CSAdMobManager.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/Log.h"
#include "platform/ui/RichLabel.h"

namespace slots {
namespace {
constexpr const char* kDoubleEffect = "config_double_effect";
}  // namespace

void CSAlertRewardAnim::Awake() {
  CSAlert::Awake();
  // Hidden from creation, so an alert opened before its first frame that does
  // not offer the double shows none.
  EnableDoubleButton(false);
}

void CSAlertRewardAnim::Start() {
  // Hidden until an opening offers it; an alert opened before its first frame
  // has already decided.
  if (!_active) EnableDoubleButton(false);
}

GameObject* CSAlertRewardAnim::DoubleButton() const {
  return _board ? _board->Find(kDoubleButton) : nullptr;
}

void CSAlertRewardAnim::AppearWithReward(float reward, std::function<void()> callback) {
  Ref<CSAlertRewardAnim> me(this);
  if (!Admit([me, reward, callback] {
        if (me) me->AppearWithReward(reward, callback);
      }))
    return;
  _reward = reward;
  Appear(std::move(callback));
}

void CSAlertRewardAnim::OnDestroy() {
  if (!payOnLeaving || !_active || _paid) return;
  _paid = true;
  doubled = nullptr;
  if (paying) std::exchange(paying, nullptr)();  // the journal lets go of it in the same save
  CSBankCoinPanel::CreditOnLeaving(coinPanel.get(), _reward, gameObject()->name() + " reward");
}

void CSAlertRewardAnim::Appear(std::function<void()> callback) {
  Ref<CSAlertRewardAnim> me(this);
  if (!Admit([me, callback] {
        if (me) me->Appear(callback);
      }))
    return;
  _paid = false;
  if (CSGameSettings::instance)
    CSGameSettings::instance->rewardAlertCount(CSGameSettings::instance->rewardAlertCount() + 1);
  EnableDoubleButton(true);
  if (rewardLabel) rewardLabel->text("");
  CSAlert::Appear(std::move(callback));
}

void CSAlertRewardAnim::ScaleActionCompleted() {
  CSAlert::ScaleActionCompleted();
  AnimateRewardCoins(0, _reward);
}

void CSAlertRewardAnim::AnimateRewardCoins(float from, float to) {
  if (rewardLabel) CSUtilities::LabelAction(rewardLabel.get(), from, to, 1.0f, true, false);
}

void CSAlertRewardAnim::AddCoins() {
  doubled = nullptr;
  if (paying) std::exchange(paying, nullptr)();
  _paid = true;
  if (coinPanel && _reward > 0) coinPanel->AddWithAnimation(_reward, 1);
}

void CSAlertRewardAnim::OnCollect() {
  AddCoins();
  Disappear(nullptr);
}

void CSAlertRewardAnim::OnDouble() {
  if (!CSAdMobManager::instance) return;  // no advertising: nothing to watch
  Ref<CSAlertRewardAnim> self(this);
  CSAdMobManager::instance->ShowAds([self] {
    if (!self) return;
    self->AnimateRewardCoins(self->_reward, self->_reward * 2);
    self->_reward *= 2;
    if (self->doubled) std::exchange(self->doubled, nullptr)();
    self->EnableDoubleButton(false);
  });
}

void CSAlertRewardAnim::EnableDoubleButton(bool value) {
  GameObject* button = DoubleButton();
  if (!value) {
    if (button) button->SetActive(false);
    return;
  }
  const int64_t effect = CSFirebaseRemoteConfig::Read(kDoubleEffect).longValue();
  Debug::Log("config_double_effect " + std::to_string(effect));
  if (effect == 1 && CSGameSettings::instance && CSGameSettings::instance->EnableDouble()) {
    Debug::Log("show double button");
    if (button) button->SetActive(true);
  }
}

}  // namespace slots
