/*
 * Picks the scene to load: Zombieland on the way in, the lobby otherwise.
 */
#include "machines/zombieland/CSZLLoading.h"

namespace slots {

void CSZLLoading::Load() {
  CSLFLoading::Load(state == CSLoadingState::In ? "Zombieland" : kLobbyScene);
}

}  // namespace slots
