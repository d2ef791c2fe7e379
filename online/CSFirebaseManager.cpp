/*
 * Starts the online services in a fixed order after a device check. The check's status waits in
 * _pending until Update hands it to CheckCompleted, which either reports a failure and stops or
 * goes on to Loaded. A missing social network or sign-in service is logged and passed over, but a
 * missing configuration service ends the start-up before FirebaseLoadedEvent.
 */
#include "online/CSFirebaseManager.h"

#include <map>

#include "online/CSFacebookManager.h"
#include "online/CSFirebaseAuth.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "platform/Log.h"

namespace slots {

void CSFirebaseManager::CheckAndFixDependenciesAsync() {
  if (_pending) return;  // one check at a time
  // The status is known already, but holding it for Update means that no event is raised inside
  // the caller's own call.
  _pending = ConfiguredDependencyStatus();
}

void CSFirebaseManager::Update() {
  if (!_pending) return;
  const DependencyStatus status = *_pending;
  // Cleared before the status is handled, so a listener may start another check from inside the
  // event.
  _pending.reset();
  CheckCompleted(status);
}

void CSFirebaseManager::CheckCompleted(DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                    ToString(status));
    if (!CheckForDependenciesFailed.empty()) CheckForDependenciesFailed.Invoke(status);
    return;
  }
  Debug::Log(ToString(status));
  if (!CheckForDependenciesCompleted.empty()) CheckForDependenciesCompleted.Invoke();
  Loaded();
}

void CSFirebaseManager::Loaded() {
  StartSocialNetwork();
  app = "[DEFAULT]";
  StartSignIn();
  auto* config = CSFirebaseRemoteConfig::instance;
  if (!config) {
    Debug::LogError("start-up: no remote configuration service, the built-in values stay");
    return;
  }
  std::map<std::string, ConfigDefault> defaults;
  for (const auto& [key, value] : CSFirebaseRemoteConfig::Defaults()) defaults.emplace(key, value);
  // Registered before the event and the fetch, so listeners can read values at once and a failed
  // fetch still leaves the defaults.
  config->Loaded(defaults);
  if (!FirebaseLoadedEvent.empty()) FirebaseLoadedEvent.Invoke();
  // Zero: every launch asks the server afresh.
  config->FetchDataAsync(TimeSpan{});
}

void CSFirebaseManager::StartSocialNetwork() {
  if (CSFacebookManager::instance)
    CSFacebookManager::instance->Init(nullptr);
  else
    Debug::LogError("start-up: no social network service");
}

void CSFirebaseManager::StartSignIn() {
  if (CSFirebaseAuth::instance)
    CSFirebaseAuth::instance->Loaded();
  else
    Debug::LogError("start-up: no sign-in service");
}

}  // namespace slots
