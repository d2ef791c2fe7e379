#pragma once
// A decorative block with a glint that sweeps down over it and back, for as
// long as the block lives.
//
// The scene sets: blick (the glint, a child of the block).
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace slots {

class Transform;

class CSCSBlock final : public Component {
 public:
  static constexpr float kSweep = 4.0f;  // seconds one way
  static constexpr float kBeyond = 100;  // how far past the block's middle it goes

  Ref<GameObject> blick;

  bool animate() const { return _animate; }
  void animate(bool value);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Transform* _rectTransform = nullptr;
  bool _animate = false;
  TweenHandle _tween;
};

}  // namespace slots
