/*
 * Holds a number within a range and mirrors it in a fill amount and a handle position. A pointer's
 * world point becomes a local point, then a 0..1 fraction, then a value, and UpdateVisuals goes
 * the opposite way; the two direction switches must stay inverses, or the handle would part from
 * the pointer. Value changes end in Set, which limits, redraws and then notifies.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace slots {

void Slider::minValue(float v) {
  _min = v;
  // Moving one limit can change the value at once. With value 0 in 0..1, setting the minimum to 5
  // raises 1, since the limits are ordered first, and then setting the maximum to 10 raises 5.
  Set(_value, true);
}

void Slider::maxValue(float v) {
  _max = v;
  Set(_value, true);
}

void Slider::wholeNumbers(bool v) {
  _whole = v;
  Set(_value, true);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 2 gives
  // 0.8.
  if (_max == _min) return 0;
  return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::normalizedValue(float t) {
  value(_min + (_max - _min) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
  // NaN would pass through the clamp and never equal _value, so it is replaced before either step.
  if (!std::isfinite(v)) v = _min;
  const float lo = std::min(_min, _max), hi = std::max(_min, _max);
  v = std::clamp(v, lo, hi);
  if (_whole) v = std::round(v);
  if (v == _value) {
    // Redrawn even for an unchanged value, because the limits may have moved.
    UpdateVisuals();
    return;
  }
  _value = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
  if (!gameObject()) return;
  const float t = normalizedValue();
  if (Image* fill = fillImage.get()) fill->fillAmount(t);
  if (GameObject* h = handle.get()) {
    const Transform& tr = transform();
    const Vec2 lo = tr.rectMin(), hi = tr.rectMax();
    const Vec2 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    Vec2 local = centre;
    switch (direction) {
      case Direction::LeftToRight:
        local.x = lo.x + (hi.x - lo.x) * t;
        break;
      case Direction::RightToLeft:
        local.x = hi.x - (hi.x - lo.x) * t;
        break;
      case Direction::BottomToTop:
        local.y = lo.y + (hi.y - lo.y) * t;
        break;
      case Direction::TopToBottom:
        local.y = hi.y - (hi.y - lo.y) * t;
        break;
    }
    const Vec2 world = tr.LocalToWorld().Apply(local);
    h->transform().position({world.x, world.y, h->transform().position().z});
  }
}

void Slider::SetFromPointer(Vec2 worldPoint) {
  const Transform& tr = transform();
  const Vec2 local = tr.LocalToWorld().Inverse().Apply(worldPoint);
  const Vec2 lo = tr.rectMin(), hi = tr.rectMax();
  float t = 0;
  switch (direction) {
    case Direction::LeftToRight:
      // A track without width gives 0 instead of a division by zero. Points beyond the ends give t
      // outside 0..1, which normalizedValue clamps.
      t = hi.x > lo.x ? (local.x - lo.x) / (hi.x - lo.x) : 0;
      break;
    case Direction::RightToLeft:
      t = hi.x > lo.x ? (hi.x - local.x) / (hi.x - lo.x) : 0;
      break;
    case Direction::BottomToTop:
      t = hi.y > lo.y ? (local.y - lo.y) / (hi.y - lo.y) : 0;
      break;
    case Direction::TopToBottom:
      t = hi.y > lo.y ? (hi.y - local.y) / (hi.y - lo.y) : 0;
      break;
  }
  normalizedValue(t);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnBeginDrag(const PointerEvent& e) {
  // Decided once at the start: a drag begun while not interactable stays ignored even if the
  // slider becomes interactable midway.
  _dragging = IsInteractable();
  if (_dragging) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (_dragging && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEndDrag(const PointerEvent&) {
  _dragging = false;
}

}  // namespace slots
