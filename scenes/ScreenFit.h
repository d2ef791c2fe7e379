#pragma once
// Fitting a screen laid out for 1920x1080 to any window shape.
//
// ScreenFit, on the canvas beside its CanvasScaler, matches the height on windows
// wider than 16:9 and the width on narrower ones, so the whole 1920x1080 layout
// is always inside the window and the extra room falls at the sides or above and
// below. It also pins the bars to the window's edges and stretches the pictures
// that must reach them.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace slots {

class CanvasScaler;
class GameObject;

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

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<CanvasScaler> _scaler;
  Vec2 _fitted;
};

}  // namespace slots
