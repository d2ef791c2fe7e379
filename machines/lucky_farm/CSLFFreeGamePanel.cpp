/*
 * Stores the bet and rewrites its label only on a change; since the bet starts at 0, a first call
 * with 0 leaves the label's text alone.
 */
#include "machines/lucky_farm/CSLFFreeGamePanel.h"

#include <string>

#include "platform/ui/Label.h"

namespace slots {

void CSLFFreeGamePanel::totalBet(int32_t value) {
  if (value == _totalBet) return;
  _totalBet = value;
  if (totalBetLabel) totalBetLabel->text(std::to_string(value));
}

}  // namespace slots
