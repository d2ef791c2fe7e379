// The game state that scripts can print and assert: `print coins`; with
// SLOTS_SCRIPT_ACTIONS=1 (test runs) also `do land K1 .. K15`, the next spin's result.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "core/CSGameSettings.h"
#include "engine/CSReels.h"
#include "engine/CSSymbolType.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/script/Script.h"
#include "scenes/Scenes.h"

namespace slots {
namespace {

// Two decimals are printed, then closing zeros and a bare point are cut: 2.50 gives "2.5" and
// 100.00 gives "100". The point stops the zero loop, so the zeros of 100 itself stay.
std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The settings are looked up on each read, not at registration, so a value can be registered
// before they exist and then reads "(no game data)".
void Value(const std::string& name, std::function<std::string(const CSGameData&)> read) {
  ScriptValues::Register(name, [read] {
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
  // Only for test runs: a script can then choose a spin's result.
  const char* actions = std::getenv("SLOTS_SCRIPT_ACTIONS");
  // Exactly "1" is needed; unset or any other text leaves `land` unregistered, while the values
  // above stay available.
  if (!actions || std::string_view(actions) != "1") return;
  ScriptValues::RegisterAction("land", [](const std::string& args, std::string& error) {
    GameObject* go = World::Current().FindPath("Canvas/ReelsFrame/Reels");
    auto* reels = go ? go->GetComponent<CSReels>() : nullptr;
    if (!reels) {
      error = "no machine on screen";
      return false;
    }
    std::vector<CSSymbolType> kinds;
    std::istringstream in(args);
    // A word that is not a number ends the loop just as the end of the text does: `1 2 x` gives
    // two kinds and fails the count below.
    for (int k; in >> k;) {
      if (k < 1 || k > 13) {
        error = "symbol kinds are 1 to 13";
        return false;
      }
      kinds.push_back(static_cast<CSSymbolType>(k));
    }
    if (kinds.size() != 15) {
      error = "15 kinds: reel by reel from the left, rows from the bottom";
      return false;
    }
    // Reached only with 15 kinds in range, so a rejected command leaves the reels untouched.
    reels->LandNext(kinds);
    return true;
  });
}

}  // namespace slots
