#pragma once
// A column the player drags up and down inside a viewport, with a fling that slows
// down and stops at either end. The content is a list of objects moved together, each
// from where it was laid out; they need not share a parent, only lie under this
// handler's object so their drags reach it. A drag that begins anywhere else (a bar
// over the column, a dialog) is not the view's and leaves the press to its button.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/PointerHandler.h"

namespace slots {

class GameObject;

class ScrollView : public PointerHandler {
 public:
  std::vector<Ref<GameObject>> content;
  Ref<GameObject> viewport;  // what the column shows through; its drags are the view's too
  float contentHeight = 0;   // the laid-out column, top to bottom, canvas units
  // Share of the fling's speed kept after a second, real time.
  float decelerationRate = 0.135f;
  // Canvas units a turn of the mouse wheel moves the column.
  float wheelStep = 120;

  // Takes the content's positions as laid out at the top of the column, and moves
  // it to the current scroll (clamped to the new length).
  void Arrange();
  // How far the column is scrolled down, 0 .. maxOffset(), canvas units.
  float offset() const { return _offset; }
  float maxOffset() const;
  void ScrollTo(float offset);
  bool isDragging() const { return _dragging; }
  float velocity() const { return _velocity; }

 protected:
  bool handlesPress() const override { return false; }
  bool handlesDrag() const override { return true; }
  bool handlesDragFrom(const GameObject* pressed) const override;
  void Update() override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  bool OnScroll(const PointerEvent& e, float lines) override;

 private:
  void Apply();
  struct Item {
    Ref<GameObject> object;
    Vec3 base;
  };
  std::vector<Item> _items;
  float _offset = 0, _applied = 0;
  bool _dragging = false;
  float _dragStartOffset = 0;
  float _velocity = 0;    // canvas units a second, down the column
  float _lastOffset = 0;  // at the previous frame, for the drag's speed
};

}  // namespace slots
