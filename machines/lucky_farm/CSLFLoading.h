#pragma once
// The loading screen between the lobby and a machine: a second after it opens
// it loads the machine (direction In) or the lobby (Out) in the background and
// fills its bar in 0.9 s, whatever the real progress.
//
// The scene sets: progressBar. Each loading scene holds one loading screen of
// its machine's class.
#include <memory>
#include <string>

#include "core/CSLoadingState.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class AsyncOperation;
class CSLFProgressBar;

class CSLFLoading : public Component {
 public:
  static constexpr const char* kLobbyScene = "GameLobby";
  static constexpr float kDelay = 1.0f;
  static constexpr float kFill = 0.9f;

  // The one direction of the whole game (the top bar and the lobby write it).
  inline static CSLoadingState& state = CSLoadingDirection::state;

  Ref<CSLFProgressBar> progressBar;

  // Picks the scene by `state`.
  virtual void Load();
  void Load(const std::string& sceneName);

  // The scene a load was started for; empty until one was.
  const std::string& loading() const { return _loading; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::string _loading;
  std::shared_ptr<AsyncOperation> _operation;
};

}  // namespace slots
