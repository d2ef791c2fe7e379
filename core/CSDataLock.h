#pragma once
// One copy of the game (or one tool that writes the save) per data folder: two
// copies on one folder would each save over the other, and the last save would
// win. The lock is the kernel's (flock on "settings.lock" in the folder), so it
// ends with its process however that ends, a kill included; the file holds the
// holder's process id for the message.
#include <string>

namespace slots {

class CSDataLock {
 public:
  static constexpr const char* kFileName = "settings.lock";

  // Takes the folder's lock for this process, for the rest of its life. True when
  // this process holds it (also when it took it before). False when another
  // process holds it: `holder`, if given, then says which, for the player.
  static bool Acquire(const std::string& folder, std::string* holder = nullptr);
  // The game's own data folder.
  static bool AcquireDataFolder(std::string* holder = nullptr);
};

}  // namespace slots
