#include "panels/CSExperiencePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/CSGameSettings.h"
#include "panels/CSLevelUpAlert.h"
#include "panels/CSParticleCopy.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Tween.h"
#include "platform/ui/Label.h"

namespace slots {

void CSExperiencePanel::Awake() {
  if (CSGameSettings::instance) {
    _level = CSGameSettings::instance->level();
    _xp = CSGameSettings::instance->xp();
  }
  if (progress) _size = progress->transform().size();
  if (bar) {
    const Transform& t = bar->transform();
    // The pivot's share of the width lies left of the position: at x 0 with pivot 0.5 and width
    // 200 the left edge is -100. It is read here, before DrawBar first resizes the fill.
    _barLeft = t.localPosition().x - t.pivot().x * t.size().x;
  }
  _max = MaxForLevel(_level);
  ShowLevel(_level);
  DrawBar(_max > 0 ? _xp / _max : 0);
}

float CSExperiencePanel::MaxForLevel(int32_t l) const {
  // The base grows linearly and the threshold with its square. With power 100 and increasePercent
  // 0.5, level 1 needs 100² = 10000 points, level 2 needs 150² = 22500 and level 3 needs 200² =
  // 40000.
  const float base = power + power * increasePercent * static_cast<float>(l - 1);
  return base * base;
}

void CSExperiencePanel::xp(float value) {
  _xp = value;
  if (CSGameSettings::instance) CSGameSettings::instance->xp(value);
}

void CSExperiencePanel::level(int32_t value) {
  if (_level == value) return;
  if (value > _level) OweReward(value);  // before the save of the level
  _level = value;
  if (CSGameSettings::instance) CSGameSettings::instance->level(value);
}

// The alert shows the last level's reward only: that is what is owed.
void CSExperiencePanel::OweReward(int32_t level) {
  if (!journaled || !CSGameSettings::instance) return;
  CSGameSettings::instance->journal.LevelRewardOwed(level, CSLevelUpAlert::RewardFor(level));
  CSGameSettings::instance->JournalChanged();
  if (alert) {
    // Paid once per level, in the save that lets go of what the journal owes.
    alert->key = CSLedger::LevelKey(level);
    alert->paying = [] {
      if (CSGameSettings::instance)
        CSGameSettings::instance->journal.Paid(CSJournal::Due::LevelReward);
    };
    alert->doubled = [] {
      if (!CSGameSettings::instance) return;
      CSGameSettings::instance->journal.AlertDoubled(CSJournal::Due::LevelReward);
      CSGameSettings::instance->JournalChanged();
    };
  }
}

void CSExperiencePanel::Start() {
  if (!journaled || !CSGameSettings::instance || !alert) return;
  const auto& owed = CSGameSettings::instance->journal.levelReward();
  if (!owed) return;
  if (CSGameSettings::instance->ledger.Applied(CSCoinReason::Reward,
                                               CSLedger::LevelKey(owed->level))) {
    // Paid in the save this journal went with.
    CSGameSettings::instance->journal.Paid(CSJournal::Due::LevelReward);
    CSGameSettings::instance->JournalChanged();
    return;
  }
  Debug::Log("level " + std::to_string(owed->level) + "'s reward is still owed: offered again");
  OweReward(owed->level);
  // As it stands: doubled by the video before the game stopped, it stays doubled.
  alert->Appear(owed->level, nullptr, owed->coins);
}

void CSExperiencePanel::AddValue(float value, GameObject* t) {
  if (!(value > 0)) return;
  // Must come before the points change, since it needs the level, threshold and points from before
  // the gain.
  AnimateBar(_level, _max, _xp, value);
  xp(_xp + value);
  // A large gain may pass several levels. At level 1 with 9000 points, a gain of 2000 makes 11000:
  // the level becomes 2, 1000 points remain and the next threshold is 22500.
  while (_max <= _xp) {
    // Broken design data (a threshold of 0) or a damaged save (points so large
    // that a threshold no longer changes them) would never leave this loop.
    if (!(_max > 0) || !(_xp - _max < _xp)) {
      Debug::LogError("experience: threshold " + std::to_string(_max) + " cannot be passed with " +
                      std::to_string(_xp) + " points");
      break;
    }
    level(_level + 1);
    xp(_xp - _max);
    _max = MaxForLevel(_level);
  }
  if (t) FlyParticle(t);
}

void CSExperiencePanel::AnimateBar(int32_t fromLevel, float fromMax, float fromXp, float gain) {
  // A gain during the last one's animation restarts it from the true values;
  // the cancelled one opens no alert.
  Tween::KillAll(gameObject());
  struct Shown {
    int32_t level;
    float max;
    float xp;
    float previous;
  };
  // Shared by the update calls, because it has to outlive this function.
  auto shown = std::make_shared<Shown>(Shown{fromLevel, fromMax, fromXp, fromXp});
  Ref<CSExperiencePanel> self(this);
  Tween::Value(gameObject(), fromXp, fromXp + gain, 1.0f)
      .Ease(Ease::Linear)
      .OnUpdate([self, shown](float v) {
        if (!self) return;
        // The tween's value runs on past thresholds, so only its increase since the last update is
        // added. The shown points can then drop back at a level-up while the tween goes on.
        shown->xp += v - shown->previous;
        shown->previous = v;
        if (shown->xp >= shown->max && shown->max > 0) {
          shown->level += 1;
          self->ShowLevel(shown->level);
          shown->xp -= shown->max;
          shown->max = self->MaxForLevel(shown->level);
        }
        self->DrawBar(shown->max > 0 ? shown->xp / shown->max : 0);
      })
      .OnComplete([self, fromLevel] {
        if (!self) return;
        // The real level was settled when the gain was added, so passing several levels opens one
        // alert, for the last of them.
        if (self->_level > fromLevel && self->alert) self->alert->Appear(self->_level, nullptr);
      });
}

void CSExperiencePanel::DrawBar(float fraction) {
  // NaN and infinity draw as an empty bar, since clamp cannot bring NaN into range.
  const float p = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f);
  if (bar) {
    Transform& t = bar->transform();
    const float width = p * _size.x;
    // The right edge sits p * full - full from the frame's right end.
    t.size({width, t.size().y});
    const Vec3 pos = t.localPosition();
    // The position follows from the fixed left edge: with that edge at -100, pivot 0.5 and width
    // 50, x becomes -75 and the fill spans -100 to -50.
    t.localPosition({_barLeft + t.pivot().x * width, pos.y, pos.z});
  }
  if (percentText) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(p * 100));
    percentText->text(buf);
  }
}

void CSExperiencePanel::ShowLevel(int32_t l) {
  if (levelText) levelText->text(std::to_string(l));
}

void CSExperiencePanel::FlyParticle(GameObject* t) {
  if (!particle) return;
  GameObject* copy = CopyParticle(particle.get(), t->transform().position());
  if (copy && icon)
    Tween::Move(copy, icon->transform().position(), 0.9f * ParticleDuration(particle.get()))
        .Ease(Ease::Linear);
}

}  // namespace slots
