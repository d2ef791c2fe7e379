/*
 * Combines the canvas groups found on an object and its ancestors: opacities multiply, while a
 * single refusal is enough to block input.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace slots {

void CanvasGroup::alpha(float v) {
  // Checked first because clamp would let NaN through.
  _alpha = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

namespace {

// Visits the enabled groups from `go` up; `visit` returns false to stop.
template <class F>
void ForGroups(const GameObject* go, F visit) {
  for (const GameObject* g = go; g; g = g->parent()) {
    for (const auto& c : g->components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->enabled()) continue;
      // The group is visited before its ignoreParentGroups is tested, so it still counts itself
      // and cuts off only what comes after.
      if (!visit(*group) || group->ignoreParentGroups) return;
    }
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1;
  ForGroups(go, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  bool ok = true;
  // The assignment's result doubles as the answer: the first refusal ends the walk.
  ForGroups(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

}  // namespace slots
