#pragma once
// The alert that announces the graves bonus; collect opens the board with the
// number of graves the scatters gave.
//
// The scene sets, beside CSAlert's parts: bonusGame, reels.
#include <cstdint>

#include "lobby/CSAlert.h"

namespace slots {

class CSReels;
class CSZLBonusGame;

class CSZLBGStartAlert final : public CSAlert {
 public:
  Ref<CSZLBonusGame> bonusGame;
  Ref<CSReels> reels;
  int32_t graveCount = 3;  // written by the reels controller

  void OnCollect() override;
};

}  // namespace slots
