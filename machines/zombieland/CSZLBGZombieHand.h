#pragma once
// The hand that rises out of an opened grave over its frames, holding a reward
// label; it sinks back over the same frames and is gone.
//
// The template sets animationData (the rising frames) and rewards (the label
// templates it can hold, each equally likely); it carries an Image.
#include <vector>

#include "core/CSAnimationData.h"
#include "machines/zombieland/CSZLBGRewardTypes.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Prefab.h"
#include "platform/Tween.h"

namespace slots {

class CSZLBGReward;
class Image;

class CSZLBGZombieHand : public Component {
 public:
  CSAnimationData animationData;
  std::vector<Prefab> rewards;

  CSZLBGReward* reward() const { return _rewardText.get(); }
  CSZLBGRewardTypes RewardType() const;

  // Takes one of the label templates and rises with it.
  void Instantiate();
  bool appear() const { return _appear; }
  // True rises over the frames; false sinks back and destroys the hand.
  void appear(bool value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<Image> _image;
  TweenHandle _animation;
  Ref<CSZLBGReward> _rewardText;
  bool _appear = false;
};

}  // namespace slots
