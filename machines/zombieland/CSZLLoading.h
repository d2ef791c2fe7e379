#pragma once
// Zombieland's loading screen.
#include "machines/lucky_farm/CSLFLoading.h"

namespace slots {

class CSZLLoading final : public CSLFLoading {
 public:
  void Load() override;
};

}  // namespace slots
