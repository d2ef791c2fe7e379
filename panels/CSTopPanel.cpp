#include "panels/CSTopPanel.h"

#include "core/CSLoadingState.h"
#include "core/CSSoundManager.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSExperiencePanel.h"
#include "platform/Scene.h"

namespace slots {

void CSTopPanel::OnBuyCoins() {
  BuyCoinsEvent.Invoke();
}

void CSTopPanel::OutOfCoins(CSBottomPanel* bets) {
  OutOfCoinsEvent.Invoke(bets);
}

void CSTopPanel::AddXPValue(float value) {
  if (xpPanel) xpPanel->AddValue(value, nullptr);
}

void CSTopPanel::AddCoins(const CSCoinChange& change) {
  if (coinPanel) coinPanel->Add(change, true);
}

// The pending win of the bottom bar is paid when the screen goes away (its
// OnDestroy), which this scene switch brings about.
void CSTopPanel::OnLobby(const std::string& sceneName) {
  CSLoadingDirection::state = CSLoadingState::Out;
  SceneManager::LoadScene(sceneName);
  if (CSSoundManager::instance) CSSoundManager::instance->Stop("reel_spin");
}

}  // namespace slots
