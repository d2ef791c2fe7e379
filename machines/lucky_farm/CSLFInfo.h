#pragma once
// Lucky Farm's own rules panel: while it is open the machine is frozen (time
// scale 0, reel loop paused); its own animations run in real time. A button of
// the scene opens it, its close button closes it.
//
// The scene sets: duration, board (with its own CanvasGroup); and puts an Image
// (the backdrop) and a CanvasGroup on the panel's own object.
#include <cstdint>
#include <functional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace slots {

class CanvasGroup;
class Image;

class CSLFInfo : public Component {
 public:
  static constexpr float kBackdrop = 0.75f;

  float duration = 0.3f;
  Ref<GameObject> board;

  void Appear();
  void Disappear(std::function<void()> callback);
  void OnClose();

  bool active() const { return _active; }
  void active(bool value);

 protected:
  void Awake() override;

 private:
  Ref<Image> _background;
  Ref<CanvasGroup> _canvas;
  int _scaleId = 0;
  int _alphaId = 0;
  int _alphaBoardId = 0;
  bool _active = false;
};

}  // namespace slots
