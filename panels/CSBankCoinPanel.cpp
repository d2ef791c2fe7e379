#include "panels/CSBankCoinPanel.h"

#include <cstdio>

#include "core/CSGameSettings.h"
#include "core/CSSoundManager.h"
#include "core/CSUtilities.h"
#include "panels/CSGeneralNumber.h"
#include "panels/CSParticleCopy.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/ui/Label.h"
#include "store/CSIAPManager.h"

namespace slots {

void CSBankCoinPanel::Awake() {
  _bank = CSGameSettings::instance ? CSGameSettings::instance->coins() : 0;
  if (text) text->text(Format(_bank));
}

void CSBankCoinPanel::OnEnable() {
  _purchase = CSIAPManager::handleSuccessPurchase.Add(
      [this](const Product& product, const CSIAPProduct* pack) { OnPurchased(product, pack); });
}

void CSBankCoinPanel::OnDisable() {
  CSIAPManager::handleSuccessPurchase.Remove(_purchase);
}

void CSBankCoinPanel::OnDestroy() {
  _count.Kill();
}

void CSBankCoinPanel::OnPurchased(const Product&, const CSIAPProduct* pack) {
  if (pack) bank(_bank + pack->coins);
}

std::string CSBankCoinPanel::Format(float value) const {
  if (formatText) return CSUtilities::FormatNumber(value);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
  return buf;
}

void CSBankCoinPanel::bank(float value) {
  _count.Kill();  // a running count would overwrite the label
  if (text) text->text(Format(value));
  _bank = value;
  Changed();
}

void CSBankCoinPanel::Changed() {
  if (CSGameSettings::instance) CSGameSettings::instance->coins(_bank);  // saves
  bankValueChanged.Invoke(*this);
}

void CSBankCoinPanel::Add(float coins, bool animate) {
  if (animate)
    AddWithAnimation(coins, 1);
  else
    bank(_bank + coins);
}

void CSBankCoinPanel::Add(float coins, GameObject* t) {
  const float d = AddParticle(t);
  AddWithAnimation(coins, d);
}

void CSBankCoinPanel::CreditOnLeaving(CSBankCoinPanel* bank, float coins, const std::string& what) {
  if (!(coins > 0)) return;
  if (bank) {
    bank->Add(coins, false);
  } else if (CSGameSettings::instance) {
    // The bank went first (the screen is being torn down): pay into the save.
    CSGameSettings::instance->coins(CSGameSettings::instance->coins() + coins);
  } else {
    Debug::LogError(what + " of " + GeneralNumber(coins) + " had nowhere to go");
    return;
  }
  Debug::Log(what + " credited on leaving: " + GeneralNumber(coins));
}

void CSBankCoinPanel::AddWithAnimation(float value, float duration) {
  if (CSSoundManager::instance) CSSoundManager::instance->Play("slot_coins");
  _count.Kill();
  _count = LabelAction(text.get(), _bank, _bank + value, duration);
  _bank += value;
  Changed();
}

Tween CSBankCoinPanel::LabelAction(Label* label, float from, float to, float time) {
  if (!label) return {};
  Ref<Label> target(label);
  Ref<CSBankCoinPanel> self(this);
  // Real time: a count-up keeps going while a modal panel freezes the game.
  return Tween::Value(label->gameObject(), from, to, time)
      .Ease(Ease::Linear)
      .IgnoreTimeScale()
      .OnUpdate([target, self](float v) {
        if (target && self) target->text(self->Format(v));
      });
}

float CSBankCoinPanel::AddParticle(GameObject* t) {
  if (!particle || !t) return 0;
  GameObject* copy = CopyParticle(particle.get(), t->transform().position());
  const float d = ParticleDuration(particle.get());
  if (copy && coinIcon) Tween::Move(copy, coinIcon->transform().position(), 0.9f * d);
  return d;
}

}  // namespace slots
