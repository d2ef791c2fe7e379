#pragma once
// Classic Seven's reels controller. Until its scatter bonus is built, three or
// more scatters open a stand-in notice that pays nothing.
#include "engine/CSReels.h"
#include "platform/Object.h"

namespace slots {

class CSCSBonusNotice;

class CSCSReels final : public CSReels {
 public:
  Ref<CSCSBonusNotice> bonusNotice;

  void BonusGame(int32_t scatterCount) override;
};

}  // namespace slots
