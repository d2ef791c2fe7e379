#pragma once
// The game manager's process-wide state. For now it carries only the expanding-wild
// switch that a bonus game turns on for its free spins; the scene flow it also runs
// joins it later.
#include <string>

namespace slots {

class CSGameManager {
 public:
  // On: every wild that lands grows over its reel. Cleared when free spins end.
  inline static bool expandWild = false;
  // Where "contact us" writes to: $SLOTS_SUPPORT_EMAIL when it holds a plain address.
  inline static std::string supportEmail = "support@slotsgame.example";
};

}  // namespace slots
