#pragma once
// Fitting a screen laid out for 1920x1080 to any window shape, landscape or portrait.
//
// ScreenFit, on the canvas beside its CanvasScaler, fits the reference inside the
// window: 1920x1080 on a window wider than tall, 1080x1920 on a taller one, clear of
// the edges the platform reports as covered. The extra room falls at the sides or
// above and below, where the backdrops reach; the bars are pinned to the window's
// edges. In portrait the bars wrap their controls into rows, the play between them
// is scaled to span the window's width (`playWidth`), and every dialog (a child with
// a "Board") is scaled to fit. The layout follows the window live, and going back to
// landscape puts everything back where the scene built it. While an on-screen keyboard
// covers the focused input field, the dialog holding it slides up to keep it in view.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace slots {

class CanvasScaler;
class GameObject;
class PointerInput;

class ScreenFit : public Component {
 public:
  struct Pin {
    Ref<GameObject> object;
    float offset;  // from the edge to the object's centre, inwards
  };
  std::vector<Pin> top;     // centred `offset` below the top edge
  std::vector<Pin> bottom;  // centred `offset` above the bottom edge
  // As wide as the window (bars); covering the window, keeping 16:9 (backdrops).
  std::vector<Ref<GameObject>> fullWidth;
  std::vector<Ref<GameObject>> cover;
  // Side art beside the play (a machine's cabinets): no room for it beside reels as
  // wide as a portrait window, so it is left out there.
  std::vector<Ref<GameObject>> landscapeOnly;
  // Portrait: the width of the play that spans the window (the reels' frame).
  float playWidth = 1240;
  // A scene's own arrangement, after the rest, whenever the layout changed.
  std::function<void(ScreenFit&, bool portrait)> arrange;

  // For `arrange`: puts an object at a position, its built scale times `scale`, for
  // this layout only; the next layout starts from where the scene built it.
  void Place(GameObject* go, Vec2 position, float scale = 1);

  bool portrait() const { return _portrait; }
  // The canvas's rectangle less the covered edges, in canvas units from its centre.
  Vec2 safeMin() const { return _safeMin; }
  Vec2 safeMax() const { return _safeMax; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct Home {
    Ref<GameObject> object;
    Vec3 position, scale;
    Vec2 size;
  };
  Home Remember(GameObject* go);
  void Restore();
  void WrapIntoRows(GameObject* bar, float width, bool edgeAbove);
  void LayOutPortrait(Vec2 size);
  void KeepFocusAboveKeyboard(const PointerInput& input);
  void Unlift();

  Ref<CanvasScaler> _scaler;
  Vec2 _fitted;
  bool _portrait = false, _laidOut = false;
  Vec2 _safeMin, _safeMax;
  std::vector<Home> _homes;
  // The dialog slid up to keep the focused field above an on-screen keyboard.
  Ref<GameObject> _lifted;
  float _lift = 0;
};

}  // namespace slots
