#pragma once
// Classic Seven's free-game panel: the multiplier panel with the total bet.
#include "machines/lucky_farm/CSLFFreeGamePanel.h"

namespace slots {

class CSCSFreeGamePanel final : public CSLFFreeGamePanel {};

}  // namespace slots
