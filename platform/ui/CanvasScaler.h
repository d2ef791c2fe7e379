#pragma once
// Scales a canvas to the window: the canvas is laid out at the reference
// resolution and the whole of it is scaled by one factor that matches the
// window's width, its height, or a blend of the two in log space.
//
// Every canvas keeps its own factor. World space, shared by all canvases (hit
// tests, positions across canvases, the renderer), is the 1920x1080 reference
// fitted inside the window; a canvas's own factor shows as its root's scale
// against that, so drawing and the pointer both follow each canvas's layout.
#include "platform/Component.h"
#include "platform/Math.h"

namespace slots {

class CanvasScaler : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};
  // The factor never exceeds what keeps this many canvas units inside the window
  // (a dialog's board on a narrow phone); zero: no limit.
  Vec2 keepInside{0, 0};
  // The factor is taken from the window less the covered edges (both sides alike),
  // so a layout of the reference size stays clear of a notch.
  bool keepSafeArea = false;
  float matchWidthOrHeight() const { return _match; }
  // 0 matches the width, 1 the height; clamped.
  void matchWidthOrHeight(float v);

  // Window pixels per canvas unit for a window of w x h pixels.
  float ScaleFactor(float w, float h) const;
  static float ScaleFactor(float w, float h, Vec2 reference, float match);
  // Window pixels per world unit: 1920x1080 fitted inside the window.
  static float WorldFactor(float w, float h);
  // Sizes the canvas's rectangle to cover the window, (w, h) / factor, and scales
  // it from world units to its own.
  void Apply(float w, float h);
  float scaleFactor() const { return _applied; }

 protected:
  // Follows the window size that PointerInput was told (1920x1080 until then).
  void OnEnable() override;
  void Update() override;

 private:
  void ApplyWindow();
  float _match = 0;
  float _applied = 1;
};

}  // namespace slots
