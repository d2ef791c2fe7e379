#include "machines/classic_seven/CSCSReels.h"

#include "machines/classic_seven/CSCSBonusNotice.h"

namespace slots {

void CSCSReels::BonusGame(int32_t scatterCount) {
  CSReels::BonusGame(scatterCount);  // autospin off
  if (bonusNotice) bonusNotice->Appear(scatterCount);
}

}  // namespace slots
