/*
 * Keeps one table of machine names and their scene builders, then turns the catalog into
 * registered scenes. AddMachineScenes must have run for a machine before RegisterMachineScenes,
 * which reads the table once per call.
 */
#include "scenes/MachineScenes.h"

#include <map>
#include <string>

#include "machines/MachineCatalog.h"
#include "machines/lucky_farm/CSLFLoading.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "scenes/MachineScreen.h"

namespace slots {
namespace {

// A function-local static is made on first use, so statics in other source files can add builders
// before main, in whatever order they run.
std::map<std::string, MachineSceneBuilders, std::less<>>& Builders() {
  static std::map<std::string, MachineSceneBuilders, std::less<>> builders;
  return builders;
}

}  // namespace

bool AddMachineScenes(std::string_view machine, MachineSceneBuilders builders) {
  return Builders().emplace(std::string(machine), builders).second;
}

const MachineSceneBuilders* FindMachineScenes(std::string_view machine) {
  const auto it = Builders().find(machine);
  return it == Builders().end() ? nullptr : &it->second;
}

void RegisterMachineScenes(World& world) {
  for (const MachineRow& row : MachineCatalog::All()) {
    const MachineSceneBuilders* b = FindMachineScenes(row.name);
    // A machine with only one of its two builders counts as having none.
    if (!b || !b->screen || !b->loading) {
      const std::string error = row.name + ": no scene builder for this machine";
      Debug::LogError(error);
      world.RegisterScene(row.scene, {[error] { BuildMachineCannotOpen(error); }, {}});
      world.RegisterScene(row.loadingScene, {[error] { BuildMachineCannotOpen(error); }, {}});
      continue;
    }
    world.RegisterScene(row.scene, {b->screen, {}});
    // The scene runs after this loop, so it keeps copies and looks the row up again.
    const std::string name = row.name;
    const auto loading = b->loading;
    world.RegisterScene(row.loadingScene, {[name, loading] {
                                             if (const MachineRow* r = MachineCatalog::Find(name))
                                               BuildMachineLoading(*r, loading);
                                           },
                                           {}});
  }
}

}  // namespace slots
