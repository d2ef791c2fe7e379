/*
 * Draws sprites, rectangles, dots and text through an SDL renderer and caches the textures this
 * takes. A shape's transform is combined with the screen transform from BeginFrame(), shapes off
 * the screen are dropped, and most of the rest ends in Quad(), which picks the cheapest copy that
 * fits. Sprite textures are owned by the sprite asset with weak references here, while text lines
 * and fonts live in the painter's own maps. The frame counter dates each use, so TextureFor() can
 * tell a resting size from a changing one and EndFrame() can evict what went unused.
 */
#include "platform/backend/sdl/SdlPainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/Log.h"

namespace slots {

// The textures of one sprite, one per drawn size, owned by the sprite asset.
struct SpriteTextures {
  struct Entry {
    int width, height;
    SDL_Texture* texture;
    int64_t lastUsed;
  };
  struct Request {
    int width, height;
    int64_t since, frame;  // asked for every frame from `since` to `frame`
  };
  // Textures belong to one painter's renderer, so TextureFor() starts a new set when another
  // painter draws the sprite.
  const Painter* painter = nullptr;
  // Shared with the painter and readable after it is gone; false means its textures must no longer
  // be touched.
  std::shared_ptr<bool> painterAlive;
  std::vector<Entry> entries;
  std::vector<Request> recent;  // sizes asked for lately: one asked a few frames running is settled
  bool failed = false;          // the file cannot be rasterised: do not retry every frame

