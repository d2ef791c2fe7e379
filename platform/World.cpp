/*
 * Runs a game world: it owns the object tree, drives components and systems once per Step, and
 * builds, swaps and frees scenes. Step walks the _live list, which enabling and disabling keep up
 * to date, then handles queued destruction and scene loads once _inFrame is false. Destruction has
 * two stages: TearDown runs the callbacks and marks the object, and the graveyards hold the memory
 * until a flush outside the frame. Scene loads reuse both halves, tearing down the old roots and
 * then waking the new ones through Build.
 */
#include "platform/World.h"

#include <algorithm>
#include <utility>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace slots {
namespace {
World* g_current = nullptr;
}

World::World() : _previous(g_current) {
  g_current = this;
}

// The order matters: TearDown still calls the systems and may run OnDestroy code that asks for
// World::Current(), so the systems are released after the objects and g_current is restored last.
// Worlds therefore nest and must end in the reverse order of their creation.
World::~World() {
  _pendingScene.clear();
  for (auto* roots : {&_sceneRoots, &_persistentRoots}) {
    while (!roots->empty()) {
      auto go = std::move(roots->back());
      roots->pop_back();
      TearDown(*go);
      _graveyard.push_back(std::move(go));
    }
  }
  _graveyard.clear();
  _componentGraveyard.clear();
  _systems.clear();
  g_current = _previous;
}

World& World::Current() {
  if (!g_current) {
    Debug::LogError("no World is running");
    std::abort();
  }
  return *g_current;
}

World* World::TryCurrent() {
  return g_current;
}

