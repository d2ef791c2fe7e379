#pragma once
// The experience bar of a machine's top bar: level, progress to the next
// level, the gain animated over 1 s, and the level-up alert at its end. The
// saved experience and level change at once; only the bar lags behind.
//
// The scene sets: progress (the bar's frame; its size is the full size), bar
// (the fill, left-anchored: its right edge moves), particle (the experience
// spark template), icon, power, increasePercent, levelText, percentText, alert.
#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace slots {

class CSLevelUpAlert;
class Label;
class ParticleSystem;

class CSExperiencePanel : public Component {
 public:
  Ref<GameObject> progress;
  Ref<GameObject> bar;
  Ref<ParticleSystem> particle;
  Ref<GameObject> icon;
  float power = 100;
  float increasePercent = 0.5f;
  Ref<Label> levelText;
  Ref<Label> percentText;
  Ref<CSLevelUpAlert> alert;

  // `t` is where the spark flies from; null for none.
  void AddValue(float value, GameObject* t);

  float max() const { return _max; }
  float xp() const { return _xp; }
  void xp(float value);  // saved
  int32_t level() const { return _level; }
  void level(int32_t value);  // saved when it changes
  // A level reward is owed from the level-up until it is collected, in the journal
  // (the machine screen's bar); an owed reward is offered again when the bar starts.
  bool journaled = false;

  // Points needed to go from level l to l + 1.
  float MaxForLevel(int32_t l) const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OweReward(int32_t level);
  void AnimateBar(int32_t fromLevel, float fromMax, float fromXp, float gain);
  void DrawBar(float fraction);
  void ShowLevel(int32_t l);
  void FlyParticle(GameObject* t);

  Vec2 _size;          // the full bar
  float _barLeft = 0;  // the fill's left edge, in its parent
  float _max = 0;
  float _xp = 0;
  int32_t _level = 1;
};

}  // namespace slots
