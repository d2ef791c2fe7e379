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
  // The journal lets go of it in the same save.
  CSCoinChange pay = Payment();
  if (CSLedger* ledger = CSLedger::instance(); ledger && ledger->Apply(pay))
    Debug::Log(gameObject()->name() +
               " reward credited on leaving: " + CSUtilities::WholeNumber(pay.coins));
}

// The key goes with the payment: the next opening pays under a key of its own.
CSCoinChange CSAlertRewardAnim::Payment() {
  CSCoinChange pay{why, std::exchange(key, {}), _reward, std::exchange(paying, nullptr)};
  if (owed)
    if (CSLedger* ledger = CSLedger::instance()) {
      std::function<void()> also = std::move(pay.closes);
      pay.closes = [ledger, w = pay.why, k = pay.key, also] {
        ledger->Forgive(w, k);
        if (also) also();
      };
    }
  return pay;
}

void CSAlertRewardAnim::Appear(std::function<void()> callback) {
  Ref<CSAlertRewardAnim> me(this);
  if (!Admit([me, callback] {
        if (me) me->Appear(callback);
      }))
    return;
  _paid = false;
  // A key of its own for each opening, unless the opener named what it pays.
  if (CSLedger* ledger = CSLedger::instance(); ledger && key.empty())
    key = "alert " + std::to_string(ledger->NextId());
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
  if (!rewardLabel) return;
  if (_amountFont == 0) _amountFont = rewardLabel->fontSize;
  if (!(to > 0) && !NoCoinsText().empty()) {
    // Words run longer than an amount: a smaller size keeps them on the board.
    rewardLabel->fontSize = _amountFont * 5 / 8;
    rewardLabel->text(NoCoinsText());
    return;
  }
  rewardLabel->fontSize = _amountFont;
  CSUtilities::LabelAction(rewardLabel.get(), from, to, 1.0f, true, false);
}

void CSAlertRewardAnim::AddCoins() {
  if (_paid) return;  // one payment per opening
  doubled = nullptr;
  _paid = true;
  const CSCoinChange pay = Payment();
  // Nothing to count up: the ledger still closes what the payment closes.
  if (coinPanel && pay.coins > 0)
    coinPanel->AddWithAnimation(pay, 1);
  else if (CSLedger* ledger = CSLedger::instance())
    ledger->Apply(pay);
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
    if (self->owed)
      if (CSLedger* ledger = CSLedger::instance())
        ledger->Owe({self->why, self->key, self->_reward, nullptr});
    if (self->doubled) std::exchange(self->doubled, nullptr)();
    self->EnableDoubleButton(false);
  });
}

// Hiding is unconditional. Showing needs a remote value of exactly 1, the settings object and its
// EnableDouble.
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
