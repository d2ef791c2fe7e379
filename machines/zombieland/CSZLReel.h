#pragma once
// Zombieland's reels controller: three or more scatters open the graves bonus's
// start alert; the free game that follows plays the graves' result.
#include <cstdint>

#include "engine/CSReels.h"
#include "platform/Object.h"

namespace slots {

class CSZLBGStartAlert;

class CSZLReel final : public CSReels {
 public:
  Ref<CSZLBGStartAlert> alert;

  void BonusGame(int32_t scatterCount) override;
  void UpdateFreeGamePanel(bool value) override;
  static int32_t SettingsForScatter(int32_t count);
};

}  // namespace slots