  // An asset may outlive the painter. Its entries are then just forgotten, since the renderer they
  // belonged to may be gone.
  void Clear() {
    if (painterAlive && *painterAlive)
      for (auto& e : entries) SDL_DestroyTexture(e.texture);
    entries.clear();
  }
  ~SpriteTextures() { Clear(); }
};

namespace {

constexpr float kPi = 3.14159265358979f;
// The limit for each side: a sprite drawn 3000 pixels wide gets a texture of 2048 and is
// stretched.
constexpr int kMaxTexture = 2048;
// Counted in frames begun on this painter, so the time given holds at 60 of them a second.
constexpr int64_t kEvictAfterFrames = 600;  // sprites: ten seconds unused
// Text changes often (a balance counting up makes a new line every frame): two seconds.
constexpr int64_t kEvictTextAfterFrames = 120;
// A size asked for this many frames running is rasterised exactly; until then a
// larger texture is scaled down, so a pulse or a zoom does not rasterise each step.
constexpr int64_t kSettleFrames = 4;

float Length(float x, float y) {
  return std::sqrt(x * x + y * y);
}

SDL_Color ToSdl(Color c) {
  // Adding 0.5 rounds to the nearest step: 0.5 gives 128, and values outside 0 to 1 are clamped
  // first.
  auto to8 = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

std::string FontDir() {
  if (const char* d = std::getenv("SLOTS_FONT_DIR")) return d;
  return "/usr/share/fonts/truetype/dejavu";
}

}  // namespace

// Prepares two white textures that take their colour when drawn: an opaque square for rectangles
// that need a texture, and a round dot fading towards its edge.
Painter::Painter(SDL_Renderer* renderer)
    : _renderer(renderer), _alive(std::make_shared<bool>(true)) {
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  _white = SDL_CreateTextureFromSurface(renderer, white);
  SDL_FreeSurface(white);
  SDL_SetTextureBlendMode(_white, SDL_BLENDMODE_BLEND);

  constexpr int kDot = 64;
  SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, kDot, kDot, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint32*>(dot->pixels);
  for (int y = 0; y < kDot; ++y)
    for (int x = 0; x < kDot; ++x) {
      // Measured from pixel centres, 0 in the middle and 1 at the rim. Halfway out, alpha is 0.5
      // to the power 1.6, about 0.33, stored as 84; from the rim outwards it is zero, which also
      // keeps pow() from a negative base.
      const float d = Length(x + 0.5f - kDot / 2.f, y + 0.5f - kDot / 2.f) / (kDot / 2.f);
      const float a = d >= 1 ? 0 : std::pow(1 - d, 1.6f);
      // The pitch is in bytes, and a pixel takes four of them.
      px[y * (dot->pitch / 4) + x] =
          SDL_MapRGBA(dot->format, 255, 255, 255, static_cast<Uint8>(a * 255));
    }
  _dot = SDL_CreateTextureFromSurface(renderer, dot);
  SDL_FreeSurface(dot);
  SDL_SetTextureBlendMode(_dot, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(_dot, SDL_ScaleModeLinear);
}

Painter::~Painter() {
  // Has to run while the alive flag is still true, because Clear() destroys textures only then.
  // Assets that outlive the painter see false afterwards.
  for (auto& weak : _spriteTextures)
    if (auto t = weak.lock()) t->Clear();
  *_alive = false;
  for (auto& [key, text] : _texts) SDL_DestroyTexture(text.line.texture);
  std::set<TTF_Font*> fonts;  // a stand-in face sits under several keys
  for (auto& [key, font] : _fonts)
    if (font) fonts.insert(font);
  for (TTF_Font* font : fonts) TTF_CloseFont(font);
  SDL_DestroyTexture(_white);
  SDL_DestroyTexture(_dot);
}

// Starts a frame and must come before its draws, which use the transform, size and counter set
// here.
void Painter::BeginFrame(int pixelWidth, int pixelHeight, float canvasScale) {
  ++_frame;
  // Stays true until a sprite has to be drawn from a texture of another size; SdlBackend reads it
  // to decide on settling redraws.
  _settled = true;
  _scale = canvasScale;
  // Canvas units are centred with y up, pixels start at the top left with y down. At 1280x720 and
  // scale 2, canvas (100, 50) lands at pixel (840, 260).
  _screen = {canvasScale, 0, 0, -canvasScale, pixelWidth / 2.f, pixelHeight / 2.f};
  _pixelWidth = pixelWidth;
  _pixelHeight = pixelHeight;
}

void Painter::EndFrame() {
  // Checked on every 60th frame, so an entry can stay up to 59 frames past its limit.
  if (_frame % 60 == 0) Evict();
}

void Painter::Evict() {
  std::erase_if(_spriteTextures, [&](std::weak_ptr<SpriteTextures>& weak) {
    auto t = weak.lock();
    // The asset is gone and took its textures along. A living set stays listed even with no
    // entries left, so textures added later are still found here.
    if (!t) return true;
    std::erase_if(t->entries, [&](SpriteTextures::Entry& e) {
      if (_frame - e.lastUsed < kEvictAfterFrames) return false;
      SDL_DestroyTexture(e.texture);
      return true;
    });
    return false;
  });
  std::erase_if(_texts, [&](auto& kv) {
    if (_frame - kv.second.lastUsed < kEvictTextAfterFrames) return false;
    SDL_DestroyTexture(kv.second.line.texture);
    return true;
  });
}

// --- sprites

SDL_Texture* Painter::Rasterise(const SpriteAsset& sprite, int w, int h) {
  // The SVG loader keeps the aspect ratio: rasterise to cover, then fit once.
  const float scale = std::max(static_cast<float>(w) / static_cast<float>(sprite.width),
                               static_cast<float>(h) / static_cast<float>(sprite.height));
  // A 100x50 sprite wanted at 60x40 gets scale 0.8 and is rasterised at 80x40, then squeezed to
  // 60x40. The 0.01 keeps a rounding error such as 40.00001 from becoming 41.
  const int rw = std::max(1, static_cast<int>(std::ceil(sprite.width * scale - 0.01f)));
  const int rh = std::max(1, static_cast<int>(std::ceil(sprite.height * scale - 0.01f)));
  SDL_RWops* rw_ops = SDL_RWFromFile(sprite.file.c_str(), "rb");
  SDL_Surface* surface = rw_ops ? IMG_LoadSizedSVG_RW(rw_ops, rw, rh) : nullptr;
  if (rw_ops) SDL_RWclose(rw_ops);
  ++_rasterisations;
  if (!surface) {
    Debug::LogError("cannot draw sprite " + sprite.name + ": " + IMG_GetError());
    return nullptr;
  }
  if (surface->w != w || surface->h != h) {
    SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
    // The stretch needs both surfaces in the same format, hence the copy's format. If it fails the
    // unfitted surface is used, and callers ask the texture for its real size.
    if (fitted && SDL_SoftStretchLinear(surface, nullptr, fitted, nullptr) == 0) {
      SDL_FreeSurface(surface);
      surface = fitted;
    } else if (fitted) {
      SDL_FreeSurface(fitted);
    }
  }
  // The texture holds its own copy of the pixels, so the surface is freed whether or not this
  // worked.
  SDL_Texture* tex = SDL_CreateTextureFromSurface(_renderer, surface);
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

// Looks for a texture of the exact size, then for a somewhat larger one while the size is still
// changing, and rasterises last. `exact` tells Quad() whether a copy pixel for pixel is possible.
// The result belongs to the cache; null means nothing can be drawn.
SDL_Texture* Painter::TextureFor(const SpriteAsset& sprite, int w, int h, bool& exact) {
  exact = false;
  if (sprite.file.empty() || sprite.width <= 0 || sprite.height <= 0) return nullptr;
  auto textures = std::static_pointer_cast<SpriteTextures>(sprite.texture);
  // The asset shares ownership of the set and the painter keeps a weak pointer, so textures go
  // when the asset does.
  if (!textures || textures->painter != this) {
    textures = std::make_shared<SpriteTextures>();
    textures->painter = this;
    textures->painterAlive = _alive;
    sprite.texture = textures;
    _spriteTextures.push_back(textures);
  }
  if (textures->failed) return nullptr;
  w = std::clamp(w, 1, kMaxTexture);
  h = std::clamp(h, 1, kMaxTexture);

  // A texture of exactly the drawn size is copied pixel for pixel, the fastest
  // and sharpest way; while a size keeps changing (a scale animation) a
  // somewhat larger texture is scaled down instead of rasterising every frame.
  for (auto& e : textures->entries)
    if (e.width == w && e.height == h) {
      e.lastUsed = _frame;
      exact = true;
      return e.texture;
    }
  bool settled = false;
  // Sizes not asked for within the last two frames are forgotten, which keeps this list short
  // during a zoom.
  std::erase_if(textures->recent,
                [&](const SpriteTextures::Request& r) { return _frame - r.frame > 2; });
  auto seen = std::find_if(textures->recent.begin(), textures->recent.end(),
                           [&](const auto& r) { return r.width == w && r.height == h; });
  if (seen != textures->recent.end()) {
    if (seen->frame < _frame - 1) seen->since = _frame;  // a gap: start counting again
    seen->frame = _frame;
    // A size first asked for in frame 10 and in every frame since counts as settled in frame 14.
    settled = _frame - seen->since >= kSettleFrames;
  } else {
    textures->recent.push_back({w, h, _frame, _frame});
  }
  if (!settled) {
    // The narrowest texture that covers the size wins, up to half as large again plus 2: for a
    // width of 100 that is 100 to 152.
    SpriteTextures::Entry* best = nullptr;
    for (auto& e : textures->entries)
      if (e.width >= w && e.height >= h && e.width <= w * 3 / 2 + 2 &&
          (!best || e.width < best->width))
        best = &e;
    if (best) {
      best->lastUsed = _frame;
      _settled = false;
      return best->texture;
    }
  }
  // Growing: leave room, so the next frames can use this one too.
  const bool headroom = !settled && !textures->entries.empty();
  // A width of 100 becomes 121, so the next steps of a growing sprite find a texture that covers
  // them. A sprite's first texture gets no such room and is exact at once.
  const int tw = headroom ? std::min(kMaxTexture, w + w / 5 + 1) : w;
  const int th = headroom ? std::min(kMaxTexture, h + h / 5 + 1) : h;
  SDL_Texture* tex = Rasterise(sprite, tw, th);
  if (!tex) {
    // From now on this painter skips the sprite without trying the file again.
    textures->failed = true;
    return nullptr;
  }
  textures->entries.push_back({tw, th, tex, _frame});
  exact = !headroom;
  _settled &= exact;
  return tex;
}

// Tests the box around the four transformed corners, so a turned shape near a corner of the screen
// may pass without being visible, but a visible one is not dropped.
bool Painter::OnScreen(const Affine2& m, Vec2 lo, Vec2 hi) const {
  const Vec2 c[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return x1 >= 0 && y1 >= 0 && x0 <= static_cast<float>(_pixelWidth) &&
         y0 <= static_cast<float>(_pixelHeight);
}

// Without a sprite, the area is filled as a plain rectangle of the same colour.
void Painter::Sprite(const slots::Sprite& sprite, const Affine2& toCanvas, Vec2 lo, Vec2 hi,
                     Color color, const FillShape& fill) {
  if (!sprite) {
    Rect(toCanvas, lo, hi, color, fill);
    return;
  }
  // At this alpha the colour comes to about half a step of 255, so nothing would be seen.
  if (color.a <= 0.002f) return;
  const Affine2 m = _screen * toCanvas;
  if (!OnScreen(m, lo, hi)) return;  // nothing to draw, nothing to rasterise
  // The lengths of the transformed axes give the drawn size even when turned: 50 units at scale 2
  // are 100 pixels at any angle.
  const int w = static_cast<int>(std::lround(std::abs(hi.x - lo.x) * Length(m.a, m.b)));
  const int h = static_cast<int>(std::lround(std::abs(hi.y - lo.y) * Length(m.c, m.d)));
  if (w <= 0 || h <= 0) return;
  bool exact = false;
  SDL_Texture* tex = TextureFor(*sprite, w, h, exact);
  if (!tex) return;
  // Asked from the texture, which may be larger than w x h while a size is changing.
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  Quad(tex, tw, th, m, lo, hi, color, fill, exact);
}

// Adds light to the part of a sprite between fromX and toX, in the same local units as lo and hi.
void Painter::Band(const slots::Sprite& sprite, const Affine2& toCanvas, Vec2 lo, Vec2 hi,
                   float fromX, float toX, Color color) {
  if (!sprite || color.a <= 0.002f || hi.x <= lo.x) return;
  const Affine2 m = _screen * toCanvas;
  // A turned or skewed sprite gets no band, since the strip is copied as an upright rectangle.
  if (m.b != 0 || m.c != 0 || !OnScreen(m, lo, hi)) return;
  fromX = std::max(fromX, lo.x);
  toX = std::min(toX, hi.x);
  if (toX <= fromX) return;
  const int w = static_cast<int>(std::lround(std::abs(hi.x - lo.x) * std::abs(m.a)));
  const int h = static_cast<int>(std::lround(std::abs(hi.y - lo.y) * std::abs(m.d)));
  if (w <= 0 || h <= 0) return;
  bool exact = false;
  SDL_Texture* tex = TextureFor(*sprite, w, h, exact);  // the picture's own, already drawn
  if (!tex) return;
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const float u0 = (fromX - lo.x) / (hi.x - lo.x), u1 = (toX - lo.x) / (hi.x - lo.x);
  // For a sprite from 0 to 100 and a band from 25 to 50, a texture 200 wide gives columns 50 to
  // 100. Even a very thin band keeps one column.
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), 0, 0, th};
  src.w = std::max(1, static_cast<int>(std::lround(u1 * tw)) - src.x);
  // The y axis is normally flipped on screen, so the corners are put in order with min and abs.
  const Vec2 p = m.Apply({fromX, lo.y}), q = m.Apply({toX, hi.y});
  const SDL_FRect dst{std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x),
                      std::abs(q.y - p.y)};
  const SDL_Color c = ToSdl(color);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
  SDL_RenderCopyF(_renderer, tex, &src, &dst);
  // The texture is shared with Sprite(), and Quad() does not set the blend mode, so it has to be
  // put back. The tint needs no reset, as later draws bring their own.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

// Upright rectangles are filled directly, with the fill amount applied by moving one edge. Turned,
// skewed or radial ones go through the white texture.
void Painter::Rect(const Affine2& toCanvas, Vec2 lo, Vec2 hi, Color color, const FillShape& fill) {
  if (color.a <= 0.002f) return;
  const Affine2 m = _screen * toCanvas;
  if (!OnScreen(m, lo, hi)) return;
  if (m.b == 0 && m.c == 0 && fill.method != FillShape::Method::Radial) {
    // Upright: the renderer's own rectangle fill, far cheaper than a stretched texture.
    FillShape::Method method = fill.method;
    const float a = std::clamp(fill.amount, 0.f, 1.f);
    if (method == FillShape::Method::Horizontal) {
      // With x from 0 to 200 and an amount of 0.25, the filled part is 0 to 50, or 150 to 200 when
      // filling from the end.
      const float w = (hi.x - lo.x) * a;
      if (fill.fromEnd)
        lo.x = hi.x - w;
      else
        hi.x = lo.x + w;
    } else if (method == FillShape::Method::Vertical) {
      const float h = (hi.y - lo.y) * a;
      if (fill.fromEnd)
        lo.y = hi.y - h;
      else
        hi.y = lo.y + h;
    }
    const Vec2 p = m.Apply(lo), q = m.Apply(hi);
    // Edges are rounded rather than sizes, so two rectangles sharing an edge meet without a gap or
    // overlap. One too thin to reach a whole pixel is dropped below.
    const float x0 = std::round(std::min(p.x, q.x)), x1 = std::round(std::max(p.x, q.x));
    const float y0 = std::round(std::min(p.y, q.y)), y1 = std::round(std::max(p.y, q.y));
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Color c = ToSdl(color);
    // An opaque fill needs no blending with what lies under it.
    SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRectF(_renderer, &r);
    return;
  }
  Quad(_white, 4, 4, m, lo, hi, color, fill, false);
}

void Painter::Dot(const Affine2& toCanvas, Vec2 lo, Vec2 hi, Color color) {
  if (color.a <= 0.002f) return;
  const Affine2 m = _screen * toCanvas;
  if (!OnScreen(m, lo, hi)) return;
  Quad(_dot, 64, 64, m, lo, hi, color, {}, false);
}

// Draws a texture the caller supplies, such as a line from Text(). It is marked exact, so at its
// own size it is copied pixel for pixel.
void Painter::Blit(SDL_Texture* texture, const Affine2& toCanvas, Vec2 lo, Vec2 hi, Color color) {
  if (!texture || color.a <= 0.002f) return;
  const Affine2 m = _screen * toCanvas;
  if (!OnScreen(m, lo, hi)) return;
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  Quad(texture, w, h, m, lo, hi, color, {}, true);
}

// Expects `m` to map local units straight to pixels. The fill first trims the rectangle and the
// texture region together, then the transform decides between a plain copy, a turned copy and two
// triangles.
void Painter::Quad(SDL_Texture* tex, int texW, int texH, const Affine2& m, Vec2 lo, Vec2 hi,
                   Color color, const FillShape& fill, bool exact) {
  // Where the whole (unfilled) texture would land, in whole pixels, for a copy pixel for pixel.
  const Vec2 fullCentre = m.Apply({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2});
  // Worked out before the fill trims the rectangle, so the picture stays on the same pixels while
  // a bar fills up.
  const int originX = static_cast<int>(std::lround(fullCentre.x - texW / 2.f));
  const int originY = static_cast<int>(std::lround(fullCentre.y - texH / 2.f));
  // Texture region in 0..1, v down (texture rows), against the local rectangle.
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  switch (fill.method) {
    case FillShape::Method::None:
      break;
    case FillShape::Method::Horizontal: {
      const float a = std::clamp(fill.amount, 0.f, 1.f);
      if (a <= 0) return;
      const float w = hi.x - lo.x;
      if (fill.fromEnd) {
        // At 0.25 from the end, the last quarter of the rectangle shows the texture from u = 0.75
        // to 1, so the picture is uncovered and not squeezed.
        lo.x = hi.x - w * a;
        u0 = 1 - a;
      } else {
        hi.x = lo.x + w * a;
        u1 = a;
      }
      break;
    }
    case FillShape::Method::Vertical: {
      const float a = std::clamp(fill.amount, 0.f, 1.f);
      if (a <= 0) return;
      const float h = hi.y - lo.y;
      if (fill.fromEnd) {
        // Local y points up but v runs down: a quarter filled from the top shows v 0 to 0.25, and
        // from the bottom 0.75 to 1.
        lo.y = hi.y - h * a;
        v1 = a;
      } else {
        hi.y = lo.y + h * a;
        v0 = 1 - a;
      }
      break;
    }
    case FillShape::Method::Radial:
      // A nearly full circle is drawn as the whole rectangle below, and an empty one not at all.
      if (fill.amount < 0.999f) {
        if (fill.amount > 0) Radial(tex, m, lo, hi, color, fill);
        return;
      }
      break;
  }

  const SDL_Color c = ToSdl(color);
  const float exLen = Length(m.a, m.b), eyLen = Length(m.c, m.d);
  const float dot = m.a * m.c + m.b * m.d;
  // Tests whether the axes are still at right angles on screen. Scaling the limit by both lengths
  // makes it depend on the angle and not on the size.
  if (std::abs(dot) <= 1e-3f * exLen * eyLen && exLen > 0 && eyLen > 0) {
    // A rectangle on screen, perhaps turned or mirrored: the renderer's own copy.
    const float w = exLen * (hi.x - lo.x), h = eyLen * (hi.y - lo.y);
    const Vec2 centre = m.Apply({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2});
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    SDL_Rect src{static_cast<int>(std::lround(u0 * texW)), static_cast<int>(std::lround(v0 * texH)),
                 0, 0};
    // The width is the rounded right edge minus the rounded left one, so the region ends on the
    // same column wherever it starts.
    src.w = std::max(1, static_cast<int>(std::lround(u1 * texW)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(v1 * texH)) - src.y);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    const double angle = std::atan2(m.b, m.a) * 180.0 / kPi;
    // BeginFrame() flips y, so an ordinary transform has a negative determinant: 2 * -2 = -4. A
    // sprite mirrored left to right has a positive one and an angle of 180, and the vertical flip
    // under that half turn gives the mirror image.
    const bool mirrored = m.a * m.d - m.b * m.c > 0;  // y is flipped once already
    // Within 1.5 pixels of the texture's own size the copy goes to whole pixels, so the texture is
    // not filtered and stays sharp.
    if (!mirrored && std::abs(angle) < 0.01 && exact && std::abs(w - texW * (u1 - u0)) < 1.5f &&
        std::abs(h - texH * (v1 - v0)) < 1.5f) {
      const SDL_Rect at{originX + src.x, originY + src.y, src.w, src.h};
      SDL_RenderCopy(_renderer, tex, &src, &at);
    } else if (!mirrored && std::abs(angle) < 0.01) {
      SDL_RenderCopyF(_renderer, tex, &src, &dst);
    } else {
      SDL_RenderCopyExF(_renderer, tex, &src, &dst, angle, nullptr,
                        mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    return;
  }
  // Skewed by a non-uniform scale under a rotation: two triangles.
  const Vec2 p[4] = {m.Apply({lo.x, hi.y}), m.Apply({hi.x, hi.y}), m.Apply({hi.x, lo.y}),
                     m.Apply({lo.x, lo.y})};
  // Same order as the corners in `p`: top left, top right, bottom right, bottom left, with v0 at
  // the upper edge.
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, c, uv[i]};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(_renderer, tex, v, 4, idx, 6);
}

// Draws the swept part as a fan of triangles around the centre. The rim runs from the start angle
// through the corners the sweep passes to the end angle.
void Painter::Radial(SDL_Texture* tex, const Affine2& m, Vec2 lo, Vec2 hi, Color color,
                     const FillShape& fill) {
  // In the unit square centred on 0: the boundary point at an angle.
  auto boundary = [](float degrees) {
    const float r = degrees * kPi / 180.f;
    const float dx = std::cos(r), dy = std::sin(r);
    // Stretches the direction until its larger part is 0.5: 0 degrees gives (0.5, 0) and 45
    // degrees gives (0.5, 0.5).
    const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
    return Vec2{dx * t, dy * t};
  };
  const float sweep = std::clamp(fill.amount, 0.f, 1.f) * 360.f;
  const float dir = fill.clockwise ? -1.f : 1.f;
  std::vector<Vec2> rim{boundary(fill.startDegrees)};
  std::vector<std::pair<float, Vec2>> corners;
  for (float ca : {45.f, 135.f, 225.f, 315.f}) {
    // How far into the sweep a corner lies; 720 is added because fmod keeps a negative sign.
    // Starting at 90 clockwise with amount 0.25, the sweep is 90 and the corner at 45 lies 45 in,
    // while the one at 135 lies 315 in and is left out.
    float rel = std::fmod((ca - fill.startDegrees) * dir + 720.f, 360.f);
    if (rel > 0 && rel < sweep) corners.push_back({rel, boundary(ca)});
  }
  // The fan needs its rim points in the order the sweep meets them, not in order of angle.
  std::sort(corners.begin(), corners.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [rel, p] : corners) rim.push_back(p);
  rim.push_back(boundary(fill.startDegrees + dir * sweep));

  const SDL_Color c = ToSdl(color);
  auto vertex = [&](Vec2 q) {
    const Vec2 local{lo.x + (q.x + 0.5f) * (hi.x - lo.x), lo.y + (q.y + 0.5f) * (hi.y - lo.y)};
    const Vec2 s = m.Apply(local);
    // Unit square to texture: v is turned over because the square's y points up.
    return SDL_Vertex{{s.x, s.y}, c, {q.x + 0.5f, 0.5f - q.y}};
  };
  std::vector<SDL_Vertex> verts{vertex({0, 0})};
  for (Vec2 q : rim) verts.push_back(vertex(q));
  std::vector<int> idx;
  // Vertex 0 is the centre; each triangle joins it to two neighbouring rim points.
  for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  SDL_RenderGeometry(_renderer, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

// --- text

bool Painter::fontsAvailable() {
  return Font(16, false) != nullptr;
}

// Opens a face once per size and style and keeps it. A failure is kept as null as well, so a
// missing font is not looked for on every call. The painter closes the fonts, not the caller.
TTF_Font* Painter::Font(int pixelSize, bool bold, bool italic) {
  pixelSize = std::clamp(pixelSize, 4, 400);
  // The two lowest bits hold the style: size 20 is 80 plain, 81 bold, 82 italic and 83 both.
  const int key = pixelSize * 4 + (italic ? 2 : 0) + (bold ? 1 : 0);
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  if (!_fontsTried) {
    _fontsTried = true;
    _fontDir = FontDir();
    if (!TTF_WasInit() && TTF_Init() != 0)
      Debug::LogError(std::string("cannot start the font renderer: ") + TTF_GetError());
  }
  static const char* const kFaces[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                       "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};
  const std::string file =
      (std::filesystem::path(_fontDir) / kFaces[(italic ? 2 : 0) + (bold ? 1 : 0)]).string();
  TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(file.c_str(), pixelSize) : nullptr;
  if (!font && (bold || italic)) {
    // Recurses once at most, since the regular face does not enter this branch. The result may be
    // null and is stored under this key too.
    font = Font(pixelSize, false, false);  // the regular face stands in
    _fonts[key] = font;
    return font;
  }
  if (!font && !_fontMissingLogged) {
    _fontMissingLogged = true;
    Debug::LogError("cannot open font " + file + " (install fonts-dejavu-core): " + TTF_GetError());
  }
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  _fonts[key] = font;
  return font;
}

// The texture stays with the cache and is destroyed after enough unused frames, so callers should
// ask for the line each time they draw it rather than keep it.
Painter::TextLine Painter::Text(std::string_view utf8, int pixelSize, bool bold, bool italic) {
  if (utf8.empty()) return {};
  // The style number comes first, so "Hi" in bold 20 is stored as "81|Hi" and does not mix with
  // other sizes.
  std::string key = std::to_string(pixelSize * 4 + (italic ? 2 : 0) + (bold ? 1 : 0));
  key += '|';
  key += utf8;
  if (auto it = _texts.find(key); it != _texts.end()) {
    it->second.lastUsed = _frame;
    return it->second.line;
  }
  TTF_Font* font = Font(pixelSize, bold, italic);
  TextLine line;
  if (font) {
    // SDL_ttf expects a terminating zero, which a string_view does not promise.
    const std::string text(utf8);
    // Rendered in white, so one texture serves any colour through the tint set when it is drawn.
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255})) {
      line.texture = SDL_CreateTextureFromSurface(_renderer, s);
      line.width = s->w;
      line.height = s->h;
      SDL_FreeSurface(s);
      if (line.texture) {
        SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
      }
    }
  }
  // A line that could not be rendered is stored with no texture, so it is not tried again while it
  // stays in use.
  _texts[key] = {line, _frame};
  return line;
}

// Measures without rendering, so text that is only laid out adds no texture to the cache.
int Painter::TextWidth(std::string_view utf8, int pixelSize, bool bold, bool italic) {
  TTF_Font* font = Font(pixelSize, bold, italic);
  if (!font || utf8.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h);
  return w;
}

int Painter::LineHeight(int pixelSize, bool bold, bool italic) {
  TTF_Font* font = Font(pixelSize, bold, italic);
  // With no font the pixel size stands in, so layouts keep a sensible height.
  return font ? TTF_FontHeight(font) : pixelSize;
}

int Painter::Ascent(int pixelSize, bool bold, bool italic) {
  TTF_Font* font = Font(pixelSize, bold, italic);
  return font ? TTF_FontAscent(font) : pixelSize;
}

}  // namespace slots
