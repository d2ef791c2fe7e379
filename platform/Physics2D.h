#pragma once
// A 2D hit test over box colliders, filtered by layer: "is the pointer over
// the menu?" without going through the UI's drawing order.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace slots {

// Layers 0..31 by name. 0 "Default", 2 "Ignore Raycast" and 5 "UI" are built in.
class LayerMask {
 public:
  static constexpr uint32_t kAll = 0xFFFFFFFFu;
  // Everything but "Ignore Raycast".
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
  static void Define(int layer, std::string name);
  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

class BoxCollider2D : public Component {
 public:
  // Zero size: the object's rectangle. Otherwise a box of this size around
  // the rectangle's centre moved by offset, in the object's local units.
  Vec2 size{0, 0};
  Vec2 offset{0, 0};
  bool OverlapPoint(Vec2 worldPoint) const;
};

class Physics2D {
 public:
  // The first enabled collider (hierarchy order) on an active object of a layer in
  // the mask that contains the point; null when none does.
  static BoxCollider2D* OverlapPoint(Vec2 worldPoint,
                                     uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<BoxCollider2D*> OverlapPointAll(
      Vec2 worldPoint, uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
};

}  // namespace slots
