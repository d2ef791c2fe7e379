#pragma once
// Which way the machine loading scenes go: In loads the machine, Out goes back
// to the lobby. One value for the whole game; the lobby writes In before it
// opens a machine, the machine's top bar writes Out before it leaves.
#include <cstdint>

namespace slots {

enum class CSLoadingState : int32_t { In = 0, Out = 1 };

// The machine loading screen's direction. The loading screen (CSLFLoading)
// reads it through its own `state`, which names this value.
struct CSLoadingDirection {
  inline static CSLoadingState state = CSLoadingState::In;
};

}  // namespace slots
