/*
 * Reduces what is to be drawn to one 64-bit number. UI items are hashed first, in the order given,
 * then the live particles found under each root, all into one running hash, so two graphics
 * trading places in the order also changes the result. Sprites, canvases and objects count by
 * address, which makes values comparable only within one run of the program.
 */
#include "platform/ui/FrameSignature.h"

#include <algorithm>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace slots {
namespace {

// FNV-1a over the bytes of what is drawn.
class Hash {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    // Each byte is mixed in before the multiply, so the same bytes in another order give another
    // value. The unsigned product wraps modulo 2^64 by definition.
    for (size_t i = 0; i < n; ++i) {
      _h ^= b[i];
      _h *= 1099511628211ull;
    }
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  void Ptr(const void* p) { Bytes(&p, sizeof p); }
  void Float(float v) {
    if (v == 0) v = 0;  // -0 draws as 0
    Bytes(&v, sizeof v);
  }
  // Fields go through Float one by one rather than as raw struct bytes, so that each gets the -0
  // treatment.
  void Vec(Vec2 v) {
    Float(v.x);
    Float(v.y);
  }
  void Col(Color c) {
    Float(c.r);
    Float(c.g);
    Float(c.b);
    Float(c.a);
  }
  void Matrix(const Affine2& m) {
    Float(m.a);
    Float(m.b);
    Float(m.c);
    Float(m.d);
    Float(m.tx);
    Float(m.ty);
  }
  // The length goes first to mark where a text ends; otherwise "ab" then "c" would feed the same
  // bytes as "a" then "bc".
  void Text(std::string_view s) {
    Int(static_cast<int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  uint64_t value() const { return _h; }

 private:
  uint64_t _h = 1469598103934665603ull;
};

// A picture wholly outside its mask draws nothing, wherever it is (a glint
// waiting beyond a pillar's edge). Text may run past its rectangle: never.
bool ClippedAway(const UIDrawItem& item) {
  if (!item.clipped || !dynamic_cast<const Image*>(item.graphic)) return false;
  const Transform& t = item.graphic->transform();
  const Affine2 m = t.LocalToWorld();
  const Vec2 a = t.rectMin(), b = t.rectMax();
  // All four corners are needed because the matrix may rotate or mirror the rectangle; the test
  // then uses the upright box around them.
  const Vec2 corners[] = {m.Apply(a), m.Apply({b.x, a.y}), m.Apply(b), m.Apply({a.x, b.y})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  // A margin for the clip rectangle's rounding out to whole pixels.
  constexpr float kMargin = 4;
  // With clipMin.x at 100, a picture whose right edge is at 97 still counts, while one ending at
  // 95 is skipped.
  return hi.x < item.clipMin.x - kMargin || lo.x > item.clipMax.x + kMargin ||
         hi.y < item.clipMin.y - kMargin || lo.y > item.clipMax.y + kMargin;
}

void Item(Hash& h, const UIDrawItem& item) {
  // Leaves before anything is hashed, so a picture moving about outside its mask keeps the
  // signature steady.
  if (ClippedAway(item)) return;
  const Graphic* g = item.graphic;
  h.Ptr(g);
  h.Ptr(item.canvas);
  h.Float(item.alpha);
  h.Int(item.clipped);
  if (item.clipped) {
    h.Vec(item.clipMin);
    h.Vec(item.clipMax);
  }
  const Transform& t = g->transform();
  h.Matrix(t.LocalToWorld());
  h.Vec(t.rectMin());
  h.Vec(t.rectMax());
  h.Col(g->drawColor());
  if (auto* image = dynamic_cast<const Image*>(g)) {
    h.Ptr(image->overrideSprite().get());
    h.Int(static_cast<int>(image->type));
    h.Int(static_cast<int>(image->fillMethod));
    h.Int(image->fillOrigin);
    h.Int(image->fillClockwise);
    h.Float(image->fillAmount());
    h.Int(image->preserveAspect);
    h.Float(image->shine.location);
    h.Float(image->shine.width);
    h.Float(image->shine.strength);
  } else if (auto* label = dynamic_cast<const Label*>(g)) {  // rich labels too
    h.Text(label->text());
    h.Int(label->fontSize);
    h.Int(static_cast<int>(label->alignment));
    h.Int(label->wrap);
    h.Int(label->bold);
  }
}

}  // namespace

uint64_t FrameSignature(const World& world) {
  return FrameSignature(world, CollectDrawOrder(world));
}

uint64_t FrameSignature(const World& world, const std::vector<UIDrawItem>& items) {
  Hash h;
  for (const UIDrawItem& item : items) Item(h, item);
  for (GameObject* root : world.roots())
    for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>()) {
      // A system that is disabled or has no particles adds nothing, not even its address.
      if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
      h.Ptr(ps);
      h.Ptr(ps->gameObject()->parent());
      h.Ptr(ps->sprite.get());
      h.Float(CanvasGroup::EffectiveAlpha(ps->gameObject()));
      for (const Particle& p : ps->particles()) {
        h.Vec(p.position);
        h.Float(p.size);
        h.Float(p.rotation);
        h.Col(ps->ColorOf(p));
      }
    }
  return h.value();
}

}  // namespace slots
