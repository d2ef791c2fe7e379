#pragma once
// Each machine's scene builders, found by its catalog name (machines/MachineCatalog.h).
// A machine's scene file hands them over from a static, so the file is all it takes:
//
//   const bool kScenes = AddMachineScenes("classic_seven", {BuildSevenSlots, [](GameObject* go) {
//     return go->AddComponent<CSCSLoading>();
//   }});
//
// RegisterMachineScenes then registers, for every row of the catalog, its machine screen
// under the row's scene and its loading screen under the row's loading scene.
#include <string_view>

namespace slots {

class CSLFLoading;
class GameObject;
class World;

struct MachineSceneBuilders {
  void (*screen)() = nullptr;                      // builds the machine screen
  CSLFLoading* (*loading)(GameObject*) = nullptr;  // adds its loading screen's component
};

// False when the machine already has builders (a name handed over twice).
bool AddMachineScenes(std::string_view machine, MachineSceneBuilders builders);
// The builders of `machine`; null when its scene file handed none over.
const MachineSceneBuilders* FindMachineScenes(std::string_view machine);

// Every machine of the catalog. A machine without builders opens on a screen that
// says so (and its name is logged as an error).
void RegisterMachineScenes(World& world);

}  // namespace slots
