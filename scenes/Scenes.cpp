#include "scenes/Scenes.h"

#include "platform/World.h"

namespace slots {

void RegisterScenes(World& world) {
  RegisterGameValues();
  RegisterGallery(world);
  RegisterGameLoading(world);
  RegisterSevenSlots(world);
  RegisterMachineLoadings(world);
}

}  // namespace slots
