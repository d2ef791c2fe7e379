#pragma once
// Brings the online services up once per launch, while the start-up scene fills
// its bar: the device check, then the social network and sign-in services, the
// configuration defaults and the one configuration fetch of the launch.
#include <optional>
#include <string>

#include "online/DependencyCheck.h"
#include "platform/Event.h"
#include "platform/Singleton.h"

namespace slots {

class CSFirebaseManager : public Singleton<CSFirebaseManager> {
 public:
  // The hosted service's default application, recorded at start-up.
  inline static std::string app;
  // The check succeeded.
  inline static Event<> CheckForDependenciesCompleted;
  // The services are started and the defaults registered; the fetch follows.
  inline static Event<> FirebaseLoadedEvent;
  // The check failed: nothing else follows, so the start-up scene can go on
  // without online services rather than wait for ever.
  inline static Event<DependencyStatus> CheckForDependenciesFailed;

  // Starts the check; its completion runs on the main thread at a later frame.
  void CheckAndFixDependenciesAsync();
  void Load() { CheckAndFixDependenciesAsync(); }

  bool checking() const { return _pending.has_value(); }

 protected:
  void Update() override;

 private:
  void CheckCompleted(DependencyStatus status);
  void Loaded();
  // Where the social network's Init and the sign-in service's Loaded are
  // called, in this order, once those services exist.
  void StartSocialNetwork();
  void StartSignIn();

  std::optional<DependencyStatus> _pending;
};

}  // namespace slots
