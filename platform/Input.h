#pragma once
// Pointer and text input for the UI. The window backend (or the test driver)
// reports pointer down / move / up in canvas units, or in window pixels through
// ScreenToCanvas; each press goes to the topmost graphic that takes the pointer
// and from there to the nearest handler above it (button, toggle, slider, ...).
// A click is a press and release on the same handler. Typed text goes to the
// focused input field. Game code can also read the pointer's state per frame.
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace slots {

class GameObject;
class Graphic;
class PointerHandler;
class InputField;

class PointerInput : public System {
 public:
  // The current World's.
  static PointerInput& Current();

  // --- from the backend, in canvas units
  void PointerDown(Vec2 canvasPoint);
  void PointerMove(Vec2 canvasPoint);
  void PointerUp(Vec2 canvasPoint);
  // A mouse wheel turned over the point, `lines` away from the user (up) or, negative,
  // towards; for the nearest handler above what lies there that scrolls.
  void Wheel(Vec2 canvasPoint, float lines);
  // Text typed on the keyboard (UTF-8), backspace and enter, for the focused field.
  void TypeText(std::string_view text);
  void Backspace();
  void Submit();
  // Moves the focus to the focused field's next field.
  void Tab();
  // A function key by name ("f3"), for game code that reads it per frame.
  void KeyDown(std::string_view key);
  bool keyDownThisFrame(std::string_view key) const;

  // --- window pixels (origin top left, y down) to canvas units (origin at the centre, y up)
  void SetScreenSize(int widthPixels, int heightPixels);
  int screenWidth() const { return _screenW; }
  int screenHeight() const { return _screenH; }
  // What the platform reports of the window as covered (a notch, rounded corners, a
  // home bar), in window pixels from each edge; none on the desktop.
  struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
  };
  void SetSafeArea(Insets pixels);
  Insets safeArea() const { return _safe; }
  // Window pixels an on-screen keyboard covers from the bottom edge; 0 when none shows.
  void SetKeyboardHeight(float pixels);
  float keyboardHeight() const { return _keyboard; }
  // Window pixels per world unit (CanvasScaler::WorldFactor); each canvas's own
  // factor is its root's scale on top of this.
  float ScaleFactor() const;
  Vec2 ScreenToCanvas(Vec2 pixel) const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;

  // --- state for game code
  Vec2 position() const { return _position; }
  bool isPressed() const { return _pressed; }
  // The press or release happened in the current frame (or, between frames, is
  // reported for the coming one).
  bool pressedThisFrame() const;
  bool releasedThisFrame() const;
  // What a press at the point would hit and which handler would take it.
  Graphic* Raycast(Vec2 canvasPoint) const;
  PointerHandler* HandlerAt(Vec2 canvasPoint) const;
  PointerHandler* pressTarget() const { return _press.get(); }
  InputField* focused() const;
  // The object whose press, release or click is being handled now, or null:
  // what game code opens from it belongs to it.
  GameObject* dispatching() const { return _dispatching.get(); }
  void Focus(InputField* field);  // null clears the focus

  // Canvas units the pointer must move from the press before a drag begins.
  float dragThreshold = 10;

  void Update(World& world) override;
  int order() const override { return -100; }

 private:
  int64_t ThisFrameNumber() const;
  static World& world();
  PointerHandler* PressHandlerAbove(Graphic* hit) const;
  PointerHandler* DragHandlerAbove(Graphic* hit) const;
  void SetHover(PointerHandler* h, Vec2 p);

  Vec2 _position;
  Vec2 _pressPosition;
  bool _pressed = false;
  bool _dragging = false;
  bool _eligibleForClick = false;
  Ref<GameObject> _dispatching;
  struct Dispatch {
    Dispatch(Ref<GameObject>& slot, PointerHandler* h);
    ~Dispatch() { _slot = _previous; }
    Ref<GameObject>& _slot;
    Ref<GameObject> _previous;
  };
  int64_t _downFrame = -1, _upFrame = -1;
  Ref<PointerHandler> _press;
  Ref<PointerHandler> _drag;
  Ref<PointerHandler> _hover;
  Ref<Graphic> _pressHit;
  Ref<InputField> _focus;
  int _screenW = 1920, _screenH = 1080;
  Insets _safe;
  float _keyboard = 0;
  std::string _key;
  int64_t _keyFrame = -1;
};

}  // namespace slots
