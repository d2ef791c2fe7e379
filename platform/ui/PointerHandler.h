#pragma once
// A component that takes pointer events routed by PointerInput: the nearest
// one above the graphic that was hit. Game code may derive from it to see
// presses on any object.
#include "platform/Component.h"
#include "platform/Math.h"

namespace slots {

class GameObject;
class Graphic;

struct PointerEvent {
  Vec2 position;       // canvas units
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // since the last event
  Graphic* hit = nullptr;
};

class PointerHandler : public Component {
 protected:
  friend class PointerInput;
  // Takes presses and clicks / takes drags. A drag that begins on a child press
  // handler moves to the nearest drag handler and cancels the click.
  virtual bool handlesPress() const { return true; }
  virtual bool handlesDrag() const { return false; }
  // Takes the drag of a press on `pressed` (beneath it); a view that scrolls only part
  // of what lies under it says no to the rest.
  virtual bool handlesDragFrom(const GameObject* pressed) const {
    (void)pressed;
    return handlesDrag();
  }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  // A mouse wheel turned over it: `lines` up (positive) or down. True when taken; else
  // it goes on to the handlers above.
  virtual bool OnScroll(const PointerEvent&, float lines) {
    (void)lines;
    return false;
  }
  // The field that takes typed text lost the focus.
  virtual void OnDeselect() {}
};

}  // namespace slots
