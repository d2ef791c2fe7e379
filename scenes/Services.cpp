#include "scenes/Services.h"

#include "core/CSGameManager.h"
#include "core/CSGameSettings.h"
#include "core/CSSceneManager.h"
#include "core/CSSoundManager.h"
#include "core/CSTimerManager.h"
#include "core/SoundClips.h"
#include "machines/lucky_farm/CSLFLoading.h"
#include "online/CSAdMobManager.h"
#include "online/CSFirebaseManager.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "platform/GameObject.h"

namespace slots {

void BuildServices() {
  GameObject* services = GameObject::Create("Services");
  services->AddComponent<CSGameSettings>();  // reads the save file before anyone else
  auto* sound = services->AddComponent<CSSoundManager>();
  for (const std::string& name : SoundClips::Names())
    sound->sounds.push_back({name, name == "reel_spin", 1.0f, {}});
  services->AddComponent<CSTimerManager>();  // rebuilds the stored timers from the save
  // A scene change lasts as long as a loading screen's fill, so the fill is seen.
  services->AddComponent<CSSceneManager>()->minsec(CSLFLoading::kFill);
  services->AddComponent<CSGameManager>();
  services->AddComponent<CSFirebaseRemoteConfig>();
  services->AddComponent<CSFirebaseManager>();
  services->AddComponent<CSAdMobManager>();
}

}  // namespace slots
