/*
 * Animates a modal's backdrop and board and switches its input. Open and Close each start the
 * backdrop, opacity and scale tweens together, killing the previous one of each kind through the
 * caller's Tweens, so a call in mid-animation replaces what was running. Neither of them calls
 * InputState, so the panel has to do that itself.
 */
#include "lobby/ModalTransition.h"

#include "core/CSSoundManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalQueue.h"

namespace slots::ModalTransition {
namespace {

constexpr float kBackdropSeconds = 0.4f;
constexpr float kBoardFadeSeconds = 0.3f;

void FadeBackdrop(GameObject* owner, const Ref<Image>& backdrop, TweenHandle& id, float to,
                  std::function<void()> done) {
  id.Kill();
  // Without a backdrop `done` still comes after the same 0.4 s, so closing takes as long either
  // way.
  if (!backdrop) {
    if (done) id = Tween::DelayedCall(owner, kBackdropSeconds, std::move(done)).IgnoreTimeScale();
    return;
  }
  Color c = backdrop->color();
  // Fading in starts from nothing; fading out from where it stands.
  if (to > 0.5f) c.a = 0;
  backdrop->color(c);
  Ref<Image> image = backdrop;
  auto tween =
      Tween::Value(owner, c.a, to, kBackdropSeconds).IgnoreTimeScale().OnUpdate([image](float a) {
        if (!image) return;
        // The colour is read again on each update so that only its alpha is overwritten and a tint
        // changed meanwhile stays.
        Color now = image->color();
        now.a = a;
        image->color(now);
      });
  if (done) tween.OnComplete(std::move(done));
  id = tween;
}

void FadeBoard(GameObject* board, TweenHandle& id, float to) {
  id.Kill();
  if (!board) return;
  CanvasGroup* group = board->GetComponent<CanvasGroup>();
  if (!group) return;
  group->alpha(to > 0.5f ? 0.0f : 1.0f);
  Ref<CanvasGroup> g(group);
  id = Tween::Fade(
           board, [g] { return g ? g->alpha() : 0.0f; },
           [g](float a) {
             if (g) g->alpha(a);
           },
           to, kBoardFadeSeconds)
           .IgnoreTimeScale();
}

void ScaleBoard(GameObject* board, TweenHandle& id, bool open, float duration) {
  id.Kill();
  if (!board) return;
  const float from = open ? 0.0f : 1.0f;
  board->transform().localScale({from, from, from});
  // 1 - from is the opposite end: 0 grows to 1, and 1 shrinks to 0. OutBack passes 1 before
  // settling; InBack swells slightly above 1 before shrinking.
  id = Tween::Scale(board, 1.0f - from, duration)
           .Ease(open ? Ease::OutBack : Ease::InBack)
           .IgnoreTimeScale();
}

}  // namespace

void InputState(GameObject* owner, CanvasGroup* canvas, bool open) {
  if (canvas) {
    canvas->blocksRaycasts = open;
    canvas->interactable = open;
  }
  ModalQueue& queue = ModalQueue::Current();
  queue.Freeze(owner, open);
  if (!open) queue.Close(owner);
  // Read after the queue was updated: while another freezing modal is open the scale is still 0
  // and the sound stays paused.
  if (CSSoundManager::instance) CSSoundManager::instance->PauseAll(Time::timeScale() == 0);
}

void ShowClosed(CanvasGroup* canvas, const Ref<Image>& backdrop, GameObject* board) {
  if (canvas) {
    canvas->blocksRaycasts = false;
    canvas->interactable = false;
  }
  if (backdrop) {
    Color c = backdrop->color();
    c.a = 0;
    backdrop->color(c);
  }
  if (board) board->transform().localScale({0, 0, 0});
}

void Open(GameObject* owner, const Ref<Image>& backdrop, GameObject* board, float alpha,
          float duration, Tweens& tweens) {
  FadeBackdrop(owner, backdrop, tweens.alpha, alpha, nullptr);
  FadeBoard(board, tweens.alphaBoard, 1);
  ScaleBoard(board, tweens.scale, true, duration);
}

void Close(GameObject* owner, const Ref<Image>& backdrop, GameObject* board, float duration,
           std::function<void()> done, Tweens& tweens) {
  ScaleBoard(board, tweens.scale, false, duration);
  FadeBoard(board, tweens.alphaBoard, 0);
  // Only the backdrop's step carries `done`, at 0.4 s; with a longer `duration` the board is still
  // scaling when it runs.
  FadeBackdrop(owner, backdrop, tweens.alpha, 0, std::move(done));
}

}  // namespace slots::ModalTransition
