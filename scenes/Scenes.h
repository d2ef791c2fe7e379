#pragma once
// Every scene of the game, registered by name on a World: the screens below, and
// each machine of the catalog (machines/MachineCatalog.h) with its loading scene,
// from the builders its scene file hands to AddMachineScenes (scenes/MachineScenes.h).
namespace slots {

class World;

// The scene `slots` opens when none is named: start-up, which leads to the lobby.
inline constexpr const char* kFirstScene = "GameLoading";

void RegisterScenes(World& world);

// Every piece of art and every kind of UI element on pages, for looking at.
void RegisterGallery(World& world);

// The game state scripts can print and assert (coins, xp, level, ...).
void RegisterGameValues();

// The lobby, "GameLobby": a tile for each machine of the catalog and the free coins.
void RegisterGameLobby(World& world);

// The start-up scene (kFirstScene).
void RegisterGameLoading(World& world);

}  // namespace slots
