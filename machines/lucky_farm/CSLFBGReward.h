#pragma once
// One reward slot on the mill.
//
// The scene sets: type.
#include "machines/lucky_farm/CSLFRules.h"
#include "platform/Component.h"

namespace slots {

class CSLFBGReward : public Component {
 public:
  CSLFBGRewardTypes type = CSLFBGRewardTypes::Coins_500;
};

}  // namespace slots
