#include "lobby/CSAppear.h"

#include "core/CSSoundManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace slots {

void CSAppear::FindParts() {
  if (_found) return;
  _found = true;
  _board = gameObject()->Find("Board");
  _background = gameObject()->GetComponent<Image>();
  _canvas = gameObject()->GetComponent<CanvasGroup>();
}

void CSAppear::Start() {
  FindParts();
  // Closed at start: nothing shows and nothing beneath is blocked. A panel
  // opened before its first frame keeps its opening.
  if (_active) return;
  if (_canvas) {
    _canvas->blocksRaycasts = false;
    _canvas->interactable = false;
  }
  if (_background) {
    Color c = _background->color();
    c.a = 0;
    _background->color(c);
  }
  if (_board) _board->transform().localScale({0, 0, 0});
}

void CSAppear::active(bool value) {
  if (_active == value) return;
  _active = value;
  CanvasStatus(value);
}

void CSAppear::CanvasStatus(bool value) {
  FindParts();
  if (_canvas) {
    _canvas->blocksRaycasts = value;
    _canvas->interactable = value;
  }
  Time::timeScale(value ? 0.0f : 1.0f);
  if (CSSoundManager::instance) CSSoundManager::instance->PauseAll(value);
}

void CSAppear::FadeBackground(float to, float seconds, std::function<void()> done) {
  Tween::Kill(_alphaId);
  _alphaId = 0;
  if (!_background) {
    if (done)
      _alphaId = Tween::DelayedCall(gameObject(), seconds, std::move(done)).IgnoreTimeScale().Id();
    return;
  }
  Color c = _background->color();
  // Fading in starts from nothing; fading out from where it stands.
  if (to > 0.5f) c.a = 0;
  _background->color(c);
  Ref<Image> image = _background;
  auto tween =
      Tween::Value(gameObject(), c.a, to, seconds).IgnoreTimeScale().OnUpdate([image](float a) {
        if (!image) return;
        Color now = image->color();
        now.a = a;
        image->color(now);
      });
  if (done) tween.OnComplete(std::move(done));
  _alphaId = tween.Id();
}

void CSAppear::FadeBoard(float to, float seconds) {
  Tween::Kill(_alphaBoardId);
  _alphaBoardId = 0;
  if (!_board) return;
  CanvasGroup* group = _board->GetComponent<CanvasGroup>();
  if (!group) return;
  group->alpha(to > 0.5f ? 0.0f : 1.0f);
  Ref<CanvasGroup> g(group);
  _alphaBoardId = Tween::Fade(
                      _board.get(), [g] { return g ? g->alpha() : 0.0f; },
                      [g](float a) {
                        if (g) g->alpha(a);
                      },
                      to, seconds)
                      .IgnoreTimeScale()
                      .Id();
}

void CSAppear::Appear() {
  FindParts();
  if (!_active) active(true);
  FadeBackground(0.75f, 0.4f, nullptr);
  FadeBoard(1, 0.3f);
  Tween::Kill(_scaleId);
  _scaleId = 0;
  if (_board) {
    _board->transform().localScale({0, 0, 0});
    _scaleId =
        Tween::Scale(_board.get(), 1.0f, duration).Ease(Ease::OutBack).IgnoreTimeScale().Id();
  }
}

void CSAppear::Disappear(std::function<void()> callback) {
  FindParts();
  Tween::Kill(_scaleId);
  _scaleId = 0;
  if (_board) {
    _board->transform().localScale({1, 1, 1});
    _scaleId = Tween::Scale(_board.get(), 0.0f, duration).Ease(Ease::InBack).IgnoreTimeScale().Id();
  }
  FadeBoard(0, 0.3f);
  FadeBackground(0, 0.4f, std::move(callback));
}

void CSAppear::OnClose() {
  Ref<CSAppear> self(this);
  Disappear([self] {
    if (!self) return;
    self->active(false);
    auto callback = std::move(self->_onCloseCallback);
    self->_onCloseCallback = nullptr;
    if (callback) callback();
  });
}

}  // namespace slots
