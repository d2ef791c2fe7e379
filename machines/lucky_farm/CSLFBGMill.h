#pragma once
// The mill of the bonus game: a wheel ringed with reward slots turning under
// fixed arrows. A turn draws the slot that stops under the first arrow, turns
// the wheel there in 3 s and reports the rewards under every shown arrow.
//
// The scene sets: arrows (first arrow first, three slots apart), rewards (the
// slots in order around the mill, each with a CSLFBGReward), temp (unused).
#include <cstdint>
#include <vector>

#include "machines/lucky_farm/CSLFRules.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace slots {

class CSLFBGReward;

class CSLFBGMill : public Component {
 public:
  static constexpr float kTurn = 3.0f;
  static constexpr float kFullTurns = 1800.0f;  // five full turns before the stop

  // The rewards of a turn, in the order they are paid.
  Event<const std::vector<CSLFBGReward*>&> RotatetionEnded;

  std::vector<Ref<GameObject>> arrows;
  std::vector<Ref<GameObject>> rewards;
  Ref<GameObject> temp;

  // Index of the last shown arrow: 0 shows the first alone.
  int32_t millCount() const { return _millCount; }
  void millCount(int32_t value);
  int32_t shownArrows() const;

  void Roate();
  bool turning() const { return _rotate.id() != 0; }
  int32_t stopIdx() const { return _stopIdx; }
  // The slots' rewards in order around the mill.
  std::vector<CSLFBGRewardTypes> SlotTypes() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void RotationCompleted();
  float TargetAngle() const;

  std::vector<CSLFBGReward*> _winned;
  int32_t _millCount = 0;
  int32_t _stopIdx = 0;
  TweenHandle _rotate;
};

}  // namespace slots
