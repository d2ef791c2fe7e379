#pragma once
// The open and close animation modal overlays share: the backdrop fades, the
// board fades and pops with an overshoot. Everything runs in real time so it
// plays while the game beneath is frozen. Each step cancels the previous tween
// of its kind through the handle the panel keeps for it.
#include <functional>

#include "platform/Object.h"
#include "platform/Tween.h"

namespace slots {

class CanvasGroup;
class GameObject;
class Image;

namespace ModalTransition {

// The panel's tweens: board scale, backdrop fade, board fade.
struct Tweens {
  TweenHandle scale;
  TweenHandle alpha;
  TweenHandle alphaBoard;
};

// Input, the game's time scale and the reel-spin sound follow the open state.
// The time scale comes back to 1 only once no modal that freezes is open.
void InputState(GameObject* owner, CanvasGroup* canvas, bool open);

// Closed at once: no input taken, the backdrop clear, the board scaled to nothing.
void ShowClosed(CanvasGroup* canvas, const Ref<Image>& backdrop, GameObject* board);

// Backdrop from 0 to `alpha` over 0.4 s, board opacity 0 to 1 over 0.3 s, and
// board scale 0 to 1 over `duration` with an overshoot.
void Open(GameObject* owner, const Ref<Image>& backdrop, GameObject* board, float alpha,
          float duration, Tweens& tweens);

// The reverse: board scale 1 to 0, board opacity 1 to 0, backdrop from where
// it stands to 0; `done` runs once the backdrop has faded out.
void Close(GameObject* owner, const Ref<Image>& backdrop, GameObject* board, float duration,
           std::function<void()> done, Tweens& tweens);

}  // namespace ModalTransition
}  // namespace slots