void World::AddSystem(std::type_index type, std::unique_ptr<System> s) {
  _systemIndex[type] = s.get();
  _systems.push_back(std::move(s));
  // The sort is stable, so systems with equal order() run in the order they were added.
  // _systemIndex keeps plain pointers, which stay valid because sorting moves the owners and not
  // the systems.
  std::stable_sort(_systems.begin(), _systems.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// --- frame loop

void World::Step(double unscaledSeconds) {
  if (unscaledSeconds < 0) unscaledSeconds = 0;
  _time.unscaledDeltaTime = unscaledSeconds;
  // The cap applies before the scale and to game time alone. A 2 s hitch at timeScale 0.5 gives a
  // deltaTime of 1/3 * 0.5, about 0.167, while unscaledTime advances by the full 2 s.
  _time.deltaTime = std::min(unscaledSeconds, _time.maximumDeltaTime) * _time.timeScale;
  _time.time += _time.deltaTime;
  _time.unscaledTime += unscaledSeconds;
  ++_time.frameCount;

  _inFrame = true;
  // The length is taken once, so a component enabled during this loop is appended past n and gets
  // its Start and first Update in a later pass. One disabled meanwhile leaves a null, which keeps
  // the other indices steady.
  for (size_t i = 0, n = _live.size(); i < n; ++i) {
    Component* c = _live[i];
    if (!c) continue;
    if (!c->_started) {
      c->_started = true;
      c->Start();
      // Start may have disabled the component or destroyed its object. Reading _live is still
      // valid then, because the graveyards are not emptied while _inFrame is true.
      if (!c->_live) continue;
    }
    c->Update();
  }
  for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Update(*this);
  for (size_t i = 0, n = _live.size(); i < n; ++i) {
    Component* c = _live[i];
    // Components enabled during this frame's updates are within this new length, but they have not
    // started and are passed over.
    if (c && c->_started) c->LateUpdate();
  }
  // Cleared before the flush, which frees the graveyards only when no frame is running.
  _inFrame = false;

  FlushDestroyed();
  const std::string before = _activeScene;
  // The name alone would miss a reload of the scene that is already active, so the build counter
  // is compared too.
  const uint64_t loads = _sceneLoads;
  PollAsyncLoads();
  if (!_pendingScene.empty()) {
    const std::string name = std::exchange(_pendingScene, {});
    ApplySceneLoad(name);
  }
  // Catches what the new scene's Awake and OnEnable calls queued for destruction.
  FlushDestroyed();
  CompactLive();
  // A scene built at the end of a frame is drawn right after it: its objects start
  // first, so that picture is not an unfinished one (white tiles, blank labels).
  if (_sceneLoads != loads || _activeScene != before) StartNew();
}

void World::StartNew() {
  _inFrame = true;  // a scene asked for in a Start waits for the next frame
  // In rounds, as frames would run them: the started get their late pass (the
  // screen's fit to the window) before what their Starts made starts in turn, so
  // that sees the laid-out screen. A few rounds: a Start that always makes more
  // is left to the frames.
  for (int round = 0; round < 4; ++round) {
    std::vector<size_t> started;  // slots: one emptied by a Start is skipped
    for (size_t i = 0, n = _live.size(); i < n; ++i) {
      Component* c = _live[i];
      if (!c || c->_started) continue;
      c->_started = true;
      c->Start();
      started.push_back(i);
    }
    if (started.empty()) break;
    for (size_t i : started)
      if (Component* c = _live[i]; c && c->_started) c->LateUpdate();
  }
  _inFrame = false;
  FlushDestroyed();
  CompactLive();
}

// Closes the gaps in place and renumbers the slots: [A, null, B] becomes [A, B] and B's _slot goes
// from 2 to 1. It must not run while a loop is walking _live by index.
void World::CompactLive() {
  if (!_liveDirty) return;
  size_t out = 0;
  for (Component* c : _live) {
    if (!c) continue;
    c->_slot = static_cast<int>(out);
    _live[out++] = c;
  }
  _live.resize(out);
  _liveDirty = false;
}

// --- objects

void World::Build(const std::function<void()>& make) {
  ++_building;
  make();
  // Nested builds leave the waking to the outermost one, so references set after an inner Build
  // are in place before any Awake it held back.
  if (--_building == 0) {
    // A service's Awake moves its object to the kept roots: walk a snapshot.
    std::vector<Ref<GameObject>> snapshot;
    for (GameObject* r : roots()) snapshot.emplace_back(r);
    for (auto& r : snapshot)
      if (GameObject* go = r.get()) WakeTree(*go);
  }
}

// Can be run again over a tree that is partly awake: _awoken and _live skip what is done. Each
// component gets Awake and then OnEnable before the next one, and an object's components come
// before its children. Inactive branches are left asleep. The loops use indices because a callback
// may add components or children.
void World::WakeTree(GameObject& go) {
  if (!go._activeInHierarchy || go._destroyed) return;
  for (size_t i = 0; i < go._components.size() && !go._destroyed; ++i) {
    Component& c = *go._components[i];
    if (c._destroyed) continue;
    if (!c._awoken) {
      c._awoken = true;
      c.Awake();
    }
    // Everything is checked again because Awake may have destroyed, disabled or switched off what
    // it belongs to.
    if (!go._destroyed && !c._destroyed && c._enabled && !c._live && go._activeInHierarchy)
      EnableComponent(c);
  }
  for (size_t i = 0; i < go._children.size() && !go._destroyed; ++i) WakeTree(*go._children[i]);
}

GameObject* World::Create(std::string name, GameObject* parent) {
  if (parent && parent->_destroyed) parent = nullptr;
  std::unique_ptr<GameObject> go(new GameObject(*this, std::move(name)));
  GameObject* raw = go.get();
  Adopt(std::move(go), parent);
  raw->_activeInHierarchy = parent ? parent->_activeInHierarchy : true;
  return raw;
}

// A negative index, or one at or past the end, appends; with three children, index 1 inserts
// before the second and index 3 appends. Persistence belongs to roots, so gaining a parent clears
// the flag.
void World::Adopt(std::unique_ptr<GameObject> go, GameObject* parent, int index) {
  GameObject* raw = go.get();
  raw->_parent = parent;
  std::vector<std::unique_ptr<GameObject>>* list;
  if (parent) {
    list = &parent->_children;
    raw->_persistent = false;
  } else {
    list = raw->_persistent ? &_persistentRoots : &_sceneRoots;
  }
  if (index < 0 || static_cast<size_t>(index) >= list->size())
    list->push_back(std::move(go));
  else
    list->insert(list->begin() + index, std::move(go));
}

// Hands ownership to the caller without running callbacks, or returns null if the object is not in
// its list. The list is chosen from _parent and _persistent, so both must still describe where the
// object is now.
std::unique_ptr<GameObject> World::Detach(GameObject* go) {
  auto& list =
      go->_parent ? go->_parent->_children : (go->_persistent ? _persistentRoots : _sceneRoots);
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == go) {
      auto owned = std::move(*it);
      list.erase(it);
      go->_parent = nullptr;
      return owned;
    }
  }
  return nullptr;
}

