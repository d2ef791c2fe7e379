/*
 * Joins the reels to the graves bonus at both ends: the scatters set the number of graves on the
 * start alert, and the bonus's result sets the free-game panel's multiplier and spins. That result
 * is read from the board, reached through the alert, so it must still stand there when the panel
 * opens.
 */
#include "machines/zombieland/CSZLReel.h"

#include "machines/zombieland/CSZLBGStartAlert.h"
#include "machines/zombieland/CSZLBonusGame.h"
#include "machines/zombieland/CSZLFreeGamePanel.h"
#include "machines/zombieland/CSZLRules.h"
#include "platform/Log.h"

namespace slots {

int32_t CSZLReel::SettingsForScatter(int32_t count) {
  return CSZLRules::SettingsForScatter(count);
}

void CSZLReel::BonusGame(int32_t scatterCount) {
  CSReels::BonusGame(scatterCount);  // autospin off
  if (!alert) return;
  // Set before Appear, which writes the count into the alert's label.
  alert->graveCount = SettingsForScatter(scatterCount);
  alert->Appear(nullptr);
}

void CSZLReel::UpdateFreeGamePanel(bool value) {
  CSReels::UpdateFreeGamePanel(value);
  if (!value) return;
  auto* panel = dynamic_cast<CSZLFreeGamePanel*>(freeGamePanel.get());
  if (!panel) {
    Debug::LogError("Zombieland needs a CSZLFreeGamePanel");
    return;
  }
  const CSZLBonusGame* bonus = alert ? alert->bonusGame.get() : nullptr;
  // The graves count their multiplier from 0: a bonus without multiplier picks
  // plays plain wins.
  const CSZLBonusResult result = bonus ? bonus->result() : CSZLBonusResult{};
  panel->multiplier(CSZLRules::FreeGameMultiplier(result));
  panel->freeSpins(result.freeSpins);
}

}  // namespace slots
