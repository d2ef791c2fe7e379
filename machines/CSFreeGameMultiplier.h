#pragma once
// What one free spin adds to a multiplier free game's win (the multiplier free-game
// panels' SetWin): the spin's win times the multiplier, or the win itself while the
// multiplier is 0 or 1.
#include <cstdint>

namespace slots {

template <class Coins>
constexpr Coins CSMultipliedWin(Coins value, int32_t multiplier) {
  return multiplier > 1 ? static_cast<Coins>(multiplier) * value : value;
}

}  // namespace slots
