/*
 * Raises one randomly chosen reward label on a frame animation, then plays the frames back and
 * destroys the object. Instantiate() picks the label before it calls appear(true), because
 * appear() animates the label together with the hand. Both directions share _animation, which is
 * killed before each new run and when the object is destroyed.
 */
#include "machines/zombieland/CSZLBGZombieHand.h"

#include "core/CSUtilities.h"
#include "machines/zombieland/CSZLBGReward.h"
#include "machines/zombieland/CSZLRules.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"

namespace slots {

void CSZLBGZombieHand::Awake() {
  _image = gameObject()->GetComponent<Image>();
}

void CSZLBGZombieHand::OnDestroy() {
  _animation.Kill();
}

CSZLBGRewardTypes CSZLBGZombieHand::RewardType() const {
  return _rewardText ? _rewardText->type : CSZLBGRewardTypes::Coins_500;
}

void CSZLBGZombieHand::Instantiate() {
  if (rewards.empty()) {
    Debug::LogError(gameObject()->name() + ": the hand has no reward labels");
  } else {
    const int32_t pick =
        CSZLRules::PickIndex(static_cast<int32_t>(rewards.size()), Random::source());
    GameObject* label = slots::Instantiate(rewards[static_cast<size_t>(pick)], gameObject());
    _rewardText = label ? label->GetComponent<CSZLBGReward>() : nullptr;
  }
  appear(true);
}

void CSZLBGZombieHand::appear(bool value) {
  // The flag starts false, so appear(false) before any rise does nothing, and a repeated call
  // cannot restart the frames.
  if (value == _appear) return;
  _appear = value;
  _animation.Kill();
  if (_rewardText) _rewardText->animate(value);
  Tween frames = CSUtilities::AnimateWithFrames(_image.get(), animationData, 1, !value);
  if (!value) {
    Ref<GameObject> self(gameObject());
    // An id of 0 is taken as no running animation, so the hand goes at once without waiting for a
    // completion callback.
    if (frames.Id() == 0) {
      GameObject::Destroy(gameObject());
      return;
    }
    frames.OnComplete([self] {
      if (self) GameObject::Destroy(self.get());
    });
  }
  _animation = frames;
}

}  // namespace slots
