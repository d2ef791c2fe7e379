#include "lobby/CSGameLobby.h"

#include "core/CSGameSettings.h"
#include "lobby/CSAlertWellcome.h"
#include "online/CSFirebaseRemoteConfig.h"

namespace slots {

void CSGameLobby::WellcomeReward() {
  auto* settings = CSGameSettings::instance;
  if (!settings || settings->firstLunch() != 0 || !wellcomeAlert) return;
  const int64_t remote = CSFirebaseRemoteConfig::Read("config_welcome_bonus").longValue();
  if (remote > 0) wellcomeBonus = static_cast<float>(remote);
  wellcomeAlert->AppearWithReward(wellcomeBonus, nullptr);
}

}  // namespace slots
