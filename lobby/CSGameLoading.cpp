/*
 * Moves the start-up progress bar on signals from the online services and loads the lobby once the
 * last fill ends. Each signal restarts the fill from the bar's current value; a fetched
 * configuration, a failed check, a missing manager or a timeout starts the last one. From then on
 * _lastFill turns every later signal away, so the lobby is loaded once.
 */
#include "lobby/CSGameLoading.h"

#include "machines/lucky_farm/CSLFProgressBar.h"
#include "online/CSFirebaseManager.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace slots {

void CSGameLoading::OnEnable() {
  const Ref<CSGameLoading> self(this);
  // The handle tests keep a repeated enable from adding a second handler. The handlers are removed
  // in OnDestroy, so disabling the component does not detach them.
  if (!_dependencies)
    _dependencies =
        CSFirebaseManager::CheckForDependenciesCompleted.Add(self, &CSGameLoading::OnDependencies);
  if (!_loaded)
    _loaded = CSFirebaseManager::FirebaseLoadedEvent.Add(self, &CSGameLoading::OnLoaded);
  if (!_fetched)
    _fetched = CSFirebaseRemoteConfig::FetchConfigCompleted.Add(self, &CSGameLoading::OnFetched);
  if (!_failed)
    _failed = CSFirebaseManager::CheckForDependenciesFailed.Add(self, &CSGameLoading::OnFailed);
}

void CSGameLoading::OnDestroy() {
  CSFirebaseManager::CheckForDependenciesCompleted.Remove(_dependencies);
  CSFirebaseManager::FirebaseLoadedEvent.Remove(_loaded);
  CSFirebaseRemoteConfig::FetchConfigCompleted.Remove(_fetched);
  CSFirebaseManager::CheckForDependenciesFailed.Remove(_failed);
  _fill.Kill();
}

void CSGameLoading::Start() {
  if (auto* manager = CSFirebaseManager::instance) {
    manager->CheckAndFixDependenciesAsync();
    // If the check fails within the call above, _lastFill is already set and this fill is ignored.
    Fill(1.5f);
  } else {
    GoOn("start-up: no online services in this scene; going on with the built-in configuration");
  }
}

void CSGameLoading::Update() {
  if (_lastFill) return;
  // Unscaled time, so a changed or stopped time scale cannot hold up the timeout.
  _waited += Time::unscaledDeltaTime();
  if (_waited >= giveUpSeconds)
    GoOn("start-up: the online services did not finish in " +
         std::to_string(static_cast<int>(giveUpSeconds)) +
         " s; going on with the configuration as it stands");
}

void CSGameLoading::Fill(float seconds, bool thenLobby) {
  // A later signal while the last fill runs changes nothing: the lobby is next.
  if (_lastFill) return;
  _lastFill = thenLobby;
  _fill.Kill();
  const Ref<CSLFProgressBar> bar = progressBar;
  // Starting from the shown value keeps the bar from jumping back: at 0.6, a 0.5 s fill covers
  // only the remaining 0.4. A full bar simply stays full.
  const float from = bar ? bar->value() : 0.0f;
  Tween fill = Tween::Value(gameObject(), from, 1, seconds)
                   .OnUpdate([bar](float v) {
                     if (bar) bar->value(v);
                   })
                   .IgnoreTimeScale();
  if (thenLobby)
    fill.OnComplete([self = Ref<CSGameLoading>(this)] {
      if (!self || self->_leaving) return;
      self->_leaving = true;
      // A beat with the bar full before the lobby replaces it.
      Tween::DelayedCall(self->gameObject(), kFullBarSeconds, [] {
        World::Current().LoadSceneAsync(kLobbyScene);
      }).IgnoreTimeScale();
    });
  _fill = fill;
}

void CSGameLoading::GoOn(const std::string& why) {
  if (_lastFill) return;
  Debug::LogWarning(why);
  // The lobby's load starts about 0.7 s after this: 0.5 s of filling and 0.2 s with the bar full.
  Fill(kLastFillSeconds, true);
}

void CSGameLoading::OnDependencies() {
  Fill(0.5f);
}

void CSGameLoading::OnLoaded() {
  Fill(1);
}

// The task's result is not examined: a completed fetch leads to the lobby whatever it brought.
void CSGameLoading::OnFetched(const FetchTask&) {
  Fill(kLastFillSeconds, true);
}

void CSGameLoading::OnFailed(DependencyStatus status) {
  GoOn(std::string("start-up: online services unavailable (") + ToString(status) +
       "); going on with the built-in configuration");
}

}  // namespace slots
