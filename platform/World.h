#pragma once
// The running game: the scene tree, the frame loop, time, scenes and the
// engine systems (tweens, input, ...). One World is current at a time; the
// static helpers (Time, SceneManager, GameObject::Create) act on it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/GameObject.h"

namespace slots {

struct SpriteAsset;

struct FrameTime {
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double timeScale = 1;
  double maximumDeltaTime = 1.0 / 3.0;  // a long hitch is not replayed as one huge step
  int64_t frameCount = 0;
  int targetFrameRate = 60;
};

// An engine service updated once per frame, after the components' Update.
class System {
 public:
  virtual ~System() = default;
  virtual void Update(World& world) = 0;
  // Lower runs first.
  virtual int order() const { return 0; }
  // An object is being destroyed: drop what refers to it.
  virtual void OnObjectDestroyed(GameObject&) {}
};

class AsyncOperation {
 public:
  float progress() const { return _progress; }
  bool isDone() const { return _done; }
  bool allowSceneActivation() const { return _allow; }
  void allowSceneActivation(bool v) { _allow = v; }
  const std::string& sceneName() const { return _scene; }

 private:
  friend class World;
  std::string _scene;
  std::vector<std::string> _pending;  // assets still to preload
  std::vector<std::shared_ptr<const SpriteAsset>> _preloaded;
  bool _release = false;  // releases unused assets instead of loading a scene
  size_t _total = 0;
  float _progress = 0;
  bool _allow = true;
  bool _done = false;
};

struct SceneDefinition {
  std::function<void()> build;       // makes the scene's objects
  std::vector<std::string> sprites;  // preloaded by a background load
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* TryCurrent();

  // --- the frame loop
  // One frame of `unscaledSeconds` real time: components' Update, systems,
  // LateUpdate, then deferred destruction and scene changes.
  void Step(double unscaledSeconds);
  FrameTime& time() { return _time; }
  const FrameTime& time() const { return _time; }
  bool inFrame() const { return _inFrame; }

  // --- objects
  // Runs `make` with Awake and OnEnable held back until it returns, so code can
  // create objects and set their references first, as a scene designer would.
  void Build(const std::function<void()>& make);
  GameObject* Create(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* go);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);
  // Roots in drawing order: kept objects first, then the active scene's.
  std::vector<GameObject*> roots() const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Path from a root: "Canvas/BottomPanel/Spin".
  GameObject* FindPath(std::string_view path) const;

  // --- scenes
  void RegisterScene(const std::string& name, SceneDefinition def);
  bool HasScene(const std::string& name) const;
  // At the end of the current frame, or now when called between frames.
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  const std::string& activeScene() const { return _activeScene; }
  // Runs after each scene's builder, before its objects wake: what every screen gets.
  std::function<void()> afterSceneBuild;
  // Scenes by build index: the order they were first registered in; empty
  // text for an index out of range.
  std::string SceneNameAt(int index) const;
  // Drops cached assets nothing holds, at the next frame's poll.
  std::shared_ptr<AsyncOperation> UnloadUnusedAssetsAsync();

  // --- systems
  template <class S>
  S& system() {
    auto it = _systemIndex.find(typeid(S));
    if (it != _systemIndex.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>();
    S& ref = *s;
    AddSystem(typeid(S), std::move(s));
    return ref;
  }
  template <class S>
  S* findSystem() const {
    auto it = _systemIndex.find(typeid(S));
    return it == _systemIndex.end() ? nullptr : static_cast<S*>(it->second);
  }

 private:
  friend class GameObject;
  friend class Component;
  void AddSystem(std::type_index type, std::unique_ptr<System> s);
  void Adopt(std::unique_ptr<GameObject> go, GameObject* parent, int index = -1);
  std::unique_ptr<GameObject> Detach(GameObject* go);
  void Activate(GameObject& go);
  void Deactivate(GameObject& go);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void TearDown(GameObject& go);  // disable, OnDestroy, expire: whole subtree
  void TearDown(Component& c);
  void FlushDestroyed();
  void ApplySceneLoad(const std::string& name);
  void PollAsyncLoads();
  void CompactLive();
  void StartNew();  // Start() of every live component that has not had it
  void WakeTree(GameObject& go);

  FrameTime _time;
  int _building = 0;
  bool _inFrame = false;
  std::vector<std::unique_ptr<GameObject>> _persistentRoots;
  std::vector<std::unique_ptr<GameObject>> _sceneRoots;
  std::vector<Component*> _live;  // update list; null slots are compacted between frames
  bool _liveDirty = false;
  std::vector<Ref<GameObject>> _toDestroy;
  std::vector<Ref<Component>> _componentsToDestroy;
  std::vector<std::unique_ptr<GameObject>> _graveyard;
  std::vector<std::unique_ptr<Component>> _componentGraveyard;
  std::map<std::string, SceneDefinition> _scenes;
  std::vector<std::string> _sceneOrder;
  std::string _activeScene;
  std::string _pendingScene;
  uint64_t _sceneLoads = 0;  // scenes built so far (the same scene again counts)
  std::vector<std::shared_ptr<AsyncOperation>> _asyncLoads;
  std::vector<std::unique_ptr<System>> _systems;
  std::map<std::type_index, System*> _systemIndex;
  World* _previous = nullptr;
};

}  // namespace slots
