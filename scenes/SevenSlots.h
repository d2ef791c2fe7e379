#pragma once
// The Classic Seven machine screen ("SevenSlots") and, until the lobby is built,
// the placeholder "GameLobby" that leads back to it.
namespace slots {

class World;

void RegisterSevenSlots(World& world);

}  // namespace slots
