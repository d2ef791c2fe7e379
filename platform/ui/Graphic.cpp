#include "platform/ui/Graphic.h"

#include "platform/Math.h"
#include "platform/Transform.h"

namespace slots {

bool Graphic::Raycast(Vec2 worldPoint) const {
  // Scaled to nothing (a board before its pop-up): not there to be hit. Without this
  // the singular inverse would map every point onto the rectangle's centre.
  const Affine2 m = transform().LocalToWorld();
  if (m.a * m.d - m.b * m.c == 0) return false;
  return transform().Contains(worldPoint);
}

}  // namespace slots
