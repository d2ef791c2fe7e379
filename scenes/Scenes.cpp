#include "scenes/Scenes.h"

#include "platform/World.h"

namespace slots {

void RegisterScenes(World& world) {
  RegisterGameValues();
  RegisterGallery(world);
  RegisterGameLoading(world);
  RegisterGameLobby(world);
  RegisterSevenSlots(world);
  RegisterZombieland(world);
  RegisterMachineLoadings(world);
}

}  // namespace slots
