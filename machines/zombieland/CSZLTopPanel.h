#pragma once
// Zombieland's top bar: the info button of every machine and a settings button.
#include "machines/lucky_farm/CSLFTopPanel.h"
#include "platform/Object.h"

namespace slots {

class CSSettingsPanel;

// The scene sets: settings (the full settings overlay), beside CSLFTopPanel's.
class CSZLTopPanel final : public CSLFTopPanel {
 public:
  Ref<CSSettingsPanel> settings;
  void OnSettings();
};

}  // namespace slots
