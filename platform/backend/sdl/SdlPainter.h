#pragma once
// Drawing primitives over an SDL renderer: sprites rasterised from SVG at the
// size they are drawn (cached per size bucket on the sprite asset), solid
// rectangles, text lines, radial and linear fills. Positions are in canvas
// units mapped by an affine transform onto window pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Assets.h"
#include "platform/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace slots {

// Which part of a rectangle is shown: all of it, a share from one edge, or a
// pie slice swept round the centre.
struct FillShape {
  enum class Method { None, Horizontal, Vertical, Radial };
  Method method = Method::None;
  float amount = 1;         // 0..1
  bool fromEnd = false;     // horizontal: from the right; vertical: from the top
  float startDegrees = 90;  // radial: where the slice starts (0 = right, 90 = top)
  bool clockwise = true;
};

struct SpriteTextures;

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Renderer* renderer() const { return _renderer; }

  // Canvas units -> window pixels for this frame: origin at the centre, y up.
  void BeginFrame(int pixelWidth, int pixelHeight, float canvasScale);
  void EndFrame();
  const Affine2& canvasToScreen() const { return _screen; }
  float canvasScale() const { return _scale; }
  int64_t frame() const { return _frame; }
  // The last frame drew every sprite from a texture of its exact size: drawing the same
  // picture again would give the same pixels.
  bool settled() const { return _settled; }

  // `toCanvas` maps the local rectangle [lo, hi] into canvas units. A null
  // sprite draws a solid rectangle in `color`.
  void Sprite(const Sprite& sprite, const Affine2& toCanvas, Vec2 lo, Vec2 hi, Color color,
              const FillShape& fill = {});
  void Rect(const Affine2& toCanvas, Vec2 lo, Vec2 hi, Color color, const FillShape& fill = {});
  // The part of the sprite between local x = fromX and toX added on top in
  // `color` (light, not paint): a shine band over its opaque parts. Upright only.
  void Band(const slots::Sprite& sprite, const Affine2& toCanvas, Vec2 lo, Vec2 hi, float fromX,
            float toX, Color color);
  // A soft round dot (particles without a sprite).
  void Dot(const Affine2& toCanvas, Vec2 lo, Vec2 hi, Color color);

  // Text in DejaVu Sans. Sizes are window pixels.
  struct TextLine {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  TextLine Text(std::string_view utf8, int pixelSize, bool bold, bool italic = false);
  int TextWidth(std::string_view utf8, int pixelSize, bool bold, bool italic = false);
  int LineHeight(int pixelSize, bool bold, bool italic = false);
  int Ascent(int pixelSize, bool bold, bool italic = false);
  // Draws a rendered line onto the local rectangle [lo, hi].
  void Blit(SDL_Texture* texture, const Affine2& toCanvas, Vec2 lo, Vec2 hi, Color color);

  // How many SVG rasterisations so far (tests check caching works).
  int rasterisations() const { return _rasterisations; }
  bool fontsAvailable();

 private:
  // The texture for drawing the sprite at w x h pixels; `exact` when it is that size.
  SDL_Texture* TextureFor(const SpriteAsset& sprite, int w, int h, bool& exact);
  SDL_Texture* Rasterise(const SpriteAsset& sprite, int w, int h);
  void Quad(SDL_Texture* texture, int texW, int texH, const Affine2& toScreen, Vec2 lo, Vec2 hi,
            Color color, const FillShape& fill, bool exact);
  void Radial(SDL_Texture* texture, const Affine2& toScreen, Vec2 lo, Vec2 hi, Color color,
              const FillShape& fill);
  TTF_Font* Font(int pixelSize, bool bold, bool italic = false);
  // Whether the local rectangle, mapped to pixels by m, touches the window.
  bool OnScreen(const Affine2& m, Vec2 lo, Vec2 hi) const;
  void Evict();

  SDL_Renderer* _renderer;
  std::shared_ptr<bool> _alive;
  std::vector<std::weak_ptr<SpriteTextures>> _spriteTextures;
  SDL_Texture* _white = nullptr;
  SDL_Texture* _dot = nullptr;
  Affine2 _screen;
  float _scale = 1;
  int _pixelWidth = 0, _pixelHeight = 0;
  int64_t _frame = 0;
  bool _settled = true;
  int _rasterisations = 0;

  bool _fontsTried = false;
  bool _fontMissingLogged = false;
  std::string _fontDir;
  std::unordered_map<int, TTF_Font*> _fonts;  // key: size * 4 + italic * 2 + bold
  struct CachedText {
    TextLine line;
    int64_t lastUsed;
  };
  std::unordered_map<std::string, CachedText> _texts;
};

}  // namespace slots
