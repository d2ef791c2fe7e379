/*
 * Finds the folders for saves and assets, and passes device, link and quit requests to hooks that
 * a backend installs. With no hooks the calls still answer: a fixed model name, false for a link,
 * a raised flag for quitting. In a browser build, reporting a finished write starts a copy of the
 * files to IndexedDB.
 */
#include "platform/Application.h"

#include <cstdlib>
#include <filesystem>

#include "platform/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace slots {
namespace {
Application::Hooks g_hooks;
bool g_quit = false;

// An unset variable and an empty one both read as "", so callers move on to their next choice.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
}  // namespace

std::string Application::persistentDataPath() {
  std::filesystem::path dir;
  if (auto v = Env("SLOTS_DATA_DIR"); !v.empty()) {
    dir = v;
  } else if (auto x = Env("XDG_DATA_HOME"); !x.empty()) {
    dir = std::filesystem::path(x) / "slots";
  } else {
    dir = std::filesystem::path(Env("HOME")) / ".local" / "share" / "slots";
  }
  // With an error code, failure doesn't throw: it is logged and the path is returned anyway, so
  // opening files there can still fail.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Debug::LogError("cannot create data folder " + dir.string() + ": " + ec.message());
  return dir.string();
}

#ifdef __EMSCRIPTEN__
// One copy to IndexedDB at a time; a write during it asks for one more after.
// (EM_JS goes through the C preprocessor, which splits "=>": plain functions here.)
// clang-format off
EM_JS(void, SyncPersistentFolder, (), {
  if (Module.slotsSyncing) {
    Module.slotsSyncAgain = true;
    return;
  }
  Module.slotsSyncing = true;
  function run() {
    FS.syncfs(false, function(err) {
      if (err) console.warn('slots: cannot keep the save in the browser storage: ' + err);
      // The flag holds one request however many came: three writes during a copy lead to a single
      // further copy, which picks up all of them.
      if (Module.slotsSyncAgain) {
        Module.slotsSyncAgain = false;
        run();
        return;
      }
      Module.slotsSyncing = false;
      Module.slotsSynced = (Module.slotsSynced || 0) + 1;
    });
  }
  run();
});
// clang-format on
#endif

void Application::PersistentDataWritten() {
#ifdef __EMSCRIPTEN__
  SyncPersistentFolder();
#endif
}

std::string Application::assetsPath() {
  if (auto v = Env("SLOTS_ASSETS_DIR"); !v.empty()) return v;
  return SLOTS_ASSETS_DIR;
}

std::string Application::deviceModel() {
  return g_hooks.deviceModel ? g_hooks.deviceModel() : std::string("Headless");
}

bool Application::OpenURL(const std::string& url) {
  const bool allowed =
      url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
  if (!allowed) {
    Debug::LogWarning("refused to open a link that is not http(s) or mailto");
    return false;
  }
  return g_hooks.openUrl && g_hooks.openUrl(url);
}

void Application::Quit() {
  // Set before the hook runs, so a hook that reads quitRequested() sees true.
  g_quit = true;
  if (g_hooks.quit) g_hooks.quit();
}

bool Application::quitRequested() {
  return g_quit;
}

void Application::Install(Hooks hooks) {
  g_hooks = std::move(hooks);
}

}  // namespace slots
