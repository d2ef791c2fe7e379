/*
 * Runs a scene load as a sequence of steps driven by Update. LoadScene records the target and
 * Begin starts the asset release; Update waits for that, starts the scene load with activation
 * held back, and ends once both parts are done and the minimum time has passed. A set _callback
 * marks a load in progress, and Reset clears it for the next one.
 */
#include "core/CSSceneManager.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace slots {
namespace {

// Treats 0.9 as complete, the same mark Update uses for a scene that is ready, and scales to half
// the bar: 0.45 gives 0.25, and 0.9 or more gives 0.5.
float Half(float progress) {
  return std::clamp(progress / 0.9f, 0.0f, 1.0f) * 0.5f;
}

}  // namespace

void CSSceneManager::LoadScene(const std::string& sceneName, ProgressCallback callback) {
  if (!World::Current().HasScene(sceneName)) {
    Debug::LogWarning("scene manager: no scene " + sceneName);
    return;
  }
  if (_callback) return;
  _sceneName = sceneName;
  _sceneIdx = -1;
  Begin(std::move(callback));
}

void CSSceneManager::LoadScene(int sceneIdx, ProgressCallback callback) {
  if (_callback) return;
  // An empty name is what tells Update to look the scene up by its index.
  _sceneName.clear();
  _sceneIdx = sceneIdx;
  Begin(std::move(callback));
}

void CSSceneManager::Begin(ProgressCallback callback) {
  // An empty callback would leave the load idle for ever; it stands for "no interest".
  _callback = callback ? std::move(callback) : [](float, bool) {};
  _assetAsync = World::Current().UnloadUnusedAssetsAsync();
  _sceneAsync.reset();
  _elapsed = 0;
  _sceneProgress = _assetProgress = 0;
  _sceneComplete = _assetComplete = false;
  _enable = true;
}

float CSSceneManager::progress() const {
  return std::clamp(_sceneProgress + _assetProgress, 0.0f, 1.0f);
}

void CSSceneManager::Update() {
  if (!_enable || !_callback) return;
  if (_assetAsync) {
    _assetProgress = Half(_assetAsync->progress());
    Debug::Log("_assetAsync " + std::to_string(_assetAsync->progress()));
    if (_assetAsync->isDone()) _assetComplete = true;
  }
  // A set _sceneAsync keeps this step from running twice. _assetComplete and _assetProgress keep
  // their values after _assetAsync is dropped, so the first half of the bar stays filled.
  if (_assetComplete && !_sceneAsync) {
    _assetAsync.reset();
    World& world = World::Current();
    const std::string name = _sceneName.empty() ? world.SceneNameAt(_sceneIdx) : _sceneName;
    _sceneAsync = world.LoadSceneAsync(name);
    _sceneAsync->allowSceneActivation(false);
  }
  _elapsed += Time::unscaledDeltaTime();
  if (_sceneAsync) {
    _sceneProgress = Half(_sceneAsync->progress());
    if (_sceneAsync->progress() >= 0.9f || _sceneAsync->isDone()) {
      _sceneComplete = true;
      // Held back until the shortest load has passed, so the new scene never
      // cuts a loading screen's fill short.
      if (_elapsed >= _minsec) _sceneAsync->allowSceneActivation(true);
    }
  }
  // The callback gets no final call; a listener learns of the end when loading() turns false.
  if (_elapsed >= _minsec && _assetComplete && _sceneComplete) {
    Debug::Log("completed");
    Reset();
    return;
  }
  _callback(progress(), false);
}

void CSSceneManager::Reset() {
  _callback = nullptr;
  _sceneAsync.reset();
  _assetAsync.reset();
  _sceneName.clear();
  _sceneIdx = -1;
  _elapsed = 0;
  _sceneProgress = _assetProgress = 0;
  _sceneComplete = _assetComplete = false;
  _enable = false;
}

}  // namespace slots
