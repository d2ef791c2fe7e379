/*
 * Links the reels to the mill bonus. A scatter count becomes the starting resources of the alert,
 * and when the free-game panel is switched on, its figures are read back from the bonus game held
 * by that same alert. Both overrides run the base class first.
 */
#include "machines/lucky_farm/CSLFReels.h"

#include "machines/lucky_farm/CSLFBGStartAlert.h"
#include "machines/lucky_farm/CSLFBonusGame.h"
#include "machines/lucky_farm/CSLFFreeGamePanel.h"
#include "panels/CSBottomPanel.h"
#include "platform/Log.h"

namespace slots {

CSLFBonusGameSettings CSLFReels::SettingsForScatter(int32_t count) {
  return CSLFRules::SettingsForScatter(count);
}

void CSLFReels::BonusGame(int32_t scatterCount) {
  CSReels::BonusGame(scatterCount);  // autospin off
  if (!alert) return;
  // Set before Appear, so the alert already holds this round's resources when it opens.
  alert->settings = SettingsForScatter(scatterCount);
  alert->Appear(nullptr);
}

void CSLFReels::UpdateFreeGamePanel(bool value) {
  CSReels::UpdateFreeGamePanel(value);
  if (!value) return;
  auto* panel = dynamic_cast<CSLFFreeGamePanel*>(freeGamePanel.get());
  if (!panel) {
    Debug::LogError("Lucky Farm needs a CSLFFreeGamePanel");
    return;
  }
  // Without an alert or its bonus game, the panel gets 0 for multiplier and free spins.
  const CSLFBonusGame* game = alert ? alert->bonusGame.get() : nullptr;
  if (basePanel) panel->totalBet(basePanel->totalBet());
  panel->multiplier(game ? game->mulitplier() : 0);
  panel->freeSpins(game ? game->freeSpins() : 0);
}

}  // namespace slots
