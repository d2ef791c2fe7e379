#pragma once
// The alert that announces the graves bonus; collect opens the board with the
// number of graves the scatters gave.
//
// The scene sets, beside CSAlert's parts: bonusGame, reels, and countLabel (may be
// unset), which tells how many graves the player may open.
#include <cstdint>

#include "lobby/CSAlert.h"

namespace slots {

class CSReels;
class CSZLBonusGame;
class Label;

class CSZLBGStartAlert final : public CSAlert {
 public:
  Ref<CSZLBonusGame> bonusGame;
  Ref<CSReels> reels;
  Ref<Label> countLabel;
  int32_t graveCount = 3;  // written by the reels controller

  void Appear(std::function<void()> callback) override;
  void OnCollect() override;
};

}  // namespace slots
