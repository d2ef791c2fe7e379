#include "machines/lucky_farm/CSLFBottomPanel.h"

#include <algorithm>

#include "core/CSGameSettings.h"

namespace slots {

void CSLFBottomPanel::Loaded() {
  // A damaged or hand-edited save may hold any number: keep the step in range.
  if (CSGameSettings::instance)
    step = std::clamp(CSGameSettings::instance->luckyFarmBetStep(), 1, std::max(1, maxStep));
  CSBottomPanel::Loaded();
}

void CSLFBottomPanel::OnChangeMultipiler(int32_t val) {
  CSBottomPanel::OnChangeMultipiler(val);
  SaveStep();
}

void CSLFBottomPanel::OnBetMax() {
  CSBottomPanel::OnBetMax();
  SaveStep();
}

void CSLFBottomPanel::SaveStep() {
  // The setter saves the game data when the step changed.
  if (CSGameSettings::instance) CSGameSettings::instance->luckyFarmBetStep(step);
}

}  // namespace slots
