#include "panels/CSInfo.h"

#include "core/CSSoundManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace slots {

void CSInfo::Awake() {
  _background = gameObject()->GetComponent<Image>();
  _canvas = gameObject()->GetComponent<CanvasGroup>();
  // Closed: letting input through to the machine.
  if (_canvas) {
    _canvas->blocksRaycasts = false;
    _canvas->interactable = false;
  }
}

void CSInfo::active(bool value) {
  if (_active == value) return;
  _active = value;
  InputState(value);
}

void CSInfo::InputState(bool value) {
  if (_canvas) {
    _canvas->blocksRaycasts = value;
    _canvas->interactable = value;
  }
  Time::timeScale(value ? 0.0f : 1.0f);
  if (CSSoundManager::instance) CSSoundManager::instance->PauseAll(value);
}

void CSInfo::BackgroundFade(float value, float seconds, std::function<void()> done) {
  Tween::Kill(_alphaId);
  _alphaId = 0;
  if (!_background) {
    if (done)
      _alphaId = Tween::DelayedCall(gameObject(), seconds, std::move(done)).IgnoreTimeScale().Id();
    return;
  }
  Color c = _background->color();
  if (value > 0.5f) c.a = 0;
  _background->color(c);
  Ref<Image> image = _background;
  auto tween =
      Tween::Value(gameObject(), c.a, value, seconds).IgnoreTimeScale().OnUpdate([image](float a) {
        if (!image) return;
        Color now = image->color();
        now.a = a;
        image->color(now);
      });
  if (done) tween.OnComplete(std::move(done));
  _alphaId = tween.Id();
}

void CSInfo::BoardFade(float value) {
  Tween::Kill(_alphaBoardId);
  _alphaBoardId = 0;
  if (!board) return;
  CanvasGroup* group = board->GetComponent<CanvasGroup>();
  if (!group) return;
  group->alpha(value > 0.5f ? 0.0f : 1.0f);
  Ref<CanvasGroup> g(group);
  _alphaBoardId = Tween::Fade(
                      board.get(), [g] { return g ? g->alpha() : 0.0f; },
                      [g](float a) {
                        if (g) g->alpha(a);
                      },
                      value, 0.3f)
                      .IgnoreTimeScale()
                      .Id();
}

void CSInfo::Appear(float alpha) {
  if (!_active) active(true);
  BackgroundFade(alpha, 0.4f, nullptr);
  BoardFade(1);
  Tween::Kill(_scaleId);
  _scaleId = 0;
  if (board) {
    board->transform().localScale({0, 0, 0});
    _scaleId = Tween::Scale(board.get(), 1.0f, duration).Ease(Ease::OutBack).IgnoreTimeScale().Id();
  }
}

void CSInfo::Disappear(std::function<void()> callback) {
  Tween::Kill(_scaleId);
  _scaleId = 0;
  if (board) {
    board->transform().localScale({1, 1, 1});
    _scaleId = Tween::Scale(board.get(), 0.0f, duration).Ease(Ease::InBack).IgnoreTimeScale().Id();
  }
  BoardFade(0);
  BackgroundFade(0, 0.4f, std::move(callback));
}

void CSInfo::OnClose() {
  Ref<CSInfo> self(this);
  Disappear([self] {
    if (self && self->_active) self->active(false);
  });
}

}  // namespace slots
