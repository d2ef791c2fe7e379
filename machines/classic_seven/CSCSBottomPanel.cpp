#include "machines/classic_seven/CSCSBottomPanel.h"

#include <algorithm>

#include "core/CSGameSettings.h"

namespace slots {

void CSCSBottomPanel::Loaded() {
  // A damaged or hand-edited save may hold any number: keep the step in range.
  if (CSGameSettings::instance)
    step = std::clamp(CSGameSettings::instance->classicSevenBetStep(), 1, std::max(1, maxStep));
  totalBet(step * minBet);
}

void CSCSBottomPanel::OnChangeMultipiler(int32_t val) {
  CSBottomPanel::OnChangeMultipiler(val);
  SaveStep();
}

void CSCSBottomPanel::OnBetMax() {
  CSBottomPanel::OnBetMax();
  SaveStep();
}

void CSCSBottomPanel::SaveStep() {
  if (!CSGameSettings::instance) return;
  // The setter saves the game data when the step changed.
  CSGameSettings::instance->classicSevenBetStep(step);
}

}  // namespace slots
