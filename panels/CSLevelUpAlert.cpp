/*
 * Shows a level-up with its reward and a burst of stars, on top of the shared reward alert. Awake
 * finds the star container under the title; Appear records each star's designed look, gathers the
 * stars invisibly at one point and sets the reward; ScaleActionCompleted then sends them out to
 * the recorded places. The recorded looks are what links the two steps, so a burst needs an
 * earlier Appear.
 */
#include "panels/CSLevelUpAlert.h"

#include <string>

#include "core/CSSoundManager.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace slots {
namespace {

// The first object named `name` below `root`, depth first.
GameObject* FindBelow(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  for (size_t i = 0; i < root->childCount(); ++i) {
    GameObject* c = root->child(i);
    if (c->name() == name) return c;
    if (GameObject* found = FindBelow(c, name)) return found;
  }
  return nullptr;
}

}  // namespace

void CSLevelUpAlert::Awake() {
  _stars = FindBelow(title.get(), "Stars");
  _levelUpText = FindBelow(title.get(), "LevelUp Text");
  CSAlertRewardAnim::Awake();
}

GameObject* CSLevelUpAlert::Star(int i) const {
  return _stars && i < static_cast<int>(_stars->childCount()) ? _stars->child(i) : nullptr;
}

float CSLevelUpAlert::RewardFor(int32_t level) {
  const float l = static_cast<float>(level);
  // Level 5 pays 5 x 5 x 0.44 x 1000 = 11,000 coins.
  return l * l * 0.44f * 1000.0f;
}

void CSLevelUpAlert::Appear(int32_t newLevel, std::function<void()> callback, float owed) {
  Ref<CSLevelUpAlert> me(this);
  // Nothing of the alert is changed before admission; the callback repeats the whole call, the
  // owed amount included.
  if (!Admit(
          [me, newLevel, callback, owed] {
            if (me) me->Appear(newLevel, callback, owed);
          },
          true))
    return;
  _level = newLevel;
  if (level) level->text(std::to_string(newLevel));
  const int count = _stars ? static_cast<int>(_stars->childCount()) : 0;
  if (count > 0) {
    // The designed look is read once, before any star has moved: an opening
    // during the last one's burst would otherwise read a star in flight.
    if (_starData.size() != static_cast<size_t>(count)) {
      _starData.clear();
      for (int i = 0; i < count; ++i) {
        GameObject* s = Star(i);
        const Image* img = s->GetComponent<Image>();
        _starData[i] = StarData{s->transform().localPosition(),
                                {0, 0, s->transform().localRotation()},
                                img ? img->color() : Color::White()};
      }
    }
    // Every star starts from the first star's place and rotation, fully transparent, so that the
    // burst spreads from a single point.
    const StarData& first = _starData[0];
    for (int i = 0; i < count; ++i) {
      GameObject* s = Star(i);
      s->transform().localPosition(first.position);
      s->transform().localRotation(first.rotation.z);
      if (Image* img = s->GetComponent<Image>()) {
        Color c = img->color();
        c.a = 0;
        img->color(c);
      }
    }
  }
  _reward = owed > 0 ? owed : RewardFor(newLevel);
  // A reward above the level's plain one has been doubled already and can't be doubled again: at
  // level 5, an owed 22,000 switches doubling off, an owed 11,000 leaves it on.
  canDouble = !(_reward > RewardFor(newLevel));
  CSAlertRewardAnim::Appear(std::move(callback));
  if (CSSoundManager::instance) CSSoundManager::instance->Play("levelup");
}

void CSLevelUpAlert::ScaleActionCompleted() {
  CSAlertRewardAnim::ScaleActionCompleted();
  // Empty when there are no stars or Appear has not recorded them yet.
  if (_starData.empty()) return;
  const StarData first = _starData.begin()->second;
  for (const auto& [i, data] : _starData) {
    GameObject* s = Star(i);
    if (!s) continue;
    Image* img = s->GetComponent<Image>();
    s->transform().localPosition(first.position);
    s->transform().localRotation(first.rotation.z);
    if (img) {
      Color c = img->color();
      c.a = 0;
      img->color(c);
    }
    Tween::MoveLocal(s, data.position, 1.0f).Ease(Ease::OutBack);
    Tween::Rotate(s, data.rotation.z, 1.0f).Ease(Ease::OutBack);
    if (img) {
      // The colour tween reads and writes through a Ref, so an image destroyed during the burst is
      // skipped.
      Ref<Image> image(img);
      Tween::ColorTo(
          s, [image] { return image ? image->color() : Color::Clear(); },
          [image](Color c) {
            if (image) image->color(c);
          },
          data.color, 0.2f);
    }
  }
}

}  // namespace slots
