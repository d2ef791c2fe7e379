#include "scenes/Scenes.h"

#include "machines/CSSettle.h"
#include "platform/World.h"

namespace slots {

void RegisterScenes(World& world) {
  InstallSettlement();  // what a kill left in flight is settled when the save loads
  RegisterGameValues();
  RegisterGallery(world);
  RegisterGameLoading(world);
  RegisterGameLobby(world);
  RegisterSevenSlots(world);
  RegisterZombieland(world);
  RegisterMachineLoadings(world);
}

}  // namespace slots
