/*
 * Scrolls a list of objects by one shared offset, clamped between 0 and the height that does not
 * fit in the viewport. Arrange records each object's base position; drags, wheel turns and flings
 * change the offset, which is added to those bases. During a drag the per-frame update only
 * measures speed, and after release it moves the column at that speed until it fades or meets an
 * end.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Graphic.h"

namespace slots {

float ScrollView::maxOffset() const {
  const GameObject* v = viewport.get();
  const float shown = v ? v->transform().size().y : 0;
  return std::max(0.0f, contentHeight - shown);
}

void ScrollView::Arrange() {
  _items.clear();
  // Positions must be those at offset 0; content still shifted would have its shift counted twice.
  for (const Ref<GameObject>& go : content)
    if (go) _items.push_back({go, go->transform().localPosition()});
  _applied = 0;
  _offset = std::clamp(_offset, 0.0f, maxOffset());
  Apply();
}

void ScrollView::ScrollTo(float offset) {
  _offset = std::clamp(offset, 0.0f, maxOffset());
  _velocity = 0;
  Apply();
}

void ScrollView::Apply() {
  if (_offset == _applied) return;
  _applied = _offset;
  for (const Item& it : _items)
    if (GameObject* go = it.object.get())
      go->transform().localPosition({it.base.x, it.base.y + _offset, it.base.z});
}

bool ScrollView::handlesDragFrom(const GameObject* pressed) const {
  for (const GameObject* g = pressed; g; g = g->parent()) {
    if (g == viewport.get()) return true;
    for (const Ref<GameObject>& c : content)
      if (g == c.get()) return true;
  }
  return false;
}

void ScrollView::Update() {
  const float dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  if (_dragging) {
    // The drag's speed over the last frames, for the fling on release.
    const float now = (_offset - _lastOffset) / dt;
    // Smoothed: a steady 1000 from rest reads 600, 840, then 936, and holding still lets it fade
    // before release.
    _velocity = _velocity * 0.4f + now * 0.6f;
    _lastOffset = _offset;
    return;
  }
  if (_velocity == 0) return;
  const float to = std::clamp(_offset + _velocity * dt, 0.0f, maxOffset());
  // Being clamped ends the fling: offset 390, speed 1000 and dt 0.016 aim for 406, so with a
  // maximum of 400 the speed becomes 0.
  _velocity = to == _offset + _velocity * dt ? _velocity * std::pow(decelerationRate, dt) : 0;
  if (std::abs(_velocity) < 5) _velocity = 0;
  _offset = to;
  Apply();
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  _dragging = true;
  _velocity = 0;
  _dragStartOffset = _lastOffset = _offset;
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!_dragging) return;
  const float scale = transform().lossyScale().y;
  const float dy = e.position.y - e.pressPosition.y;
  // Total travel since the press, in local units: 50 up at scale 0.5 scrolls 100 further down.
  _offset = std::clamp(_dragStartOffset + (scale != 0 ? dy / scale : dy), 0.0f, maxOffset());
  Apply();
}

bool ScrollView::OnScroll(const PointerEvent& e, float lines) {
  if (!e.hit || !handlesDragFrom(e.hit->gameObject())) return false;
  ScrollTo(_offset - lines * wheelStep);  // the wheel turned up goes back up the column
  return true;
}

void ScrollView::OnEndDrag(const PointerEvent& e) {
  if (!_dragging) return;
  OnDrag(e);
  _dragging = false;
}

}  // namespace slots
