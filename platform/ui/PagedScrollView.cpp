/*
 * Scrolls a row of pages by moving their parent sideways. GoToPage picks the target and either
 * jumps there or leaves Update to ease towards it; a drag stops that motion, moves the content
 * directly and hands back to GoToPage on release. All movement goes through SetOffset, which keeps
 * _offset and the content's position together.
 */
#include "platform/ui/PagedScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace slots {

int PagedScrollView::pageCount() const {
  GameObject* c = content.get();
  return c ? static_cast<int>(c->childCount()) : 0;
}

float PagedScrollView::step() const {
  // The distance from one page's start to the next; a view 380 wide with spacing 20 gives 400.
  return transform().size().x + spacing;
}

float PagedScrollView::scrollPosition() const {
  const float s = step();
  return s > 0 ? _offset / s : 0;
}

void PagedScrollView::Layout() {
  GameObject* c = content.get();
  if (!c) return;
  const float s = step();
  for (size_t i = 0; i < c->childCount(); ++i) {
    Transform& t = c->child(i)->transform();
    const Vec3 p = t.localPosition();
    t.localPosition({s * static_cast<float>(i), p.y, p.z});
  }
  SetOffset(_offset);
}

void PagedScrollView::SetOffset(float offset) {
  _offset = offset;
  if (GameObject* c = content.get()) {
    const Vec3 p = c->transform().localPosition();
    c->transform().localPosition({-offset, p.y, p.z});
  }
}

void PagedScrollView::GoToPage(int page, bool animate) {
  const int n = pageCount();
  page = n == 0 ? 0 : std::clamp(page, 0, n - 1);
  const float target = step() * static_cast<float>(page);
  if (animate && snapDuration > 0 && target != _offset) {
    _animating = true;
    // Starting from the present offset lets a new turn take over from a running one without a
    // jump.
    _from = _offset;
    _to = target;
    _t = 0;
  } else {
    _animating = false;
    SetOffset(target);
  }
  if (page != _page) {
    // Stored before the event, so listeners read the new page from currentPage; an animated turn
    // has yet to arrive at this point.
    _page = page;
    onPageChanged.Invoke(page);
  }
}

void PagedScrollView::Start() {
  Layout();
}

void PagedScrollView::Update() {
  if (!_animating || _dragging) return;
  _t = std::min(1.0f, _t + Time::unscaledDeltaTime() / snapDuration);
  // Fast at first, then slowing: at half the time, 1 - 0.5^3 = 0.875 of the way is done.
  const float k = 1 - std::pow(1 - _t, 3.0f);  // ease-out cubic
  SetOffset(_from + (_to - _from) * k);
  if (_t >= 1) _animating = false;
}

float PagedScrollView::LocalDeltaX(const PointerEvent& e) const {
  const float scale = transform().lossyScale().x;
  const float dx = e.position.x - e.pressPosition.x;
  // Turns the pointer's whole travel since the press into the view's own units: at scale 0.5, 100
  // becomes 200.
  return scale != 0 ? dx / scale : dx;
}

void PagedScrollView::OnBeginDrag(const PointerEvent&) {
  _dragging = true;
  _animating = false;
  _dragStartOffset = _offset;
  _dragStartPage = _page;
}

void PagedScrollView::OnDrag(const PointerEvent& e) {
  if (!_dragging) return;
  const float max = step() * static_cast<float>(std::max(0, pageCount() - 1));
  // Dragging right lowers the offset, towards earlier pages. The clamp stops the content at the
  // first and last page.
  SetOffset(std::clamp(_dragStartOffset - LocalDeltaX(e), 0.0f, max));
}

void PagedScrollView::OnEndDrag(const PointerEvent&) {
  if (!_dragging) return;
  _dragging = false;
  const float moved = _offset - _dragStartOffset;  // positive: towards later pages
  const float s = step();
  int target = s > 0 ? static_cast<int>(std::lround(_offset / s)) : 0;
  // A short swipe rounds back to its own page, so the threshold decides. With step 400 and
  // threshold 0.2, a drag from 400 to 490 moves 90, at least 80, and turns to page 2; one to 470
  // returns to page 1.
  if (target == _dragStartPage && s > 0 && std::abs(moved) >= swipeThreshold * s)
    target += moved > 0 ? 1 : -1;
  GoToPage(target, true);
}

}  // namespace slots
