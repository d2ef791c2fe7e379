#pragma once
// Zombieland's top bar: the info button of every machine and a settings button.
#include "machines/lucky_farm/CSLFTopPanel.h"

namespace slots {

class CSZLTopPanel final : public CSLFTopPanel {
 public:
  void OnSettings();
};

}  // namespace slots
