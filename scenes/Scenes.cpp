#include "scenes/Scenes.h"

#include "machines/CSSettle.h"
#include "platform/World.h"
#include "scenes/MachineScenes.h"
#include "ui/CSInterfaceHelpers.h"

namespace slots {

void RegisterScenes(World& world) {
  InstallSettlement();  // what a kill left in flight is settled when the save loads
  RegisterGameValues();
  RegisterGallery(world);
  RegisterGameLoading(world);
  RegisterGameLobby(world);
  RegisterMachineScenes(world);
  // Every button and switch of every screen clicks when tapped.
  world.afterSceneBuild = [&world] {
    for (GameObject* root : world.roots()) AddTapSounds(root);
  };
}

}  // namespace slots
