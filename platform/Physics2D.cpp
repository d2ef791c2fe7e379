/*
 * Keeps a table of 32 layer names and answers point hits against box colliders. Layer names become
 * bits of a mask through GetMask; OverlapPointAll walks the current World's object trees, drops
 * colliders by mask and enabled state, and asks those left for their own geometric test. The
 * single-hit query is the front of that list.
 */
#include "platform/Physics2D.h"

#include <array>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace slots {
namespace {

// Built on first use, so a static initialiser elsewhere may already call Define.
std::array<std::string, 32>& names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[5] = "UI";
    return a;
  }();
  return n;
}

}  // namespace

void LayerMask::Define(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return;
  names()[layer] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
  // Undefined layers hold empty strings, so an empty name would match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (names()[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? names()[layer] : std::string();
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> list) {
  uint32_t mask = 0;
  for (auto n : list)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
  const Transform& t = transform();
  const Vec2 lo = t.rectMin(), hi = t.rectMax();
  Vec2 centre{(lo.x + hi.x) / 2 + offset.x, (lo.y + hi.y) / 2 + offset.y};
  const Vec2 half = size.x > 0 || size.y > 0 ? size * 0.5f : (hi - lo) * 0.5f;
  const Affine2 m = t.LocalToWorld();
  if (m.a * m.d - m.b * m.c == 0) return false;  // scaled to nothing
  // The point goes into the box's local space, where a rotated box is still axis-aligned.
  const Vec2 local = m.Inverse().Apply(worldPoint);
  return local.x >= centre.x - half.x && local.x <= centre.x + half.x &&
         local.y >= centre.y - half.y && local.y <= centre.y + half.y;
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vec2 p, uint32_t layerMask) {
  std::vector<BoxCollider2D*> out;
  World* w = World::TryCurrent();
  if (!w) return out;
  for (GameObject* root : w->roots())
    for (BoxCollider2D* c : root->GetComponentsInChildren<BoxCollider2D>()) {
      const int layer = c->gameObject()->layer();
      // Shifting by 32 or more is undefined, so the range test comes first.
      if (layer < 0 || layer >= 32 || !(layerMask & (1u << layer))) continue;
      if (c->enabled() && c->OverlapPoint(p)) out.push_back(c);
    }
  return out;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 p, uint32_t layerMask) {
  auto all = OverlapPointAll(p, layerMask);
  return all.empty() ? nullptr : all.front();
}

}  // namespace slots
