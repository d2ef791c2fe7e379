#pragma once
// Classic Seven's loading screen.
#include "machines/lucky_farm/CSLFLoading.h"

namespace slots {

class CSCSLoading final : public CSLFLoading {
 public:
  void Load() override;
};

}  // namespace slots
