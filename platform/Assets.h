#pragma once
// Art by name. Sprites come from assets/art/manifest.json (name -> SVG file and
// its natural size); a window backend attaches its texture to the asset, so a
// sprite nobody holds can be released with its texture.
#include <memory>
#include <string>
#include <string_view>

namespace slots {

struct SpriteAsset {
  std::string name;
  std::string file;  // absolute path, empty for sprites made in code
  int width = 0;
  int height = 0;
  // The backend's texture for this sprite, made on first draw.
  mutable std::shared_ptr<void> texture;
};
using Sprite = std::shared_ptr<const SpriteAsset>;

class Assets {
 public:
  // Cached; an unknown name logs once and gives an empty sprite.
  static Sprite LoadSprite(std::string_view name);
  // For sprites that do not come from the manifest (tests, generated art).
  static Sprite RegisterSprite(std::string name, int width, int height, std::string file = {});
  static bool IsLoaded(std::string_view name);
  // Drops cached sprites that nothing else holds; returns how many.
  static int UnloadUnusedAssets();
  // Forget the manifest and the cache (tests that switch asset folders).
  static void Reset();
};

}  // namespace slots
