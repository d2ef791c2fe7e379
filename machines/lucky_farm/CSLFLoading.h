#pragma once
// The loading screen between the lobby and a machine: a second after it opens
// it asks the scene manager to load the machine (direction In) or the lobby
// (Out) and fills its bar in 0.9 s, whatever the real progress.
//
// A machine that is not in the game yet is not loaded: the screen shows
// `comingSoon` (which says so and leads back to the lobby) and stays.
//
// The scene sets: machineScene (the machine's screen), progressBar, comingSoon
// (may be unset). Each loading scene holds one loading screen of its machine's class.
#include <memory>
#include <string>

#include "core/CSLoadingState.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class AsyncOperation;
class CSLFProgressBar;
class GameObject;

class CSLFLoading : public Component {
 public:
  static constexpr const char* kLobbyScene = "GameLobby";
  static constexpr float kDelay = 1.0f;
  static constexpr float kFill = 0.9f;

  // The one direction of the whole game (the top bar and the lobby write it).
  inline static CSLoadingState& state = CSLoadingDirection::state;

  std::string machineScene;
  Ref<CSLFProgressBar> progressBar;
  Ref<GameObject> comingSoon;

  // Picks the scene by `state`.
  void Load();
  void Load(const std::string& sceneName);
  // Back to the lobby from a machine that is not there (the coming-soon button).
  void OnBack();

  // The scene a load was started for; empty until one was.
  const std::string& loading() const { return _loading; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::string _loading;
  std::shared_ptr<AsyncOperation> _operation;  // only without a scene manager
};

}  // namespace slots
