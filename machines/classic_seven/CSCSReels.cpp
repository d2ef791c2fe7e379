/*
 * Turns a scatter count into a prize record, journals it and opens the win alert with it. The
 * record is kept here, and the free-game panel is later filled from it.
 */
#include "machines/classic_seven/CSCSReels.h"

#include "machines/classic_seven/CSCSFreeGamePanel.h"
#include "machines/classic_seven/CSCSWinAlert.h"
#include "panels/CSBottomPanel.h"
#include "platform/Log.h"

namespace slots {

std::shared_ptr<CSCSBonusGameSettings> CSCSReels::SettingsForScatter(int32_t count) {
  return CSCSRules::SettingsForScatter(count);
}

void CSCSReels::BonusGame(int32_t scatterCount) {
  CSReels::BonusGame(scatterCount);  // autospin off
  _settings = SettingsForScatter(scatterCount);
  if (_settings)
    JournalBonusResult(alert ? &alert->paying : nullptr, _settings->coins, _settings->freeSpins,
                       _settings->multiplier);
  // The alert gets the same record, not a copy, so a doubling there also changes the spins and
  // multiplier that UpdateFreeGamePanel reads.
  if (alert) alert->Appear(_settings, nullptr);
}

void CSCSReels::UpdateFreeGamePanel(bool value) {
  CSReels::UpdateFreeGamePanel(value);
  if (!value) return;
  // The base class holds the panel under a more general type; a null or different panel ends here
  // with a log entry.
  auto* panel = dynamic_cast<CSCSFreeGamePanel*>(freeGamePanel.get());
  if (!panel) {
    Debug::LogError("Classic Seven needs a CSCSFreeGamePanel");
    return;
  }
  // Free spins without a bonus (none in this game) run at no multiplier.
  const auto& prize = _settings ? _settings : CSCSBonusGameSettings::Zero();
  if (basePanel) panel->totalBet(basePanel->totalBet());
  panel->multiplier(prize->multiplier);
  panel->freeSpins(prize->freeSpins);
}

}  // namespace slots
