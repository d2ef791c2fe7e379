/*
 * Each setter stores its value first and then updates whichever scene parts are set, so the
 * getters are right even on a board without labels.
 */
#include "machines/lucky_farm/CSLFBGAlertBoard.h"

#include <string>

#include "machines/zombieland/CSZLFreeGamePanel.h"
#include "platform/ui/RichLabel.h"

namespace slots {

void CSLFBGAlertBoard::multiplier(int32_t value) {
  _multiplier = value;
  if (multiplierObject) multiplierObject->SetActive(value > 0);
  // Rewritten even when the part is hidden, so no old number is left on it.
  if (multiplierLabel) multiplierLabel->text(CSZLFreeGamePanel::MultiplierText(value));
}

void CSLFBGAlertBoard::freeSpins(int32_t value) {
  _freeSpins = value;
  if (freeSpinsObject) freeSpinsObject->SetActive(value > 0);
  if (freeSpinsLabel) freeSpinsLabel->text(std::to_string(value));
}

void CSLFBGAlertBoard::expandWild(bool value) {
  _expandWild = value;
  if (expandWildObject) expandWildObject->SetActive(value);
}

}  // namespace slots
