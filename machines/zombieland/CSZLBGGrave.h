#pragma once
// One grave of the bonus board, a toggle: switching it on opens it, a hand rises
// (one of the hand templates, each equally likely) and its reward is reported.
//
// The template sets animations (the hand templates) and carries a Toggle.
#include <vector>

#include "machines/zombieland/CSZLBGRewardTypes.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Prefab.h"

namespace slots {

class CSZLBGZombieHand;
class Toggle;

class CSZLBGGrave : public Component {
 public:
  std::vector<Prefab> animations;
  Event<CSZLBGRewardTypes> ValueChangedEvent;

  bool interactable() const;
  void interactable(bool value);
  bool enable() const;
  void enable(bool value);
  CSZLBGZombieHand* hand() const { return _curr.get(); }

  // A hand rises without a pick.
  void Appear();
  // Closes the grave; its hand sinks.
  void Disappear();
  void OnValueChanged(bool value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RaiseHand();

  Ref<CSZLBGZombieHand> _curr;
  Ref<Toggle> _toggle;
  EventHandle _changed;
};

}  // namespace slots
