/*
 * Turns pointer reports into calls on the handlers above the graphic that was hit, and sends typed
 * text to the focused field. PointerDown picks a press handler and a drag handler from one
 * raycast; PointerMove and PointerUp then work with those two until the release clears them.
 * Handlers may destroy objects or move the focus while they run, so targets are held as Ref and
 * some are read again after such calls. Presses, releases and keys are stamped with a frame
 * number, which the per-frame queries compare.
 */
#include "platform/Input.h"

#include "platform/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHandler.h"

namespace slots {

PointerInput& PointerInput::Current() {
  return World::Current().system<PointerInput>();
}

World& PointerInput::world() {
  return World::Current();
}

// With frameCount 7, an event between frames is stamped 8, so a query made while frame 8 runs
// still sees it.
int64_t PointerInput::ThisFrameNumber() const {
  const World& w = world();
  // Between frames an event belongs to the frame about to run.
  return w.inFrame() ? w.time().frameCount : w.time().frameCount + 1;
}

bool PointerInput::pressedThisFrame() const {
  return _downFrame == ThisFrameNumber();
}

void PointerInput::KeyDown(std::string_view key) {
  _key = key;
  _keyFrame = ThisFrameNumber();
}

bool PointerInput::keyDownThisFrame(std::string_view key) const {
  return _keyFrame == ThisFrameNumber() && _key == key;
}

bool PointerInput::releasedThisFrame() const {
  return _upFrame == ThisFrameNumber();
}

Graphic* PointerInput::Raycast(Vec2 p) const {
  return RaycastUI(world(), p);
}

namespace {

template <class Want>
PointerHandler* NearestAbove(Graphic* hit, Want want) {
  if (!hit) return nullptr;
  // The walk starts at the hit object itself. A disabled handler, or one that `want` refuses, is
  // passed over, so an ancestor can still take the event.
  for (GameObject* g = hit->gameObject(); g; g = g->parent())
    for (const auto& c : g->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get());
          h && h->isActiveAndEnabled() && want(*h))
        return h;
  return nullptr;
}

}  // namespace

PointerHandler* PointerInput::PressHandlerAbove(Graphic* hit) const {
  return NearestAbove(hit, [](const PointerHandler& h) { return h.handlesPress(); });
}

PointerHandler* PointerInput::DragHandlerAbove(Graphic* hit) const {
  const GameObject* pressed = hit ? hit->gameObject() : nullptr;
  return NearestAbove(hit, [&](const PointerHandler& h) { return h.handlesDragFrom(pressed); });
}

PointerHandler* PointerInput::HandlerAt(Vec2 p) const {
  return PressHandlerAbove(Raycast(p));
}

InputField* PointerInput::focused() const {
  InputField* f = _focus.get();
  // A disabled field reads as no focus, though _focus keeps it.
  return f && f->isActiveAndEnabled() ? f : nullptr;
}

void PointerInput::Focus(InputField* field) {
  InputField* old = _focus.get();
  if (old == field) return;
  // Set before OnDeselect, so code run from there that asks for the focus sees the new state.
  _focus = field;
  if (old) static_cast<PointerHandler*>(old)->OnDeselect();
}

void PointerInput::SetHover(PointerHandler* h, Vec2 p) {
  PointerHandler* old = _hover.get();
  if (old == h) return;
  PointerEvent e{p, _pressPosition, {}, nullptr};
  _hover = h;
  if (old) old->OnPointerExit(e);
  if (h) h->OnPointerEnter(e);
}

// Saves the slot's earlier value, which the destructor puts back, so a dispatch nested in another
// leaves the outer one's object in place.
PointerInput::Dispatch::Dispatch(Ref<GameObject>& slot, PointerHandler* h)
    : _slot(slot), _previous(slot) {
  _slot = Ref<GameObject>(h ? h->gameObject() : nullptr);
}

void PointerInput::PointerDown(Vec2 p) {
  if (_pressed) PointerUp(_position);  // a lost release: finish the old press first
  // Taken before _position is overwritten on the next line.
  const Vec2 delta = p - _position;
  _position = _pressPosition = p;
  _pressed = true;
  _dragging = false;
  _downFrame = ThisFrameNumber();
  Graphic* hit = Raycast(p);
  _pressHit = hit;
  PointerHandler* press = PressHandlerAbove(hit);
  // Looked up apart from the press: a button inside a scrolling list can take the press while the
  // list takes the drag.
  _drag = DragHandlerAbove(hit);
  _press = press;
  _eligibleForClick = press != nullptr;
  // A press anywhere but on the focused field ends its editing.
  if (focused() && static_cast<PointerHandler*>(focused()) != press) Focus(nullptr);
  SetHover(press, p);
  // Read again from the Ref, because the deselect and hover calls above may have destroyed the
  // handler.
  if (PointerHandler* h = _press.get()) {
    Dispatch d(_dispatching, h);
    h->OnPointerDown({p, p, delta, hit});
  }
}

