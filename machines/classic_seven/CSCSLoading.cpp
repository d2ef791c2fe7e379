/*
 * Chooses the scene to load from the loading state: the machine's for In, the lobby's otherwise.
 */
#include "machines/classic_seven/CSCSLoading.h"

namespace slots {

void CSCSLoading::Load() {
  CSLFLoading::Load(state == CSLoadingState::In ? "SevenSlots" : kLobbyScene);
}

}  // namespace slots
