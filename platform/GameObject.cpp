/*
 * Keeps components and child objects in step with the active state. An object is active in the
 * hierarchy only when its own flag and those of its ancestors are set; RefreshActive works that
 * out and carries it down the tree. SetActive and SetParent end in it, while Attach and
 * Component::enabled apply the same rule to a single component. The world does the enabling,
 * disabling and moving. Awake may destroy or switch objects, so state is checked again after it.
 */
#include "platform/GameObject.h"

#include "platform/World.h"

namespace slots {

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return World::Current().Create(std::move(name), parent);
}
void GameObject::Destroy(GameObject* go) {
  if (go) go->world().Destroy(go);
}
void GameObject::Destroy(Component* c) {
  if (c && c->gameObject()) c->gameObject()->world().Destroy(c);
}
void GameObject::DestroyImmediate(GameObject* go) {
  if (go) go->world().DestroyImmediate(go);
}
void GameObject::DontDestroyOnLoad(GameObject* go) {
  if (go) go->world().DontDestroyOnLoad(go);
}
GameObject* GameObject::FindWithTag(std::string_view tag) {
  return World::Current().FindWithTag(tag);
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return World::Current().FindGameObjectsWithTag(tag);
}

void GameObject::SetActive(bool value) {
  if (_destroyed || _activeSelf == value) return;
  _activeSelf = value;
  RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = _activeSelf && parentActive && !_destroyed;
  const bool was = _activeInHierarchy;
  _activeInHierarchy = now;
  if (now) {
    if (!_world->_building) {
      // Indexed because Awake may attach components, and growing the vector would invalidate
      // iterators.
      for (size_t i = 0; i < _components.size() && !_destroyed; ++i) {
        Component& c = *_components[i];
        if (c._destroyed) continue;
        // A disabled component is still awoken; only enabling waits for its flag. The mark is set
        // before the call so a nested refresh cannot wake it twice.
        if (!c._awoken) {
          c._awoken = true;
          c.Awake();
        }
        if (!_destroyed && !c._destroyed && c._enabled && !c._live && _activeInHierarchy)
          _world->EnableComponent(c);
      }
    }
  } else if (was) {
    for (size_t i = 0; i < _components.size(); ++i)
      if (_components[i]->_live) _world->DisableComponent(*_components[i]);
  }
  // Passes the current flag, not the one worked out at the top, as a callback above may have
  // switched this object.
  for (size_t i = 0; i < _children.size() && !_destroyed; ++i)
    _children[i]->RefreshActive(_activeInHierarchy);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref._gameObject = this;
  _components.push_back(std::move(c));
  // A component added to an inactive object waits for RefreshActive to wake it.
  if (_destroyed || !_activeInHierarchy || _world->_building) return;
  ref._awoken = true;
  ref.Awake();
  if (!_destroyed && !ref._destroyed && ref._enabled && !ref._live && _activeInHierarchy)
    _world->EnableComponent(ref);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (_destroyed || parent == _parent) return;
  for (GameObject* p = parent; p; p = p->_parent)
    if (p == this) return;  // would make a cycle
  // Read before the move and put back before RefreshActive, so components woken by the move see
  // the final position.
  const Vec3 world = _transform.position();
  auto self = _world->Detach(this);
  _world->Adopt(std::move(self), parent);
  if (worldPositionStays) _transform.position(world);
  RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

int GameObject::siblingIndex() const {
  // Scene roots and persistent roots are separate lists, so one of each can have index 0.
  const auto& list =
      _parent ? _parent->_children : (_persistent ? _world->_persistentRoots : _world->_sceneRoots);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  if (_destroyed) return;
  GameObject* parent = _parent;  // Detach clears it
  auto self = _world->Detach(this);
  _world->Adopt(std::move(self), parent, index);
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    // Follows only the first child with each name: for a/b, if the first a has no b, the result is
    // null even when a second a has one.
    for (const auto& ch : at->_children)
      if (!ch->_destroyed && ch->_name == name) {
        next = ch.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this object and gives null.
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::root() {
  GameObject* g = this;
  while (g->_parent) g = g->_parent;
  return g;
}

Transform& Component::transform() const {
  return _gameObject->transform();
}

void Component::enabled(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  // Before attachment only the flag changes, and Attach reads it later.
  if (!_gameObject || _destroyed) return;
  World& w = _gameObject->world();
  if (value && _gameObject->activeInHierarchy() && !w._building) {
    if (!_awoken) {
      _awoken = true;
      Awake();
    }
    if (!_destroyed && _enabled && !_live) w.EnableComponent(*this);
  } else if (!value && _live) {
    w.DisableComponent(*this);
  }
}

}  // namespace slots
