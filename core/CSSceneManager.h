#pragma once
// Loads a scene in the background with one progress value: the first half is
// the release of assets nothing holds any more, the second the scene's own
// loading. One load at a time; a second request while one runs is dropped.
#include <functional>
#include <memory>
#include <string>

#include "platform/Singleton.h"

namespace slots {

class AsyncOperation;

class CSSceneManager : public Singleton<CSSceneManager> {
 public:
  // Raised once a frame while the load runs, always with completed false.
  using ProgressCallback = std::function<void(float progress, bool completed)>;

  // Ignored when the scene is not in the game or another load runs.
  void LoadScene(const std::string& sceneName, ProgressCallback callback);
  void LoadScene(int sceneIdx, ProgressCallback callback);

  bool loading() const { return _enable; }
  // The progress the callback was last given, 0..1.
  float progress() const;

  // Seconds a load lasts at least: the new scene is not shown before, so the
  // loading screen's bar is seen to fill. Set by the start-up scene.
  float minsec() const { return _minsec; }
  void minsec(float seconds) { _minsec = seconds > 0 ? seconds : 0; }

 protected:
  void Update() override;

 private:
  void Begin(ProgressCallback callback);
  void Reset();

  ProgressCallback _callback;
  std::shared_ptr<AsyncOperation> _sceneAsync;
  std::shared_ptr<AsyncOperation> _assetAsync;
  float _minsec = 0;
  float _elapsed = 0;
  std::string _sceneName;
  int _sceneIdx = -1;
  float _sceneProgress = 0;
  float _assetProgress = 0;
  bool _sceneComplete = false;
  bool _assetComplete = false;
  bool _enable = false;
};

}  // namespace slots
