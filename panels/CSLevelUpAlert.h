#pragma once
// The level-up alert: the new level with a burst of stars, and a reward of
// level² × 440 coins.
//
// The scene sets, beside the reward alert's parts: level (the label), and
// under the alert's title an element "LevelUp Text" and an element "Stars"
// whose children are the star pictures (each with an Image), laid out as they
// should end up.
#include <cstdint>
#include <functional>
#include <map>

#include "lobby/CSAlertRewardAnim.h"
#include "platform/Math.h"

namespace slots {

class Label;

// The designed look of one star.
struct StarData {
  Vec3 position;  // anchored position, z 0
  Vec3 rotation;  // degrees about x, y, z
  Color color;
};

class CSLevelUpAlert : public CSAlertRewardAnim {
 public:
  Ref<Label> level;

  using CSAlertRewardAnim::Appear;
  // `owed`, when more than 0, is the reward as it is still owed (doubled by a video
  // before the game stopped), offered again as it stands.
  void Appear(int32_t newLevel, std::function<void()> callback, float owed = 0);
  // The coins a level pays: level squared x 440, in 32-bit floats.
  static float RewardFor(int32_t level);
  void ScaleActionCompleted() override;

  int32_t shownLevel() const { return _level; }
  const std::map<int, StarData>& stars() const { return _starData; }

 protected:
  void Awake() override;

 private:
  GameObject* Star(int i) const;

  int32_t _level = 0;
  Ref<GameObject> _levelUpText;
  Ref<GameObject> _stars;
  std::map<int, StarData> _starData;
};

}  // namespace slots
