/*
 * Shows the coin balance and passes changes on to the ledger. The panel keeps its own copy of the
 * balance, which moves to the new value as soon as the ledger accepts a change, while the label
 * may still be counting towards it. Changes made through the panel are flagged during Apply so
 * that its ledger listener skips them; other changes reach Show through that listener. Listeners
 * are told when the balance changes, not when the count ends.
 */
#include "panels/CSBankCoinPanel.h"

#include <algorithm>
#include <cstdio>

#include "core/CSGameSettings.h"
#include "core/CSSoundManager.h"
#include "core/CSUtilities.h"
#include "panels/CSParticleCopy.h"
#include "platform/Particles.h"
#include "platform/ui/Label.h"

namespace slots {

void CSBankCoinPanel::Awake() {
  CSLedger* ledger = CSLedger::instance();
  _bank = ledger ? ledger->balance() : 0;
  if (text) text->text(Format(_bank));
}

void CSBankCoinPanel::OnEnable() {
  CSLedger* ledger = CSLedger::instance();
  if (!ledger) return;
  _changed = ledger->ChangedEvent.Add(this, [](CSBankCoinPanel& panel, const CSCoinChange&,
                                               float balance) { panel.OnChanged(balance); });
  // What changed while the panel was away.
  if (ledger->balance() != _bank) Show(ledger->balance());
}

// Changes made from here on are missed and caught up by the comparison in OnEnable.
void CSBankCoinPanel::OnDisable() {
  if (CSLedger* ledger = CSLedger::instance()) ledger->ChangedEvent.Remove(_changed);
}

void CSBankCoinPanel::OnDestroy() {
  _count.Kill();
}

// With formatText off, 1500 reads "1500.00".
std::string CSBankCoinPanel::Format(float value) const {
  if (formatText) return CSUtilities::FormatNumber(value);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
  return buf;
}

// A change made elsewhere shows at once, without the count-up or the coin sound.
void CSBankCoinPanel::OnChanged(float balance) {
  // Otherwise the label would jump to the final balance before its count-up, and bankValueChanged
  // would fire twice for one change.
  if (_applying) return;
  Show(balance);
}

void CSBankCoinPanel::Show(float balance) {
  _count.Kill();  // a running count would overwrite the label
  if (text) text->text(Format(balance));
  _bank = balance;
  // Last, so that listeners already read the new value from bank().
  bankValueChanged.Invoke(*this);
}

bool CSBankCoinPanel::Add(const CSCoinChange& change, bool animate) {
  if (animate) return AddWithAnimation(change, 1);
  CSLedger* ledger = CSLedger::instance();
  _applying = true;
  const bool applied = ledger && ledger->Apply(change);
  _applying = false;
  if (applied) Show(ledger->balance());
  return applied;
}

bool CSBankCoinPanel::Add(const CSCoinChange& change, GameObject* t) {
  CSLedger* ledger = CSLedger::instance();
  // Asked before the effect starts, so that no coins fly for a change already paid.
  if (!ledger || ledger->Applied(change.why, change.key)) return false;
  const float d = AddParticle(t);
  return AddWithAnimation(change, d);
}

bool CSBankCoinPanel::AddWithAnimation(const CSCoinChange& change, float duration) {
  CSLedger* ledger = CSLedger::instance();
  // Read before Apply: with 100 shown and 50 added, bank() is 150 at once while the label runs
  // from 100 to 150.
  const float from = _bank;
  _applying = true;
  const bool applied = ledger && ledger->Apply(change);
  _applying = false;
  if (!applied) return false;
  if (CSSoundManager::instance) CSSoundManager::instance->Play("slot_coins");
  _bank = ledger->balance();
  // Kept so that Show and OnDestroy can stop the count.
  _count = LabelAction(text.get(), from, _bank, duration);
  bankValueChanged.Invoke(*this);
  return true;
}

Tween CSBankCoinPanel::LabelAction(Label* label, float from, float to, float time) {
  if (!label) return {};
  Ref<Label> target(label);
  // The tween may outlive the label or the panel, so each step checks both before writing.
  Ref<CSBankCoinPanel> self(this);
  // Real time: a count-up keeps going while a modal panel freezes the game.
  return Tween::Value(label->gameObject(), from, to, time)
      .Ease(Ease::Linear)
      .IgnoreTimeScale()
      .OnUpdate([target, self](float v) {
        if (target && self) target->text(self->Format(v));
      });
}

// Leaves the balance and bankValueChanged alone, as the ledger has already taken the coins in. The
// count lasts at least one second, even when AddParticle returns 0 for want of an effect or a
// starting object.
void CSBankCoinPanel::CountUpFrom(float from, GameObject* t) {
  const float d = std::max(1.0f, AddParticle(t));
  if (CSSoundManager::instance) CSSoundManager::instance->Play("slot_coins");
  _count = LabelAction(text.get(), from, _bank, d);
}

float CSBankCoinPanel::AddParticle(GameObject* t) {
  if (!particle || !t) return 0;
  GameObject* copy = CopyParticle(particle.get(), t->transform().position());
  const float d = ParticleDuration(particle.get());
  // The coins land shortly before the effect ends: with a 2 second effect they travel for 1.8.
  if (copy && coinIcon) Tween::Move(copy, coinIcon->transform().position(), 0.9f * d);
  return d;
}

}  // namespace slots
