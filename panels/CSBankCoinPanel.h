#pragma once
// The player's coin balance as a screen shows it: the only way the game
// changes the balance. Every change is saved at once and announced.
//
// The scene sets: text (the balance label), particle (the coin effect
// template), coinIcon (where the coins fly to), formatText.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace slots {

class Label;
class ParticleSystem;
struct CSIAPProduct;
struct Product;

class CSBankCoinPanel : public Component {
 public:
  // Called with this panel after every change of the balance.
  Event<CSBankCoinPanel&> bankValueChanged;
  Ref<Label> text;
  Ref<ParticleSystem> particle;
  Ref<GameObject> coinIcon;
  bool formatText = true;  // short form (1.50K); off: two decimals

  float bank() const { return _bank; }
  // Shows, stores, saves, notifies.
  void bank(float value);

  // Negative coins take coins away (the bet of a spin).
  void Add(float coins, bool animate);
  // The coins fly from `t` while the label counts up.
  void Add(float coins, GameObject* t);
  // The balance changes (and is saved) at once; the label follows over `duration`.
  void AddWithAnimation(float value, float duration);
  // Coins won but not yet paid when the player leaves the screen: into `bank`
  // while it is there, else straight into the save. `what` names them in the log.
  static void CreditOnLeaving(CSBankCoinPanel* bank, float coins, const std::string& what);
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
  void Changed();
  void OnPurchased(const Product& product, const CSIAPProduct* pack);

  float _bank = 0;
  TweenHandle _count;
  EventHandle _purchase;
};

}  // namespace slots
