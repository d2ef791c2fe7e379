#include "machines/lucky_farm/CSLFLoading.h"

#include <memory>

#include "core/CSSceneManager.h"
#include "machines/lucky_farm/CSLFProgressBar.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace slots {

void CSLFLoading::Awake() {
  if (comingSoon) comingSoon->SetActive(false);
}

void CSLFLoading::Start() {
  Tween::DelayedCall(gameObject(), kDelay, Guarded(this, [](CSLFLoading& l) { l.Load(); }));
}

void CSLFLoading::OnDestroy() {
  Tween::KillAll(gameObject());
}

void CSLFLoading::Load() {
  Load(state == CSLoadingState::In ? machineScene : kLobbyScene);
}

void CSLFLoading::Load(const std::string& sceneName) {
  Tween::KillAll(gameObject());
  World& world = World::Current();
  const Ref<CSLFProgressBar> bar = progressBar;
  Tween fill = Tween::Value(gameObject(), 0, 1, kFill).OnUpdate([bar](float v) {
    if (bar) bar->value(v);
  });
  if (!world.HasScene(sceneName)) {
    // A machine that is not in the game yet: say so rather than load nothing.
    Debug::LogWarning("loading: no scene " + sceneName);
    if (comingSoon) comingSoon->SetActive(true);
  } else if (_loading.empty()) {  // a second load waits for the first
    _loading = sceneName;
    if (auto* manager = CSSceneManager::instance) {
      manager->LoadScene(sceneName, [](float, bool) {});
    } else {
      // No scene manager (a loading scene opened on its own): load it here.
      Debug::LogWarning("loading: no scene manager, loading " + sceneName + " directly");
      _operation = world.LoadSceneAsync(sceneName);
      _operation->allowSceneActivation(false);
    }
  }
  // Without the scene manager the new scene waits for the full bar here.
  if (_operation)
    fill.OnComplete([self = Ref<CSLFLoading>(this)] {
      if (self && self->_operation) self->_operation->allowSceneActivation(true);
    });
}

void CSLFLoading::OnBack() {
  state = CSLoadingState::Out;
  _loading.clear();
  Load(kLobbyScene);
}

}  // namespace slots