void World::EnableComponent(Component& c) {
  c._live = true;
  c._slot = static_cast<int>(_live.size());
  _live.push_back(&c);
  // Called last, when the component is already listed, so an OnEnable that disables it again finds
  // a valid slot to clear.
  c.OnEnable();
}

void World::DisableComponent(Component& c) {
  c._live = false;
  // The slot is emptied and not erased, since erasing would shift the components behind it under a
  // running loop and make their _slot values wrong.
  if (c._slot >= 0 && static_cast<size_t>(c._slot) < _live.size() && _live[c._slot] == &c)
    _live[c._slot] = nullptr;
  c._slot = -1;
  _liveDirty = true;
  c.OnDisable();
}

void World::Destroy(GameObject* go) {
  if (!go || go->_destroyed) return;
  _toDestroy.emplace_back(go);
}

void World::Destroy(Component* c) {
  if (!c || c->_destroyed) return;
  _componentsToDestroy.emplace_back(c);
}

void World::DestroyImmediate(GameObject* go) {
  if (!go || go->_destroyed) return;
  // Torn down before it is detached, so callbacks still see the object under its parent. If a
  // callback has already removed it, Detach returns null and nothing is buried twice.
  TearDown(*go);
  if (auto owned = Detach(go)) _graveyard.push_back(std::move(owned));
}

void World::TearDown(Component& c) {
  if (c._destroyed) return;
  if (c._live) DisableComponent(c);
  c._destroyed = true;
  // A component that never woke gets no OnDestroy, so OnDestroy can rely on Awake having run.
  if (c._awoken) c.OnDestroy();
  c.Expire();
}

void World::TearDown(GameObject& go) {
  if (go._destroyed) return;
  if (go._activeInHierarchy) {
    // OnDisable for the whole subtree first, as when it is switched off.
    go._activeSelf = false;
    go.RefreshActive(false);
  }
  // Set before the callbacks below, so a destroy call for this object from inside them returns at
  // once.
  go._destroyed = true;
  for (size_t i = 0; i < go._children.size(); ++i) TearDown(*go._children[i]);
  for (size_t i = 0; i < go._components.size(); ++i) TearDown(*go._components[i]);
  // Systems hear of the object after its children and components are finished but before it
  // expires, so they can still use it to find their own records.
  for (auto& s : _systems) s->OnObjectDestroyed(go);
  go.Expire();
}

void World::FlushDestroyed() {
  // OnDestroy may destroy more; repeat until nothing is queued.
  while (!_toDestroy.empty() || !_componentsToDestroy.empty()) {
    // Each queue is swapped out before it is walked, so an OnDestroy that queues more does not
    // grow the list under the loop.
    auto objects = std::exchange(_toDestroy, {});
    for (auto& ref : objects)
      if (GameObject* go = ref.get()) DestroyImmediate(go);
    auto comps = std::exchange(_componentsToDestroy, {});
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      GameObject* owner = c->_gameObject;
      TearDown(*c);
      auto& list = owner->_components;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          _componentGraveyard.push_back(std::move(*it));
          list.erase(it);
          break;
        }
    }
  }
  if (!_inFrame) {
    _graveyard.clear();
    _componentGraveyard.clear();
  }
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go || go->_destroyed) return;
  GameObject* root = go->root();
  if (root->_persistent) return;
  // Detached while _persistent is still false; setting the flag first would make Detach search the
  // wrong root list. The whole root moves, even when a nested object was passed.
  auto owned = Detach(root);
  root->_persistent = true;
  Adopt(std::move(owned), nullptr);
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  out.reserve(_persistentRoots.size() + _sceneRoots.size());
  for (const auto& g : _persistentRoots)
    if (!g->_destroyed) out.push_back(g.get());
  for (const auto& g : _sceneRoots)
    if (!g->_destroyed) out.push_back(g.get());
  return out;
}

