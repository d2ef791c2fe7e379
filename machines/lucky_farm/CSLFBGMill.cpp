/*
 * Draws a stop slot, turns the wheel to it with a tween and reports the rewards found under the
 * shown arrows. Roate picks the slot first, TargetAngle converts it to an end angle from the
 * objects' current positions, and RotationCompleted collects the rewards and raises the event. The
 * drawn index ties these steps together, and the arrows' active state decides how many count.
 */
#include "machines/lucky_farm/CSLFBGMill.h"

#include <algorithm>
#include <cmath>

#include "core/CSSoundManager.h"
#include "machines/lucky_farm/CSLFBGReward.h"
#include "platform/Random.h"
#include "platform/Tween.h"

namespace slots {
namespace {
void PlaySound(const char* name) {
  if (CSSoundManager::instance) CSSoundManager::instance->Play(name);
}
void StopSound(const char* name) {
  if (CSSoundManager::instance) CSSoundManager::instance->Stop(name);
}
// Direction as an angle from 0 up to 360, counted from the positive x axis; atan2 alone would give
// negative angles for the lower half.
float DirectionDegrees(Vec2 from, Vec2 to) {
  float a = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
  if (a < 0) a += 360;
  return a;
}
}  // namespace

void CSLFBGMill::Start() {
  _winned.clear();
  // The first arrow alone until the bonus game says otherwise.
  for (size_t i = 0; i < arrows.size(); ++i)
    if (arrows[i]) arrows[i]->SetActive(static_cast<int32_t>(i) <= _millCount);
}

void CSLFBGMill::OnDestroy() {
  // A wheel destroyed in mid-turn never reaches RotationCompleted, which otherwise stops this
  // sound.
  if (_rotate.id()) StopSound("bicycle_wheel");
}

void CSLFBGMill::millCount(int32_t value) {
  // Caps the index at the last arrow: with 4 arrows, 9 becomes 3; with none, the cap is 0.
  value = std::min(value, std::max(0, static_cast<int32_t>(arrows.size()) - 1));
  if (value == _millCount) return;
  _millCount = value;
  for (size_t i = 0; i < arrows.size(); ++i)
    if (arrows[i]) arrows[i]->SetActive(static_cast<int32_t>(i) <= _millCount);
}

int32_t CSLFBGMill::shownArrows() const {
  int32_t c = 0;
  for (const auto& a : arrows)
    if (a && a->activeSelf()) ++c;
  return c;
}

std::vector<CSLFBGRewardTypes> CSLFBGMill::SlotTypes() const {
  std::vector<CSLFBGRewardTypes> types;
  for (const auto& r : rewards) {
    const auto* reward = r ? r->GetComponent<CSLFBGReward>() : nullptr;
    // An empty slot still gets an entry, so that an index into this list matches the same index in
    // rewards.
    types.push_back(reward ? reward->type : CSLFBGRewardTypes::Coins_500);
  }
  return types;
}

// The wheel turns five times and on until the drawn slot stands under the first
// arrow, so the rewards paid are the ones the arrows point at.
float CSLFBGMill::TargetAngle() const {
  const float now = transform().localRotation();
  if (rewards.empty() || !rewards[static_cast<size_t>(_stopIdx)]) return now + kFullTurns;
  const Vec2 centre = transform().WorldCenter();
  const float slot =
      DirectionDegrees(centre, rewards[static_cast<size_t>(_stopIdx)]->transform().WorldCenter());
  const float arrow = !arrows.empty() && arrows[0]
                          ? DirectionDegrees(centre, arrows[0]->transform().WorldCenter())
                          : 90.0f;
  // The remaining turn, brought into 0 to 360 so the wheel only goes forward. Arrow at 90 and slot
  // at 200 give -110, hence 250; from a rotation of 30 the target is 30 + 250 + 1800 = 2080.
  float delta = std::fmod(arrow - slot, 360.0f);
  if (delta < 0) delta += 360;
  return now + delta + kFullTurns;
}

void CSLFBGMill::Roate() {
  if (rewards.empty()) return;
  PlaySound("bicycle_wheel");
  // Drawn before the tween is built, because TargetAngle reads _stopIdx.
  _stopIdx = Random::Range(0, static_cast<int>(rewards.size()));
  _rotate.Kill();
  Ref<CSLFBGMill> self(this);
  _rotate = Tween::Value(gameObject(), transform().localRotation(), TargetAngle(), kTurn)
                .Ease(Ease::InOutSine)
                .OnUpdate([self](float v) {
                  if (self) self->transform().localRotation(v);
                })
                .OnComplete(Guarded(this, &CSLFBGMill::RotationCompleted));
}

void CSLFBGMill::RotationCompleted() {
  _rotate.Release();
  StopSound("bicycle_wheel");
  PlaySound("spin_stop");
  // Keep the angle small: the next turn starts from where this one stopped.
  transform().localRotation(std::fmod(transform().localRotation(), 360.0f));
  const std::vector<CSLFBGRewardTypes> types = SlotTypes();
  _winned.clear();
  for (int32_t slot :
       CSLFRules::PaidSlots(types, _stopIdx, shownArrows(), static_cast<int32_t>(arrows.size()))) {
    // A paid slot without an object or a reward component is skipped, so the list can be shorter
    // than the number of paid slots.
    auto* reward = rewards[static_cast<size_t>(slot)]
                       ? rewards[static_cast<size_t>(slot)]->GetComponent<CSLFBGReward>()
                       : nullptr;
    if (reward) _winned.push_back(reward);
  }
  // Listeners get a reference to a member that is cleared right afterwards; one that needs the
  // list later must copy it.
  RotatetionEnded.Invoke(_winned);
  _winned.clear();
}

}  // namespace slots
