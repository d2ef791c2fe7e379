// Loading scenes for the machines that are not in the game yet: the lobby's
// tiles open them, and they say the machine is coming. A machine's own
// registration makes its real loading scene, and this one is then not made.
#include "machines/lucky_farm/CSLFLoading.h"
#include "machines/zombieland/CSZLLoading.h"
#include "platform/World.h"
#include "scenes/MachineScreen.h"
#include "scenes/Scenes.h"

namespace slots {

void RegisterMachineLoadings(World& world) {
  if (!world.HasScene("LuckyFarmLoading"))
    world.RegisterScene("LuckyFarmLoading",
                        {[] {
                           BuildMachineLoading(
                               "lucky_farm",
                               [](GameObject* go) { return go->AddComponent<CSLFLoading>(); },
                               "Lucky Farm");
                         },
                         {}});
  if (!world.HasScene("ZombielandLoading"))
    world.RegisterScene("ZombielandLoading",
                        {[] {
                           BuildMachineLoading(
                               "zombieland",
                               [](GameObject* go) { return go->AddComponent<CSZLLoading>(); },
                               "Zombieland");
                         },
                         {}});
}

}  // namespace slots
