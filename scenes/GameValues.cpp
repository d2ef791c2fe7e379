// The game state that scripts can print and assert: `print coins`.
#include <cstdio>
#include <functional>
#include <string>

#include "core/CSGameSettings.h"
#include "platform/script/Script.h"
#include "scenes/Scenes.h"

namespace slots {
namespace {

// Publishes fields of the game data under short names as text. Each name is tied to a small
// reader, and the data is looked up at every read, so names can be registered before the settings
// exist and show current values afterwards.
std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  // Zeros go first, then a bare point: 2.50 gives "2.5" and 100.00 gives "100", its own zeros
  // shielded by the point.
  if (s.back() == '.') s.pop_back();
  return s;
}

void Value(const std::string& name, std::function<std::string(const CSGameData&)> read) {
  ScriptValues::Register(name, [read] {
    // Without settings the reader is not called.
    const CSGameSettings* settings = CSGameSettings::instance;
    return settings ? read(settings->data) : std::string("(no game data)");
  });
}

}  // namespace

void RegisterGameValues() {
  Value("coins", [](const CSGameData& d) { return Number(d.coins); });
  Value("xp", [](const CSGameData& d) { return Number(d.xp); });
  Value("level", [](const CSGameData& d) { return std::to_string(d.level); });
  Value("installDays", [](const CSGameData& d) { return std::to_string(d.installDays); });
  Value("playcount", [](const CSGameData& d) { return std::to_string(d.playcount); });
  Value("sound", [](const CSGameData& d) { return std::string(d.sound ? "true" : "false"); });
  Value("music", [](const CSGameData& d) { return std::string(d.music ? "true" : "false"); });
  Value("volume", [](const CSGameData& d) { return Number(d.volume); });
}

}  // namespace slots
