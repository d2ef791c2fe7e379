#include "platform/backend/sdl/SdlSceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "platform/backend/sdl/SdlPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace slots {
namespace {

Color Times(Color c, float alpha) {
  return {c.r, c.g, c.b, c.a * alpha};
}

// The drawing batch an object belongs to: its sorting canvas, or its root.
const void* BatchKey(const GameObject& go) {
  for (const GameObject* g = &go; g; g = g->parent())
    if (const Canvas* c = g->GetComponent<Canvas>(); c && c->enabled() && c->isSortingRoot())
      return c;
  return const_cast<GameObject&>(go).root();
}

const void* BatchKey(const UIDrawItem& item) {
  if (item.canvas) return item.canvas;
  return item.graphic->gameObject()->root();
}

}  // namespace

void SceneRenderer::Draw(World& world, int w, int h) {
  SDL_Renderer* r = _painter.renderer();
  auto& input = world.system<PointerInput>();
  if (input.screenWidth() != w || input.screenHeight() != h || world.time().frameCount % 30 == 0)
    input.SetScreenSize(w, h);  // also sizes new scenes' canvases to the window
  _painter.BeginFrame(w, h, input.ScaleFactor());

  SDL_RenderSetClipRect(r, nullptr);
  const SDL_Color bg{static_cast<Uint8>(background.r * 255), static_cast<Uint8>(background.g * 255),
                     static_cast<Uint8>(background.b * 255), 255};
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(r);

  // Particle systems, by the batch they draw on top of.
  std::multimap<const void*, const ParticleSystem*> particles;
  for (GameObject* root : world.roots())
    for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>())
      if (ps->isActiveAndEnabled() && ps->particleCount() > 0)
        particles.emplace(BatchKey(*ps->gameObject()), ps);
  auto flush = [&](const void* key) {
    if (!key) return;
    SDL_RenderSetClipRect(r, nullptr);
    auto [lo, hi] = particles.equal_range(key);
    for (auto it = lo; it != hi; ++it) DrawParticles(*it->second);
    particles.erase(lo, hi);
  };

  const auto items = CollectDrawOrder(world);
  const void* batch = nullptr;
  bool clipping = false;
  for (const UIDrawItem& item : items) {
    const void* key = BatchKey(item);
    if (key != batch) {
      flush(batch);
      batch = key;
      clipping = false;
    }
    if (item.clipped) {
      const Affine2& s = _painter.canvasToScreen();
      const Vec2 a = s.Apply(item.clipMin), b = s.Apply(item.clipMax);
      const SDL_Rect clip{static_cast<int>(std::floor(std::min(a.x, b.x))),
                          static_cast<int>(std::floor(std::min(a.y, b.y))),
                          static_cast<int>(std::ceil(std::abs(b.x - a.x))),
                          static_cast<int>(std::ceil(std::abs(b.y - a.y)))};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(r, &clip);
      clipping = true;
    } else if (clipping) {
      SDL_RenderSetClipRect(r, nullptr);
      clipping = false;
    }
    DrawGraphic(item);
  }
  flush(batch);
  SDL_RenderSetClipRect(r, nullptr);
  for (auto& [key, ps] : particles) DrawParticles(*ps);

  _painter.EndFrame();
  if (_painter.frame() % 300 == 0)
    std::erase_if(_layouts,
                  [&](const auto& kv) { return _painter.frame() - kv.second.lastUsed > 600; });
}

void SceneRenderer::DrawGraphic(const UIDrawItem& item) {
  if (item.alpha <= 0.002f) return;
  if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
    DrawImage(*image, item.alpha);
  } else if (auto* label = dynamic_cast<const Label*>(item.graphic)) {
    DrawLabel(*label, item.alpha);
  }
}

