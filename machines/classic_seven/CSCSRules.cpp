/*
 * Maps a scatter count to a newly made prize record and doubles a record in place.
 */
#include "machines/classic_seven/CSCSRules.h"

#include <algorithm>

namespace slots {

std::shared_ptr<CSCSBonusGameSettings> CSCSRules::SettingsForScatter(int32_t count) {
  // Seven scatters are capped to case 5 and win 15 spins; two fall through to the default.
  switch (std::min(count, 5)) {
    case 3:
      return std::make_shared<CSCSBonusGameSettings>(8, 1000.0f, 2);
    case 4:
      return std::make_shared<CSCSBonusGameSettings>(12, 2500.0f, 3);
    case 5:
      return std::make_shared<CSCSBonusGameSettings>(15, 5000.0f, 3);
    default:
      return CSCSBonusGameSettings::Zero();
  }
}

// Four scatters' 12 spins at multiplier 3 become 24 at 6; coins stay as they are.
void CSCSRules::DoubleEffect(CSCSBonusGameSettings& settings) {
  settings.multiplier *= 2;
  settings.freeSpins *= 2;
}

}  // namespace slots
