#pragma once
// Lucky Farm's top bar: adds the info button that opens the paytable.
#include "panels/CSTopPanel.h"
#include "platform/Object.h"

namespace slots {

class CSInfo;

class CSLFTopPanel : public CSTopPanel {
 public:
  Ref<CSInfo> info;

  // The paytable, over the screen dimmed to three quarters.
  void OnInfo();
};

}  // namespace slots
