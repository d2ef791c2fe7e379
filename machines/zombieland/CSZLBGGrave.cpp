/*
 * Ties a grave's toggle to the zombie hand that rises from it. A change of the toggle reaches
 * OnValueChanged, which locks the grave, raises a random hand when switched on, and sends the
 * hand's reward to the listeners of ValueChangedEvent. The current hand is kept so that Disappear
 * can sink it.
 */
#include "machines/zombieland/CSZLBGGrave.h"

#include "machines/zombieland/CSZLBGZombieHand.h"
#include "machines/zombieland/CSZLRules.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ui/Toggle.h"

namespace slots {

void CSZLBGGrave::Awake() {
  _toggle = gameObject()->GetComponent<Toggle>();
  if (!_toggle) {
    Debug::LogError(gameObject()->name() + ": a grave needs its toggle");
    return;
  }
  Ref<CSZLBGGrave> self(this);
  // The handle is kept because OnDestroy needs it to unsubscribe.
  _changed = _toggle->onValueChanged.Add(self, &CSZLBGGrave::OnValueChanged);
}

void CSZLBGGrave::OnDestroy() {
  if (_toggle) _toggle->onValueChanged.Remove(_changed);
}

bool CSZLBGGrave::interactable() const {
  return _toggle && _toggle->interactable();
}

void CSZLBGGrave::interactable(bool value) {
  if (_toggle) _toggle->interactable(value);
}

bool CSZLBGGrave::enable() const {
  return _toggle && _toggle->isOn();
}

void CSZLBGGrave::enable(bool value) {
  if (_toggle) _toggle->isOn(value);
}

void CSZLBGGrave::RaiseHand() {
  if (animations.empty()) {
    Debug::LogError(gameObject()->name() + ": the grave has no hand templates");
    return;
  }
  // The same draws, in the same order, as the par sheet's and simulator's picks.
  const int32_t pick =
      CSZLRules::PickIndex(static_cast<int32_t>(animations.size()), Random::source());
  GameObject* made = slots::Instantiate(animations[static_cast<size_t>(pick)], gameObject());
  CSZLBGZombieHand* hand = made ? made->GetComponent<CSZLBGZombieHand>() : nullptr;
  if (!hand) {
    Debug::LogError(gameObject()->name() + ": the hand template makes no hand");
    return;
  }
  hand->Instantiate();
  // Reached only once a hand exists; after a failure above, _curr keeps its former value.
  _curr = hand;
}

// Leaves the toggle alone, so no reward is reported and the grave isn't locked.
void CSZLBGGrave::Appear() {
  RaiseHand();
}

void CSZLBGGrave::OnValueChanged(bool value) {
  interactable(false);
  // Must come before the event, which reads the reward from the new hand.
  if (value) RaiseHand();
  if (_curr) ValueChangedEvent.Invoke(_curr->RewardType());
}

void CSZLBGGrave::Disappear() {
  // An opened grave reports once more here; the board has no picks left by then.
  enable(false);
  // Has to follow enable(false), whose change handler locks the toggle again.
  interactable(true);
  if (_curr) _curr->appear(false);
}

}  // namespace slots
