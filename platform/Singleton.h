#pragma once
// The service rule: the first copy becomes `instance` and survives scene
// changes; a later copy destroys its own object at once.
#include "platform/GameObject.h"

namespace slots {

template <class T>
class Singleton : public Component {
 public:
  inline static T* instance = nullptr;

 protected:
  void Awake() override { ClaimInstance(); }
  void OnDestroy() override { ReleaseInstance(); }

  // False when another copy holds the instance: this object is already destroyed.
  bool ClaimInstance() {
    if (instance && instance != static_cast<T*>(this)) {
      GameObject::DestroyImmediate(gameObject());
      return false;
    }
    instance = static_cast<T*>(this);
    GameObject::DontDestroyOnLoad(gameObject());
    return true;
  }
  void ReleaseInstance() {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }
};

}  // namespace slots
