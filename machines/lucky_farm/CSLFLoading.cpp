#include "machines/lucky_farm/CSLFLoading.h"

#include <memory>

#include "machines/lucky_farm/CSLFProgressBar.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace slots {

void CSLFLoading::Start() {
  Ref<CSLFLoading> self(this);
  Tween::DelayedCall(gameObject(), kDelay, [self] {
    if (self) self->Load();
  });
}

void CSLFLoading::OnDestroy() {
  Tween::KillAll(gameObject());
}

void CSLFLoading::Load() {
  Load(state == CSLoadingState::In ? "LuckyFarm" : kLobbyScene);
}

void CSLFLoading::Load(const std::string& sceneName) {
  Tween::KillAll(gameObject());
  World& world = World::Current();
  // A scene that is not in the game is refused; a second load waits for the first.
  if (!world.HasScene(sceneName)) {
    Debug::LogWarning("loading: no scene " + sceneName);
  } else if (_loading.empty()) {
    _loading = sceneName;
    _operation = world.LoadSceneAsync(sceneName);
    // The new scene replaces this one once the bar is full, so the fill is seen.
    _operation->allowSceneActivation(false);
  }
  Ref<CSLFProgressBar> bar = progressBar;
  Tween::Value(gameObject(), 0, 1, kFill)
      .OnUpdate([bar](float v) {
        if (bar) bar->value(v);
      })
      .OnComplete([self = Ref<CSLFLoading>(this)] {
        if (self && self->_operation) self->_operation->allowSceneActivation(true);
      });
}

}  // namespace slots
