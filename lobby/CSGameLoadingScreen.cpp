/*
 * Blinks the label with an endless fade that ignores the time scale; its id is kept so that
 * reopening or closing kills it first.
 */
#include "lobby/CSGameLoadingScreen.h"

#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace slots {

void CSGameLoadingScreen::Appear() {
  Tween::Kill(id);
  if (label)
    id = Tween::Fade(label.get(), 1, 0.6f).Loops(-1, LoopType::Yoyo).IgnoreTimeScale().Id();
  CSAppear::Appear();
}

void CSGameLoadingScreen::Disappear(std::function<void()> callback) {
  Tween::Kill(id);
  id = 0;
  CSAppear::Disappear(std::move(callback));
}

}  // namespace slots
