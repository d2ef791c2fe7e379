#pragma once
// Opacity and input for a whole subtree: a panel fades its group, and a group
// that blocks raycasts over a full-screen image stops input to what lies beneath.
#include "platform/Component.h"

namespace slots {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha() const { return _alpha; }
  void alpha(float v);
  // Off: every selectable beneath reads as not interactable.
  bool interactable = true;
  // Off: the pointer passes through every graphic beneath.
  bool blocksRaycasts = true;
  // Stop at this group when combining with the groups above.
  bool ignoreParentGroups = false;

  // What the groups on `go` and above it say for it.
  static float EffectiveAlpha(const GameObject* go);
  static bool AllowsInteraction(const GameObject* go);
  static bool AllowsRaycasts(const GameObject* go);

 private:
  float _alpha = 1;
};

}  // namespace slots
