#pragma once
// Templates: a function that builds a fresh copy of an object tree under a parent,
// as a scene designer's template would be copied. Instantiate runs it inside
// World::Build, so the copy's Awake sees every reference the template sets.
// Named templates (effects that design data names) live in the current World.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/World.h"

namespace slots {

using Prefab = std::function<GameObject*(GameObject* parent)>;

// The copy, or null for an empty template.
inline GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr) {
  if (!prefab) return nullptr;
  GameObject* made = nullptr;
  World::Current().Build([&] { made = prefab(parent); });
  return made;
}

class PrefabLibrary final : public System {
 public:
  void Update(World&) override {}

  static PrefabLibrary& Current() { return World::Current().system<PrefabLibrary>(); }
  void Register(std::string name, Prefab prefab) { _prefabs[std::move(name)] = std::move(prefab); }
  // Null when nothing is registered under the name.
  const Prefab* Find(std::string_view name) const {
    auto it = _prefabs.find(name);
    return it == _prefabs.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Prefab, std::less<>> _prefabs;
};

}  // namespace slots
