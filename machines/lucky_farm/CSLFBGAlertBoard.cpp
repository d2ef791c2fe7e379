/*
 * Stores each bonus value and mirrors it at once to its label and visibility, so setting zero or
 * false hides that part. PrizeText builds its line from the stored values and works without any
 * scene objects.
 */
#include "machines/lucky_farm/CSLFBGAlertBoard.h"

#include <string>

#include "machines/zombieland/CSZLFreeGamePanel.h"
#include "platform/ui/RichLabel.h"

namespace slots {

void CSLFBGAlertBoard::multiplier(int32_t value) {
  _multiplier = value;
  if (multiplierObject) multiplierObject->SetActive(value > 0);
  if (multiplierLabel) multiplierLabel->text(CSZLFreeGamePanel::MultiplierText(value));
}

void CSLFBGAlertBoard::freeSpins(int32_t value) {
  _freeSpins = value;
  if (freeSpinsObject) freeSpinsObject->SetActive(value > 0);
  if (freeSpinsLabel) freeSpinsLabel->text(std::to_string(value));
}

std::string CSLFBGAlertBoard::PrizeText() const {
  std::string out;
  if (_freeSpins > 0)
    out = std::to_string(_freeSpins) + (_freeSpins == 1 ? " FREE SPIN" : " FREE SPINS");
  // A multiplier of 1 is left out: 8 spins at 1 give "8 FREE SPINS", no spins at 3 give "X3".
  if (_multiplier > 1) out += (out.empty() ? "X" : " AT X") + std::to_string(_multiplier);
  return out;
}

void CSLFBGAlertBoard::expandWild(bool value) {
  _expandWild = value;
  if (expandWildObject) expandWildObject->SetActive(value);
}

}  // namespace slots
