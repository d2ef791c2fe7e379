#pragma once
// Pages side by side that the player swipes through one at a time: the
// children of `content`, each as wide as the view (the view's own object,
// usually with a RectMask). A drag moves the content; on release it snaps to
// the page it was dragged towards. Code can turn to a page with or without the
// snap animation, which runs in real time.
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/ui/PointerHandler.h"

namespace slots {

class GameObject;

class PagedScrollView : public PointerHandler {
 public:
  Ref<GameObject> content;
  float spacing = 0;          // between pages, canvas units
  float snapDuration = 0.3f;  // seconds, real time, ease-out
  // A release past this share of a page turns to the next one.
  float swipeThreshold = 0.2f;
  bool draggable = true;

  int pageCount() const;
  int currentPage() const { return _page; }
  // Clamped to the pages; raises onPageChanged when the page changes.
  void GoToPage(int page, bool animate = true);
  void NextPage() { GoToPage(_page + 1); }
  void PreviousPage() { GoToPage(_page - 1); }
  Event<int> onPageChanged;

  bool isAnimating() const { return _animating; }
  bool isDragging() const { return _dragging; }
  // Content offset in pages (1.5 = halfway between pages 1 and 2).
  float scrollPosition() const;
  // Places the pages and the content; call after adding pages.
  void Layout();

 protected:
  bool handlesPress() const override { return false; }
  bool handlesDrag() const override { return draggable; }
  void Start() override;
  void Update() override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

 private:
  float step() const;
  float LocalDeltaX(const PointerEvent& e) const;
  void SetOffset(float offset);
  int _page = 0;
  float _offset = 0;  // content scrolled to the left, canvas units
  bool _animating = false;
  float _from = 0, _to = 0, _t = 0;
  bool _dragging = false;
  float _dragStartOffset = 0;
  int _dragStartPage = 0;
};

}  // namespace slots