void SceneRenderer::DrawImage(const Image& image, float alpha) {
  const Color color = Times(image.drawColor(), alpha);
  const Image::Rect rect = image.DrawRect();
  FillShape fill;
  if (image.type == Image::Type::Filled) {
    fill.amount = image.fillAmount();
    switch (image.fillMethod) {
      case Image::FillMethod::Horizontal:
        fill.method = FillShape::Method::Horizontal;
        fill.fromEnd = image.fillOrigin == Image::Right;
        break;
      case Image::FillMethod::Vertical:
        fill.method = FillShape::Method::Vertical;
        fill.fromEnd = image.fillOrigin == Image::Top;
        break;
      case Image::FillMethod::Radial360: {
        const Image::Radial radial = image.RadialFill();
        fill.method = FillShape::Method::Radial;
        fill.startDegrees = radial.startDegrees;
        fill.clockwise = radial.sweepDegrees < 0;
        break;
      }
    }
  }
  _painter.Sprite(image.overrideSprite(), image.transform().LocalToWorld(), rect.min, rect.max,
                  color, fill);
}

const std::vector<std::string>& SceneRenderer::Lines(const std::string& text, int px, bool bold,
                                                     bool wrap, float widthPx) {
  const int width = wrap ? static_cast<int>(widthPx) : -1;
  std::string key = std::to_string(px) + (bold ? "b" : "r") + std::to_string(width) + "|" + text;
  auto it = _layouts.find(key);
  if (it == _layouts.end()) {
    auto lines = WrapText(text, static_cast<float>(width), wrap, [&](const std::string& s) {
      return static_cast<float>(_painter.TextWidth(s, px, bold));
    });
    it = _layouts.emplace(std::move(key), Layout{std::move(lines), 0}).first;
  }
  it->second.lastUsed = _painter.frame();
  return it->second.lines;
}

void SceneRenderer::DrawLabel(const Label& label, float alpha) {
  if (label.text().empty()) return;
  const Color color = Times(label.drawColor(), alpha);
  if (color.a <= 0.002f) return;
  const Affine2 toCanvas = label.transform().LocalToWorld();
  const Affine2 m = _painter.canvasToScreen() * toCanvas;
  const float pxPerUnitX = std::sqrt(m.a * m.a + m.b * m.b);
  const float pxPerUnitY = std::sqrt(m.c * m.c + m.d * m.d);
  if (pxPerUnitX <= 0 || pxPerUnitY <= 0) return;
  const int px = std::max(1, static_cast<int>(std::lround(label.fontSize * pxPerUnitY)));
  if (px < 3) return;  // too small to read
  const Vec2 lo = label.transform().rectMin(), hi = label.transform().rectMax();
  const auto& lines = Lines(label.text(), px, label.bold, label.wrap, (hi.x - lo.x) * pxPerUnitX);

  const float lineH = _painter.LineHeight(px, label.bold) / pxPerUnitY;
  const float blockH = lineH * static_cast<float>(lines.size());
  const int a = static_cast<int>(label.alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre, 2 right/lower
  float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + blockH) / 2 : lo.y + blockH;
  for (const std::string& text : lines) {
    const Painter::TextLine line = _painter.Text(text, px, label.bold);
    if (line.texture) {
      const float w = line.width / pxPerUnitX, h = line.height / pxPerUnitY;
      const float left = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - w) / 2 : hi.x - w;
      _painter.Blit(line.texture, toCanvas, {left, top - h}, {left + w, top}, color);
    }
    top -= lineH;
  }
}

void SceneRenderer::DrawParticles(const ParticleSystem& ps) {
  const float alpha = CanvasGroup::EffectiveAlpha(ps.gameObject());
  if (alpha <= 0.002f) return;
  for (const Particle& p : ps.particles()) {
    const Color c = Times(ps.ColorOf(p), alpha);
    const Affine2 at = Affine2::Compose(p.position, p.rotation, {1, 1});
    const float half = p.size / 2;
    if (ps.sprite)
      _painter.Sprite(ps.sprite, at, {-half, -half}, {half, half}, c);
    else
      _painter.Dot(at, {-half, -half}, {half, half}, c);
  }
}

}  // namespace slots
