/*
 * Looks sprites up by name, building each from its manifest entry on first request and sharing it
 * through a cache. All calls work on one store under one mutex. The manifest is read on the first
 * lookup the cache cannot answer, and Reset makes the next such lookup read it again.
 */
#include "platform/Assets.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Application.h"
#include "platform/Log.h"

namespace slots {
namespace {

struct Entry {
  std::string file;
  int width = 0, height = 0;
};

struct Store {
  std::mutex mutex;
  bool manifestRead = false;
  // The transparent comparator lets a string_view be looked up without building a string.
  std::map<std::string, Entry, std::less<>> manifest;
  std::map<std::string, Sprite, std::less<>> cache;
  std::set<std::string, std::less<>> reportedMissing;
};

Store& store() {
  static Store s;
  return s;
}

// The caller holds the store's mutex. The flag is set before reading, so a missing file is tried
// once, not on every lookup. If an entry is malformed, those stored before it stay.
void ReadManifest(Store& s) {
  s.manifestRead = true;
  const std::filesystem::path art = std::filesystem::path(Application::assetsPath()) / "art";
  std::ifstream in(art / "manifest.json");
  if (!in) return;  // no art: every sprite is empty, the game still runs
  try {
    const auto json = nlohmann::json::parse(in);
    for (const auto& [name, v] : json.items()) {
      Entry e;
      e.file = (art / v.at("file").get<std::string>()).string();
      e.width = v.at("width").get<int>();
      e.height = v.at("height").get<int>();
      s.manifest[name] = e;
    }
  } catch (const std::exception& ex) {
    Debug::LogError(std::string("art manifest is unreadable: ") + ex.what());
  }
}

}  // namespace

Sprite Assets::LoadSprite(std::string_view name) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  // The cache comes first, so a registered sprite wins over a manifest entry of the same name.
  if (auto it = s.cache.find(name); it != s.cache.end()) return it->second;
  if (!s.manifestRead) ReadManifest(s);
  auto it = s.manifest.find(name);
  if (it == s.manifest.end()) {
    if (s.reportedMissing.insert(std::string(name)).second)
      Debug::LogWarning("missing sprite " + std::string(name));
    return nullptr;
  }
  auto sprite = std::make_shared<SpriteAsset>(
      SpriteAsset{std::string(name), it->second.file, it->second.width, it->second.height, {}});
  s.cache.emplace(std::string(name), sprite);
  return sprite;
}

Sprite Assets::RegisterSprite(std::string name, int width, int height, std::string file) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  auto sprite =
      std::make_shared<SpriteAsset>(SpriteAsset{name, std::move(file), width, height, {}});
  // Replaces any cached sprite of this name; callers holding the old one keep it.
  s.cache[name] = sprite;
  return sprite;
}

bool Assets::IsLoaded(std::string_view name) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  return s.cache.find(name) != s.cache.end();
}

int Assets::UnloadUnusedAssets() {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  int released = 0;
  for (auto it = s.cache.begin(); it != s.cache.end();) {
    // A count of one is the cache's own reference, so no caller holds the sprite.
    if (it->second.use_count() == 1) {
      it = s.cache.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released;
}

void Assets::Reset() {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  s.cache.clear();
  s.manifest.clear();
  s.reportedMissing.clear();
  s.manifestRead = false;
}

}  // namespace slots
