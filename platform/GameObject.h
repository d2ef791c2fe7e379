#pragma once
// A node of the scene tree: name, tag, layer, active flag, children, components
// and a UI transform. Objects are owned by their parent (or their scene) and
// destroyed by the World; hold Ref<GameObject> to keep a handle that can expire.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace slots {

class World;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  // Created active, under `parent`, or as a root of the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // At the end of the frame; the object is inactive from now on.
  static void Destroy(GameObject* go);
  static void Destroy(Component* c);
  // Now: callbacks run and every Ref reads empty at once; memory is freed at the end of the frame.
  static void DestroyImmediate(GameObject* go);
  // The object's root survives scene changes.
  static void DontDestroyOnLoad(GameObject* go);
  // First active object with the tag, in hierarchy order; null when none.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  const std::string& name() const { return _name; }
  void name(std::string v) { _name = std::move(v); }
  const std::string& tag() const { return _tag; }
  void tag(std::string v) { _tag = std::move(v); }
  int layer() const { return _layer; }
  void layer(int v) { _layer = v; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool value);
  bool destroyed() const { return _destroyed; }

  GameObject* parent() const { return _parent; }
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  size_t childCount() const { return _children.size(); }
  GameObject* child(size_t i) const { return _children[i].get(); }
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  // Child lookup by path of names: "Layout/Double". Inactive children count.
  GameObject* Find(std::string_view path) const;
  GameObject* root();

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  World& world() const { return *_world; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : _children)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->_parent)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  friend class World;
  GameObject(World& world, std::string name);
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : _children) ch->CollectInChildren<T>(out, includeInactive);
  }

  World* _world;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _destroyed = false;
  bool _persistent = false;  // a root kept across scene changes
  GameObject* _parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  Transform _transform{*this};
};

}  // namespace slots
