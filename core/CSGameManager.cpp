/*
 * Only the instance that claims the singleton sets the frame rate; rating opens androidAppLink.
 */
#include "core/CSGameManager.h"

#include "platform/Application.h"
#include "platform/Time.h"

namespace slots {

void CSGameManager::Awake() {
  if (!ClaimInstance()) return;
  Time::targetFrameRate(60);
}

void CSGameManager::Rate() {
  Application::OpenURL(androidAppLink);
}

}  // namespace slots
