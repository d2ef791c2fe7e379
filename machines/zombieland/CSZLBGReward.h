#pragma once
// The reward label a zombie hand holds up: its kind is set on the template, and it
// fades in as the hand rises and out as it sinks.
//
// The template carries a CanvasGroup (added at opacity 0 when missing).
#include "machines/zombieland/CSZLBGRewardTypes.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class CanvasGroup;

class CSZLBGReward : public Component {
 public:
  static constexpr float kFade = 1.0f;

  CSZLBGRewardTypes type = CSZLBGRewardTypes::Coins_500;

  bool animate() const { return _animate; }
  void animate(bool value);

 protected:
  void Awake() override;

 private:
  Ref<CanvasGroup> _group;
  bool _animate = false;
};

}  // namespace slots
