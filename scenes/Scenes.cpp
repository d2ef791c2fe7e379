#include "scenes/Scenes.h"

#include "platform/World.h"

namespace slots {

void RegisterScenes(World& world) {
  RegisterGameValues();
  RegisterGallery(world);
  RegisterGameLobby(world);
  RegisterSevenSlots(world);
  RegisterLuckyFarm(world);
}

}  // namespace slots
