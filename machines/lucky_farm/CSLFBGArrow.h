#pragma once
// One arrow over the mill, with a pulse: the arrow breathes in scale and its
// glow fades in and out, without end, while `animate` is on.
//
// The scene sets: glow (an object with an Image).
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace slots {

class Image;

class CSLFBGArrow : public Component {
 public:
  Ref<GameObject> glow;
  Color clean{1.0f, 0.9504018f, 0.0f, 0.0f};

  bool animate() const { return _animate; }
  void animate(bool value);

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Apply();

  Ref<Image> _glow;
  bool _animate = false;
};

}  // namespace slots
