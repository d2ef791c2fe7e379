/*
 * Restores the lobby's state at start, then turns tile toggles into scene loads. _onload is true
 * until the restore ends, which lets the remembered tile be switched on without OnPlay taking that
 * change for a choice. For that reason the restore runs first in Start, before the welcome alert.
 */
#include "lobby/CSGameLobby.h"

#include "lobby/CSMessageBox.h"

#include "core/CSGameSettings.h"
#include "lobby/CSAlertWellcome.h"
#include "lobby/CSBonusWheel.h"
#include "lobby/CSGameBack.h"
#include "machines/lucky_farm/CSLFLoading.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Toggle.h"

namespace slots {

void CSGameLobby::Start() {
  FindLastSelectedTheme();
  WellcomeReward();
}

void CSGameLobby::FindLastSelectedTheme() {
  auto* settings = CSGameSettings::instance;
  if (settings && !settings->selectedTheme().empty() && themesContent) {
    for (size_t i = 0; i < themesContent->childCount(); ++i) {
      GameObject* tile = themesContent->child(i);
      auto* back = tile->GetComponent<CSGameBack>();
      // Children without a CSGameBack are passed over, and the first tile with the stored scene
      // name wins.
      if (!back || back->data.sceneName != settings->selectedTheme()) continue;
      // Still restoring: this only marks the tile.
      if (auto* toggle = tile->GetComponent<Toggle>()) toggle->isOn(true);
      break;
    }
  }
  // Cleared even when nothing was stored or no tile matched; otherwise OnPlay would refuse every
  // tile.
  _onload = false;
}

void CSGameLobby::WellcomeReward() {
  auto* settings = CSGameSettings::instance;
  // The stage leaves 0 when the bonus is collected, not when the alert is shown, so an uncollected
  // bonus is offered at the next start.
  if (!settings || settings->firstLunch() != 0 || !wellcomeAlert) return;
  const int64_t remote = CSFirebaseRemoteConfig::Read("config_welcome_bonus").longValue();
  // Zero or a negative value keeps the amount set in the scene; 25000, say, would replace it.
  if (remote > 0) wellcomeBonus = static_cast<float>(remote);
  wellcomeAlert->AppearWithReward(wellcomeBonus, nullptr);
}

void CSGameLobby::OnPlay(GameObject* sender) {
  if (_onload || !sender) return;
  auto* toggle = sender->GetComponent<Toggle>();
  auto* back = sender->GetComponent<CSGameBack>();
  // A toggle also reports being switched off, as when another tile takes the mark, and that must
  // not open a scene.
  if (!toggle || !toggle->isOn() || !back) return;
  const std::string& scene = back->data.sceneName;
  if (auto* settings = CSGameSettings::instance) settings->selectedTheme(scene);
  CSLFLoading::state = CSLoadingState::In;
  if (!World::Current().HasScene(scene)) {
    Debug::LogWarning("lobby: no scene " + scene);
    return;
  }
  World::Current().LoadScene(scene);
}

void CSGameLobby::OnTile(GameObject* sender) {
  auto* toggle = sender ? sender->GetComponent<Toggle>() : nullptr;
  if (!toggle) return;
  // A tile that is already marked would raise no change event, so it is opened directly. Calling
  // OnPlay in both cases would open a newly marked tile twice.
  if (toggle->isOn())
    OnPlay(sender);
  else
    toggle->isOn(true);  // its change opens the tile
}

void CSGameLobby::OnWheel() {
  if (wheel) wheel->Appear();
}

void CSGameLobby::OnComingSoon() {
  CSMessageBox::Tell("COMING SOON", "A new machine is on its way. Check back soon!");
}

}  // namespace slots
