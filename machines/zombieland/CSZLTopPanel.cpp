#include "machines/zombieland/CSZLTopPanel.h"

#include "platform/Log.h"

namespace slots {

void CSZLTopPanel::OnSettings() {
  // The settings panel comes with a later update; until then the button says so.
  Debug::Log("settings: the settings panel is not in this version yet");
}

}  // namespace slots
