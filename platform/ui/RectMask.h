#pragma once
// Clips the graphics beneath to this object's rectangle, for drawing and for
// the pointer (a scroll view's viewport), or to `area`'s when set: content that
// scrolls through a viewport it is not a child of.
#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class GameObject;

class RectMask : public Component {
 public:
  Ref<GameObject> area;
};

}  // namespace slots
