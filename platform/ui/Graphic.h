#pragma once
// The base of everything the UI draws: a colour, a tint that selectables set
// for their state, and whether the pointer can hit it.
#include "platform/Component.h"
#include "platform/Math.h"

namespace slots {

class Graphic : public Component {
 public:
  Color color() const { return _color; }
  void color(Color c) { _color = c; }
  // The selectable's state colour (pressed, disabled...); the renderer draws color * tint.
  Color tint() const { return _tint; }
  void tint(Color c) { _tint = c; }
  Color drawColor() const {
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
  }

  // Off: the pointer passes through to what lies beneath.
  bool raycastTarget = true;

  // Whether a world point hits this graphic (its rectangle by default).
  virtual bool Raycast(Vec2 worldPoint) const;

 private:
  Color _color = Color::White();
  Color _tint = Color::White();
};

}  // namespace slots
