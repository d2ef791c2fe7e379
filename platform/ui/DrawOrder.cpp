/*
 * Flattens the object trees into one back-to-front list and finds the graphic under a point from
 * it. A depth-first walk puts graphics into batches, one per separately sorted canvas, carrying
 * opacity, raycast permission and clip rectangle down in a context. The batches are then sorted
 * and joined. The pointer search rebuilds that list on each call and reads it backwards, so what
 * is hit agrees with what is drawn on top.
 */
#include "platform/ui/DrawOrder.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/RectMask.h"

namespace slots {
namespace {

struct Batch {
  Canvas* canvas;
  int layer, order;
  std::vector<UIDrawItem> items;
};

// Passed by value down the walk, so what one object changes reaches its own subtree but not its
// siblings. The batch is an index because a pointer into the growing vector could dangle.
struct Context {
  size_t batch;
  float alpha;
  bool raycastable;
  bool clipped;
  Vec2 clipMin, clipMax;
};

template <class T>
T* Enabled(const GameObject& go) {
  for (const auto& c : go.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
  return nullptr;
}

void WorldBounds(const Transform& t, Vec2& lo, Vec2& hi) {
  const Affine2 m = t.LocalToWorld();
  const Vec2 a = t.rectMin(), b = t.rectMax();
  // All four corners are needed because a rotated rectangle's extremes need not lie at its min and
  // max corners.
  const Vec2 corners[] = {m.Apply(a), m.Apply({b.x, a.y}), m.Apply(b), m.Apply({a.x, b.y})};
  lo = hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
}

class Collector {
 public:
  std::vector<Batch> batches;

  void Visit(GameObject& go, Context ctx, bool isRoot) {
    if (!go.activeInHierarchy()) return;
    if (auto* canvas = go.GetComponent<Canvas>()) {
      if (!canvas->enabled()) return;  // a switched-off canvas draws nothing
      // The last test covers a canvas below a root that has none: the current batch has a null
      // canvas, so this one starts its own.
      if (isRoot || canvas->overrideSorting || !batches[ctx.batch].canvas) {
        batches.push_back({canvas, canvas->sortingLayerIndex(), canvas->sortingOrder, {}});
        ctx.batch = batches.size() - 1;
      }
    } else if (isRoot) {
      batches.push_back({nullptr, SortingLayer::IndexOf("Default"), 0, {}});
      ctx.batch = batches.size() - 1;
    }
    for (const auto& c : go.components()) {
      auto* group = dynamic_cast<CanvasGroup*>(c.get());
      if (!group || !group->enabled()) continue;
      // An alpha of 0.5 here under 0.5 from above gives 0.25; with ignoreParentGroups it stays
      // 0.5.
      ctx.alpha = (group->ignoreParentGroups ? 1 : ctx.alpha) * group->alpha();
      ctx.raycastable = (group->ignoreParentGroups || ctx.raycastable) && group->blocksRaycasts;
    }
    if (const RectMask* mask = Enabled<RectMask>(go)) {
      Vec2 lo, hi;
      const GameObject* area = mask->area ? mask->area.get() : &go;
      WorldBounds(area->transform(), lo, hi);
      if (ctx.clipped) {
        // Nested masks intersect. If they don't overlap, min ends up above max (0..100 with
        // 200..300 gives 200..100), and no point passes the clip test in RaycastUI.
        ctx.clipMin = {std::max(lo.x, ctx.clipMin.x), std::max(lo.y, ctx.clipMin.y)};
        ctx.clipMax = {std::min(hi.x, ctx.clipMax.x), std::min(hi.y, ctx.clipMax.y)};
      } else {
        ctx.clipped = true;
        ctx.clipMin = lo;
        ctx.clipMax = hi;
      }
    }
    for (const auto& c : go.components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      batches[ctx.batch].items.push_back({g, batches[ctx.batch].canvas, ctx.alpha, ctx.raycastable,
                                          ctx.clipped, ctx.clipMin, ctx.clipMax});
    }
    for (size_t i = 0; i < go.childCount(); ++i) Visit(*go.child(i), ctx, false);
  }
};

}  // namespace

std::vector<UIDrawItem> CollectDrawOrder(const World& world) {
  Collector c;
  for (GameObject* root : world.roots()) c.Visit(*root, {0, 1, true, false, {}, {}}, true);
  // The sort must be stable: batches with equal layer and order keep the hierarchy order in which
  // the walk made them.
  std::stable_sort(c.batches.begin(), c.batches.end(), [](const Batch& a, const Batch& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  });
  std::vector<UIDrawItem> out;
  for (auto& b : c.batches) out.insert(out.end(), b.items.begin(), b.items.end());
  return out;
}

namespace {

bool Under(const GameObject* go, const GameObject* root) {
  for (; go; go = go->parent())
    if (go == root) return true;
  return false;
}

// Where the topmost modal begins in the drawing order: what is drawn before it
// lies beneath it and takes no pointer.
size_t ModalFloor(const World& world, const std::vector<UIDrawItem>& items) {
  const ModalQueue* queue = world.findSystem<ModalQueue>();
  const GameObject* top = queue ? queue->top() : nullptr;
  if (!top) return 0;
  // The first item under the modal sets the floor. Anything drawn later stays reachable, even
  // outside the modal's subtree. A modal with no collected graphics gives 0, which blocks nothing.
  for (size_t i = 0; i < items.size(); ++i)
    if (Under(items[i].graphic->gameObject(), top)) return i;
  return 0;
}

}  // namespace

Graphic* RaycastUI(const World& world, Vec2 point) {
  const auto items = CollectDrawOrder(world);
  const size_t floor = ModalFloor(world, items);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // Turns the reverse iterator into a forward index: with 5 items and a floor of 3, items 4 and
    // 3 are tested and the loop ends at 2.
    if (static_cast<size_t>(items.rend() - it) - 1 < floor) break;
    if (!it->raycastable || !it->graphic->raycastTarget) continue;
    if (it->clipped && (point.x < it->clipMin.x || point.x > it->clipMax.x ||
                        point.y < it->clipMin.y || point.y > it->clipMax.y))
      continue;
    if (it->graphic->Raycast(point)) return it->graphic;
  }
  return nullptr;
}

}  // namespace slots
