/*
 * Opens the info panel, or does nothing while none is set.
 */
#include "machines/lucky_farm/CSLFTopPanel.h"

#include "panels/CSInfo.h"

namespace slots {

void CSLFTopPanel::OnInfo() {
  if (info) info->Appear(0.75f);
}

}  // namespace slots
