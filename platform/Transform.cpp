/*
 * Derives world-space values from the local ones by walking up the parent chain on each call;
 * nothing is cached, so a change to a parent shows in the next read. The setters do the reverse:
 * they take the parent's share out and store only local values.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace slots {

Affine2 Transform::LocalToWorld() const {
  const Affine2 local =
      Affine2::Compose(_localPosition.xy(), _localRotation, {_localScale.x, _localScale.y});
  const GameObject* parent = _owner.parent();
  // The parent's matrix stands on the left, so a point passes through the local matrix first.
  return parent ? parent->transform().LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
  const Vec2 p = LocalToWorld().Apply({0, 0});
  const GameObject* parent = _owner.parent();
  // The affine matrix is flat, so z is summed apart and ignores scale.
  const float z = parent ? parent->transform().position().z + _localPosition.z : _localPosition.z;
  return {p.x, p.y, z};
}

void Transform::position(Vec3 world) {
  const GameObject* parent = _owner.parent();
  if (!parent) {
    _localPosition = world;
    return;
  }
  const Vec2 local = parent->transform().LocalToWorld().Inverse().Apply(world.xy());
  _localPosition = {local.x, local.y, world.z - parent->transform().position().z};
}

float Transform::rotation() const {
  const GameObject* parent = _owner.parent();
  return parent ? parent->transform().rotation() + _localRotation : _localRotation;
}

void Transform::rotation(float degrees) {
  const GameObject* parent = _owner.parent();
  // With the parent at 30 degrees, a wanted 90 stores 60.
  _localRotation = parent ? degrees - parent->transform().rotation() : degrees;
}

Vec3 Transform::lossyScale() const {
  const GameObject* parent = _owner.parent();
  if (!parent) return _localScale;
  const Vec3 p = parent->transform().lossyScale();
  return {p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z};
}

bool Transform::Contains(Vec2 worldPoint) const {
  const Affine2 m = LocalToWorld();
  if (m.a * m.d - m.b * m.c == 0) return false;  // scaled to nothing: covers no point
  const Vec2 local = m.Inverse().Apply(worldPoint);
  const Vec2 lo = rectMin(), hi = rectMax();
  return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

Vec2 Transform::WorldCenter() const {
  // The centre can differ from the pivot point: pivot (0, 0) and size (100, 100) give local (50,
  // 50).
  const Vec2 lo = rectMin(), hi = rectMax();
  return LocalToWorld().Apply({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2});
}

}  // namespace slots
