#pragma once
// The player's coin balance as a screen shows it: a view of the ledger
// (core/CSLedger.h). Changes made through it are applied by the ledger and shown
// with their count-up; changes made elsewhere (a purchase) show at once.
//
// The scene sets: text (the balance label), particle (the coin effect
// template), coinIcon (where the coins fly to), formatText.
#include <string>

#include "core/CSLedger.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace slots {

class Label;
class ParticleSystem;

class CSBankCoinPanel : public Component {
 public:
  // Called with this panel after every change of the balance.
  Event<CSBankCoinPanel&> bankValueChanged;
  Ref<Label> text;
  Ref<ParticleSystem> particle;
  Ref<GameObject> coinIcon;
  bool formatText = true;  // short form (1.50K); off: two decimals

  // The balance as the ledger holds it.
  float bank() const { return _bank; }

  // Each applies `change` through the ledger (false when it refused it: paid
  // already, or no balance left) and shows it. Negative coins take coins away.
  bool Add(const CSCoinChange& change, bool animate);
  // The coins fly from `t` while the label counts up.
  bool Add(const CSCoinChange& change, GameObject* t);
  // The balance changes (and is saved) at once; the label follows over `duration`.
  bool AddWithAnimation(const CSCoinChange& change, float duration);
  // Coins the ledger took in elsewhere (a purchase): they fly from `t` while the
  // label counts up from `from` to the balance.
  void CountUpFrom(float from, GameObject* t);
  // Starts the coin effect at `t`; its duration in seconds.
  float AddParticle(GameObject* t);
  Tween LabelAction(Label* label, float from, float to, float time);
  std::string Format(float value) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Show(float balance);
  void OnChanged(float balance);

  float _bank = 0;
  TweenHandle _count;
  bool _applying = false;  // a change of this panel's own: it shows it itself
  EventHandle _changed;
};

}  // namespace slots
