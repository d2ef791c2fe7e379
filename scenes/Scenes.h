#pragma once
// Every scene of the game, registered by name on a World. Each screen adds its
// scenes to RegisterScenes in Scenes.cpp.
namespace slots {

class World;

// The scene `slots` opens when none is named: start-up, which leads to the lobby.
inline constexpr const char* kFirstScene = "GameLoading";

void RegisterScenes(World& world);

// Every piece of art and every kind of UI element on pages, for looking at.
void RegisterGallery(World& world);

// The game state scripts can print and assert (coins, xp, level, ...).
void RegisterGameValues();

// The Classic Seven machine ("SevenSlots") and its loading scene.
void RegisterSevenSlots(World& world);
// The Zombieland machine ("Zombieland") and its loading scene.
void RegisterZombieland(World& world);

// The Lucky Farm machine ("LuckyFarm") with its mill bonus, and its loading scene.
void RegisterLuckyFarm(World& world);

// Until the lobby is built, the placeholder "GameLobby" that leads to the machines.
void RegisterGameLobby(World& world);

// The start-up scene (kFirstScene).
void RegisterGameLoading(World& world);

// The loading scenes of the machines whose own registration made none
// ("LuckyFarmLoading", "ZombielandLoading" until those machines come): they
// say the machine is coming and lead back to the lobby.
void RegisterMachineLoadings(World& world);

}  // namespace slots
