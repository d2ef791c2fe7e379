/*
 * Opens the settings overlay on request, and does nothing while none is set.
 */
#include "machines/zombieland/CSZLTopPanel.h"

#include "ui/CSSettingsPanel.h"

namespace slots {

void CSZLTopPanel::OnSettings() {
  if (settings) settings->Appear();
}

}  // namespace slots
