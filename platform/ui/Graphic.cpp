#include "platform/ui/Graphic.h"

#include "platform/Transform.h"

namespace slots {

bool Graphic::Raycast(Vec2 worldPoint) const {
  return transform().Contains(worldPoint);
}

}  // namespace slots
