#pragma once
// Classic Seven's gamble: the card gamble as it is.
#include "machines/cards/CSZLGamble.h"

namespace slots {

class CSCSGamble : public CSZLGamble {};

}  // namespace slots
