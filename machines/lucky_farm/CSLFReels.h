#pragma once
// Lucky Farm's reels controller: three or more scatters open the start alert of
// the mill bonus with their starting resources; the free spins that follow run
// at the mill's multiplier (and with the expanding wild when the mill gave it).
#include <cstdint>

#include "engine/CSReels.h"
#include "machines/lucky_farm/CSLFRules.h"
#include "platform/Object.h"

namespace slots {

class CSLFBGStartAlert;

class CSLFReels final : public CSReels {
 public:
  Ref<CSLFBGStartAlert> alert;

  void BonusGame(int32_t scatterCount) override;
  void UpdateFreeGamePanel(bool value) override;
  static CSLFBonusGameSettings SettingsForScatter(int32_t count);
};

}  // namespace slots