void PointerInput::PointerMove(Vec2 p) {
  const Vec2 delta = p - _position;
  _position = p;
  if (!_pressed) {
    SetHover(HandlerAt(p), p);
    return;
  }
  PointerEvent e{p, _pressPosition, delta, _pressHit.get()};
  if (!_dragging && _drag) {
    const Vec2 d = p - _pressPosition;
    // Measured from the press, not the last move, so small steps add up. Squares spare the root:
    // at the default threshold of 10, a move of (6, 8) gives 100 >= 100 and starts the drag.
    if (d.x * d.x + d.y * d.y >= dragThreshold * dragThreshold) {
      _dragging = true;
      PointerHandler* press = _press.get();
      PointerHandler* drag = _drag.get();
      // A handler that takes both press and drag keeps its press.
      if (press && press != drag) {
        // The drag belongs to a scrolling parent: the press under it is cancelled.
        press->OnPointerUp(e);
        _press = nullptr;
        _eligibleForClick = false;
      }
      if (drag) drag->OnBeginDrag(e);
    }
  }
  if (_dragging) {
    // The move that begins a drag also delivers its first OnDrag.
    if (PointerHandler* drag = _drag.get()) drag->OnDrag(e);
  } else if (PointerHandler* press = _press.get()) {
    // Sliding off a button and back changes its look, not the press.
    PointerHandler* under = HandlerAt(p);
    // Sent on each such move, not only on crossing the edge, so handlers must accept repeats.
    if (under == press)
      press->OnPointerEnter(e);
    else
      press->OnPointerExit(e);
  }
}

void PointerInput::PointerUp(Vec2 p) {
  if (!_pressed) return;
  // A release at a new point is played as a move first, so it can still start a drag or cancel the
  // press; _press is therefore read only afterwards.
  if (!(p == _position)) PointerMove(p);
  _pressed = false;
  _upFrame = ThisFrameNumber();
  PointerEvent e{p, _pressPosition, {}, _pressHit.get()};
  PointerHandler* press = _press.get();
  // Decided before OnPointerUp runs, since that call may change what lies under the pointer.
  const bool click = _eligibleForClick && press && HandlerAt(p) == press;
  if (press) {
    Dispatch d(_dispatching, press);
    press->OnPointerUp(e);
    // The press is compared again because OnPointerUp may have destroyed the handler or replaced
    // the press.
    if (click && _press.get() == press) press->OnPointerClick(e);
  }
  if (_dragging)
    if (PointerHandler* drag = _drag.get()) drag->OnEndDrag(e);
  _press = nullptr;
  _drag = nullptr;
  _pressHit = nullptr;
  _dragging = false;
  _eligibleForClick = false;
}

void PointerInput::Wheel(Vec2 p, float lines) {
  Graphic* hit = Raycast(p);
  if (!hit || lines == 0) return;
  const PointerEvent e{p, p, {}, hit};
  // A handler whose OnScroll returns false passes the wheel on to the next component, then to the
  // parents.
  for (GameObject* g = hit->gameObject(); g; g = g->parent())
    for (const auto& c : g->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->isActiveAndEnabled())
        if (h->OnScroll(e, lines)) return;
}

void PointerInput::TypeText(std::string_view text) {
  if (InputField* f = focused()) f->InsertText(text);
}

void PointerInput::Backspace() {
  if (InputField* f = focused()) f->DeleteBackward();
}

void PointerInput::Submit() {
  // Held as a Ref because ending the edit may destroy the field; onSubmit is then skipped.
  Ref<InputField> field(focused());
  if (!field) return;
  Focus(nullptr);  // ends the edit: onEndEdit
  if (field) field->onSubmit.Invoke(field->text());
}

void PointerInput::Tab() {
  InputField* field = focused();
  if (!field || !field->next) return;
  field->next->ActivateInputField();
}

void PointerInput::SetScreenSize(int w, int h) {
  // At least 1, so the scalers never get a zero or negative size.
  _screenW = w > 0 ? w : 1;
  _screenH = h > 0 ? h : 1;
  for (GameObject* root : world().roots())
    for (CanvasScaler* s : root->GetComponentsInChildren<CanvasScaler>())
      if (s->isActiveAndEnabled())
        s->Apply(static_cast<float>(_screenW), static_cast<float>(_screenH));
}

void PointerInput::SetSafeArea(Insets pixels) {
  // NaN fails the first comparison and becomes 0, as do negative values and those of 10000 or
  // more.
  auto clean = [](float v) { return v > 0 && v < 10000 ? v : 0.0f; };
  _safe = {clean(pixels.left), clean(pixels.top), clean(pixels.right), clean(pixels.bottom)};
}

void PointerInput::SetKeyboardHeight(float pixels) {
  _keyboard = pixels > 0 && pixels < 10000 ? pixels : 0;
}

float PointerInput::ScaleFactor() const {
  return CanvasScaler::WorldFactor(static_cast<float>(_screenW), static_cast<float>(_screenH));
}

Vec2 PointerInput::ScreenToCanvas(Vec2 px) const {
  const float s = ScaleFactor();
  // At 1920 x 1080 and a factor of 1, pixel (0, 0) becomes (-960, 540).
  return {(px.x - _screenW / 2.0f) / s, (_screenH / 2.0f - px.y) / s};
}

Vec2 PointerInput::CanvasToScreen(Vec2 c) const {
  const float s = ScaleFactor();
  return {c.x * s + _screenW / 2.0f, _screenH / 2.0f - c.y * s};
}

// A destroyed handler already reads as null through its Ref; this catches one that is alive but
// inactive.
void PointerInput::Update(World&) {
  // A handler that went away mid-press never sees the release; forget it.
  if (_press && !_press->isActiveAndEnabled()) {
    _press = nullptr;
    _eligibleForClick = false;
  }
}

}  // namespace slots
