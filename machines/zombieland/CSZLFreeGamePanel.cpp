/*
 * Keeps the win multiplier, shows it as text and runs a win through it before adding it to the
 * running total.
 */
#include "machines/zombieland/CSZLFreeGamePanel.h"

#include <string>

#include "machines/CSFreeGameMultiplier.h"
#include "platform/ui/RichLabel.h"

namespace slots {

std::string CSZLFreeGamePanel::MultiplierText(int32_t value) {
  std::string text(1, 'X');
  text.append(std::to_string(value));
  return text;
}

void CSZLFreeGamePanel::multiplier(int32_t value) {
  _multiplier = value;
  if (multiplierLabel) multiplierLabel->text(MultiplierText(value));
}

void CSZLFreeGamePanel::muliplierEnable(bool value) {
  _muliplierEnable = value;
  if (multiplierObject) multiplierObject->SetActive(value);
}

void CSZLFreeGamePanel::SetWin(float value) {
  // The multiplier in force now applies; changing it later leaves wins already added as they are.
  win(win() + CSMultipliedWin(value, _multiplier));
}

}  // namespace slots
