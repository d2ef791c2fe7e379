#pragma once
// The start-up scene: asks the online services to start and fills its bar on
// each of their signals (device check, services loaded, configuration
// fetched); the last fill leads to the lobby.
//
// Without online services no further signal would come, so a failed device
// check goes on to the lobby with the built-in configuration, and so does a
// start-up that has not finished after `giveUpSeconds`; the log says why.
//
// The scene sets: progressBar.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace slots {

class CSLFProgressBar;
class FetchTask;
enum class DependencyStatus;

class CSGameLoading : public Component {
 public:
  static constexpr const char* kLobbyScene = "GameLobby";
  static constexpr float kFullBarSeconds = 0.2f;
  // The fill that leads to the lobby: brisk, as the player is waiting for nothing else.
  static constexpr float kLastFillSeconds = 0.5f;

  Ref<CSLFProgressBar> progressBar;
  // Real seconds after which start-up stops waiting for the online services.
  float giveUpSeconds = 20;

  // The lobby's load has been started.
  bool leaving() const { return _leaving; }

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Restarts the fill from where the bar stands to full over `seconds`.
  void Fill(float seconds, bool thenLobby = false);
  void GoOn(const std::string& why);
  void OnDependencies();
  void OnLoaded();
  void OnFetched(const FetchTask& task);
  void OnFailed(DependencyStatus status);

  EventHandle _dependencies, _loaded, _fetched, _failed;
  TweenHandle _fill;
  float _waited = 0;
  bool _leaving = false;
  bool _lastFill = false;
};

}  // namespace slots