namespace {
void CollectTagged(GameObject* go, std::string_view tag, std::vector<GameObject*>& out,
                   bool firstOnly) {
  // An inactive object hides its whole subtree from tag searches.
  if (!go->activeInHierarchy() || go->destroyed()) return;
  if (go->tag() == tag) {
    out.push_back(go);
    if (firstOnly) return;
  }
  for (size_t i = 0; i < go->childCount(); ++i) {
    CollectTagged(go->child(i), tag, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace

GameObject* World::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* r : roots()) {
    CollectTagged(r, tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* r : roots()) CollectTagged(r, tag, out, false);
  return out;
}

GameObject* World::FindPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* r : roots()) {
    if (r->name() != head) continue;
    if (slash == std::string_view::npos) return r;
    // Several roots may share a name, so a failed search goes on to the next one. For
    // "Canvas/BottomPanel/Spin" the head is "Canvas" and the root searches for "BottomPanel/Spin".
    if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// --- scenes

void World::RegisterScene(const std::string& name, SceneDefinition def) {
  // Registering a name again replaces its definition but keeps its build index.
  if (!_scenes.count(name)) _sceneOrder.push_back(name);
  _scenes[name] = std::move(def);
}

std::string World::SceneNameAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _sceneOrder.size()) return {};
  return _sceneOrder[static_cast<size_t>(index)];
}

std::shared_ptr<AsyncOperation> World::UnloadUnusedAssetsAsync() {
  auto op = std::make_shared<AsyncOperation>();
  op->_release = true;
  _asyncLoads.push_back(op);
  return op;
}

bool World::HasScene(const std::string& name) const {
  return _scenes.count(name) > 0;
}

void World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Debug::LogError("scene not found: " + name);
    return;
  }
  if (_inFrame)
    _pendingScene = name;
  else
    ApplySceneLoad(name);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->_scene = name;
  auto it = _scenes.find(name);
  if (it == _scenes.end()) {
    Debug::LogError("scene not found: " + name);
    op->_done = true;
    return op;
  }
  // Stored in reverse so that pop_back takes the sprites in their listed order.
  op->_pending.assign(it->second.sprites.rbegin(), it->second.sprites.rend());
  op->_total = op->_pending.size();
  _asyncLoads.push_back(op);
  return op;
}

void World::PollAsyncLoads() {
  // Preload a few of each scene's assets per frame so the frame stays short;
  // activation waits until the caller allows it, with progress held at 0.9.
  constexpr int kAssetsPerFrame = 4;
  for (size_t i = 0; i < _asyncLoads.size();) {
    // A copy of the pointer, because the scene built below may start another load and reallocate
    // _asyncLoads.
    auto op = _asyncLoads[i];
    if (op->_release) {
      Assets::UnloadUnusedAssets();
      op->_progress = 1;
      op->_done = true;
      _asyncLoads.erase(_asyncLoads.begin() + static_cast<long>(i));
      continue;
    }
    for (int k = 0; k < kAssetsPerFrame && !op->_pending.empty(); ++k) {
      op->_preloaded.push_back(Assets::LoadSprite(op->_pending.back()));
      op->_pending.pop_back();
    }
    const size_t loaded = op->_total - op->_pending.size();
    // Exactly 0.9 once everything is in: callers wait for that value.
    op->_progress = op->_pending.empty()
                        ? 0.9f
                        : 0.9f * static_cast<float>(loaded) / static_cast<float>(op->_total);
    if (op->_pending.empty() && op->_allow) {
      ApplySceneLoad(op->_scene);
      op->_progress = 1;
      op->_done = true;
      // Released after the scene is built: until then these references keep the preloaded sprites
      // from being dropped by the unload in ApplySceneLoad.
      op->_preloaded.clear();
      _asyncLoads.erase(_asyncLoads.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
}

void World::ApplySceneLoad(const std::string& sceneName) {
  // A copy: the name may live in an object of the scene torn down below.
  const std::string name = sceneName;
  auto it = _scenes.find(name);
  if (it == _scenes.end()) return;
  while (!_sceneRoots.empty()) {
    auto go = std::move(_sceneRoots.back());
    _sceneRoots.pop_back();
    TearDown(*go);
    _graveyard.push_back(std::move(go));
  }
  // Outside a frame this also frees the old scene's objects before the new ones are made.
  FlushDestroyed();
  _activeScene = name;
  ++_sceneLoads;
  const auto build = it->second.build;  // a builder may register scenes
  Build([&] {
    if (build) build();
    if (afterSceneBuild) afterSceneBuild();
  });
  CompactLive();
  // Runs after the build so that assets used by both scenes are held by the new objects and stay
  // cached.
  Assets::UnloadUnusedAssets();
}

}  // namespace slots
