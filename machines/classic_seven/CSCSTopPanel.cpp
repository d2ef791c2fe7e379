/*
 * Opens the info panel, if one is set, when info is requested.
 */
#include "machines/classic_seven/CSCSTopPanel.h"

#include "panels/CSInfo.h"

namespace slots {

void CSCSTopPanel::OnInfo() {
  if (info) info->Appear(0.75f);
}

}  // namespace slots
