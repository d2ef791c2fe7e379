/*
 * Keeps the count of free spins and the run's win, writing each to its label when set, and shows
 * the count's display once the count changes.
 */
#include "panels/CSFreeGamePanel.h"

#include <string>

#include "panels/CSGeneralNumber.h"
#include "platform/ui/Label.h"

namespace slots {

void CSFreeGamePanel::Awake() {
  // The count shows only once a count has been written.
  if (countDisplay) countDisplay->SetActive(_freeSpinEnable);
}

void CSFreeGamePanel::freeSpinEnable(bool value) {
  if (_freeSpinEnable == value) return;
  _freeSpinEnable = value;
  if (countDisplay) countDisplay->SetActive(value);
}

void CSFreeGamePanel::freeSpins(int32_t value) {
  if (_freeSpins == value) return;
  _freeSpins = value;
  freeSpinEnable(true);
  if (freeSpinsLabel) freeSpinsLabel->text(std::to_string(value));
}

void CSFreeGamePanel::win(float value) {
  _win = value;
  if (winLabel) winLabel->text(GeneralNumber(value));
}

void CSFreeGamePanel::SetWin(float value) {
  // Goes through the setter so that the label shows the sum: 50 followed by 25 reads 75.
  win(_win + value);
}

}  // namespace slots
