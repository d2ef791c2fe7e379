#pragma once
// The one ordering of the UI, back to front: canvases by sorting layer and
// order (hierarchy order between equals), inside a canvas depth-first in
// hierarchy order, so later is on top. The renderer draws this list and the
// pointer routing walks it from the end.
#include <vector>

#include "platform/Math.h"

namespace slots {

class Canvas;
class Graphic;
class World;

struct UIDrawItem {
  Graphic* graphic = nullptr;
  // The canvas that sorts it; null for objects under no canvas, which are
  // drawn as one canvas of the default layer and order 0 per root.
  Canvas* canvas = nullptr;
  float alpha = 1;          // product of the CanvasGroups above
  bool raycastable = true;  // no CanvasGroup above stops raycasts
  bool clipped = false;     // a RectMask above: only inside clipMin..clipMax (world, axis-aligned)
  Vec2 clipMin, clipMax;
};

std::vector<UIDrawItem> CollectDrawOrder(const World& world);

// Topmost graphic that takes the pointer at a canvas point, or null.
Graphic* RaycastUI(const World& world, Vec2 point);

}  // namespace slots
