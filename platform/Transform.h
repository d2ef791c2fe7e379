#pragma once
// The UI transform of an object: position relative to the parent's pivot point,
// a rectangle (size and pivot), scale and a rotation about z, in degrees.
#include "platform/Math.h"

namespace slots {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(owner) {}

  Vec3 localPosition() const { return _localPosition; }
  void localPosition(Vec3 p) { _localPosition = p; }
  Vec3 localScale() const { return _localScale; }
  void localScale(Vec3 s) { _localScale = s; }
  float localRotation() const { return _localRotation; }
  void localRotation(float degrees) { _localRotation = degrees; }
  Vec2 size() const { return _size; }
  void size(Vec2 s) { _size = s; }
  Vec2 pivot() const { return _pivot; }
  void pivot(Vec2 p) { _pivot = p; }

  // World (canvas) space.
  Vec3 position() const;
  void position(Vec3 world);
  float rotation() const;
  void rotation(float degrees);
  Vec3 lossyScale() const;

  Affine2 LocalToWorld() const;
  // The rectangle in local units: from -pivot*size to (1-pivot)*size.
  Vec2 rectMin() const { return {-_pivot.x * _size.x, -_pivot.y * _size.y}; }
  Vec2 rectMax() const { return {(1 - _pivot.x) * _size.x, (1 - _pivot.y) * _size.y}; }
  bool Contains(Vec2 worldPoint) const;
  Vec2 WorldCenter() const;

  GameObject& gameObject() const { return _owner; }

 private:
  GameObject& _owner;
  Vec3 _localPosition;
  Vec3 _localScale{1, 1, 1};
  float _localRotation = 0;
  Vec2 _size{100, 100};
  Vec2 _pivot{0.5f, 0.5f};
};

}  // namespace slots
