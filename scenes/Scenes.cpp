#include "scenes/Scenes.h"

#include "platform/World.h"

namespace slots {

void RegisterScenes(World& world) {
  RegisterGameValues();
  RegisterGallery(world);
  RegisterGameLoading(world);
  RegisterGameLobby(world);
  RegisterSevenSlots(world);
  RegisterLuckyFarm(world);
  RegisterMachineLoadings(world);  // after the machines: only those still to come
}

}  // namespace slots
