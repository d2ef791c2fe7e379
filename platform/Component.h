#pragma once
// A behaviour attached to a GameObject. The engine calls, in order: Awake when
// the object first becomes active; OnEnable each time it becomes active and
// enabled; Start once before its first Update; Update and LateUpdate every
// frame; OnDisable; OnDestroy (only if Awake ran).
#include "platform/Object.h"

namespace slots {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return _gameObject; }
  Transform& transform() const;
  bool enabled() const { return _enabled; }
  void enabled(bool value);
  // Active in the hierarchy and enabled: the engine is calling it every frame.
  bool isActiveAndEnabled() const { return _live; }

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _live = false;
  bool _destroyed = false;
  int _slot = -1;  // index in the world's update list while live
};

}  // namespace slots
