#pragma once
// Facts about the device and the running application.
#include <functional>
#include <string>

namespace slots {

class Application {
 public:
  // A per-user writable folder: $SLOTS_DATA_DIR when set (tests always set it),
  // else $XDG_DATA_HOME/slots, else ~/.local/share/slots. Created on first use.
  static std::string persistentDataPath();
  // After a file there is safely written: the page copies the folder to the
  // browser's storage; on a device the file system already holds it.
  static void PersistentDataWritten();
  // Where the design data and art live: $SLOTS_ASSETS_DIR, else the source tree's.
  static std::string assetsPath();

  static std::string deviceModel();
  static std::string identifier() { return "com.slotsgame.slots"; }

  // Opens http(s) and mailto links in the user's handler; others are refused and logged.
  // False when the link was refused or no handler took it.
  static bool OpenURL(const std::string& url);

  static void Quit();
  static bool quitRequested();

  // The backend installs these once at start-up.
  struct Hooks {
    std::function<std::string()> deviceModel;
    std::function<bool(const std::string&)> openUrl;  // true: a handler took it
    std::function<void()> quit;
  };
  static void Install(Hooks hooks);
};

}  // namespace slots
