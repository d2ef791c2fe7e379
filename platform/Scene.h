/*
 * Forwards scene registration, loading and the active scene's name to whichever World is current
 * at the call, holding no state itself, so one must be current first.
 */
#pragma once
// Scenes by name on the current World.
#include "platform/World.h"

namespace slots {

class SceneManager {
 public:
  static void Register(const std::string& name, SceneDefinition def) {
    World::Current().RegisterScene(name, std::move(def));
  }
  static void LoadScene(const std::string& name) { World::Current().LoadScene(name); }
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    return World::Current().LoadSceneAsync(name);
  }
  static const std::string& activeScene() { return World::Current().activeScene(); }
};

}  // namespace slots
