#pragma once
// The game manager: settings shared by every scene, and the store rating link.
#include <string>

#include "platform/Singleton.h"

namespace slots {

class CSGameManager : public Singleton<CSGameManager> {
 public:
  // On: every wild that lands grows over its reel. Won by a bonus game for the
  // coming free spins and cleared when they end; process-wide, so the reels
  // read it without a manager in the scene.
  inline static bool expandWild = false;

  // Build settings.
  std::string androidAppLink = "market://details?id=YOUR_ID";
  std::string iosAppLink;
  std::string supportEmail = "support@slotsgame.example";

  // The rating button: the store page in the platform's URL opener.
  void Rate();

 protected:
  void Awake() override;
};

}  // namespace slots
