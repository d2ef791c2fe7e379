/*
 * Draws a world's UI items back to front through the painter, laying each batch's particles over
 * it when the batch ends. Draw opens the frame, skips what an opaque full-screen picture hides,
 * and hands each item to DrawGraphic, which picks the image, label or rich label path. Text is
 * measured in whole window pixels and divided back into local units by the scale of the label's
 * transform. Line breaks and rich layouts are cached by content, stamped with the painter's frame
 * number, and dropped by Draw once long unused.
 */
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
#include "platform/ui/RichLabel.h"

namespace slots {
namespace {

// Scales only the alpha; r, g and b stay as they are, so colours here are not premultiplied.
Color Times(Color c, float alpha) {
  return {c.r, c.g, c.b, c.a * alpha};
}

// The drawing batch an object belongs to: its sorting canvas, or its root.
const void* BatchKey(const GameObject& go) {
  // The search starts at the object itself, so the nearest enabled sorting canvas wins over those
  // further up. The pointer serves only as an identity, which lets a canvas and a root share one
  // key type.
  for (const GameObject* g = &go; g; g = g->parent())
    if (const Canvas* c = g->GetComponent<Canvas>(); c && c->enabled() && c->isSortingRoot())
      return c;
  return const_cast<GameObject&>(go).root();
}

const void* BatchKey(const UIDrawItem& item) {
  // Has to agree with the overload above for objects of one batch. Otherwise flush would not find
  // the batch's particles, and they would be drawn after everything else.
  if (item.canvas) return item.canvas;
  return item.graphic->gameObject()->root();
}

// Where drawing begins: at the last opaque picture that covers the whole screen, as
// nothing before it would show; 0 when there is none.
size_t FirstShown(const std::vector<UIDrawItem>& items, const Affine2& canvasToScreen, int w,
                  int h) {
  // Runs from the topmost item down, so the first match hides the most. The test comes before the
  // decrement, which keeps the unsigned index from wrapping and copes with an empty list.
  for (size_t i = items.size(); i-- > 0;) {
    const UIDrawItem& item = items[i];
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    // A clip, any transparency or a partial fill could let lower items show through, so each rules
    // the image out. An image without a sprite is passed over too.
    if (!image || !image->opaque || item.clipped || item.alpha < 1 ||
        image->type != Image::Type::Simple || image->drawColor().a < 1 || !image->overrideSprite())
      continue;
    const Affine2 m = canvasToScreen * image->transform().LocalToWorld();
    // With rotation or shear, the two mapped corners no longer describe the area covered.
    if (m.b != 0 || m.c != 0) continue;  // turned or sheared: not worth the test
    const Image::Rect rect = image->DrawRect();
    // The mapping turns y over, so p is not the smaller corner in both axes; hence the min and max
    // below.
    const Vec2 p = m.Apply(rect.min), q = m.Apply(rect.max);
    constexpr float kSlack = 0.5f;  // a pixel's rounding at the edges
    if (std::min(p.x, q.x) <= kSlack && std::min(p.y, q.y) <= kSlack &&
        std::max(p.x, q.x) >= static_cast<float>(w) - kSlack &&
        std::max(p.y, q.y) >= static_cast<float>(h) - kSlack)
      return i;
  }
  return 0;
}

}  // namespace

void SceneRenderer::Draw(World& world, int w, int h) {
  world.system<PointerInput>().SetScreenSize(w, h);  // also sizes new scenes' canvases
  Draw(world, w, h, CollectDrawOrder(world));
}

// Does not set the screen size: the scale is taken from PointerInput as it stands, so a caller
// bringing its own items has to set the size first.
void SceneRenderer::Draw(World& world, int w, int h, const std::vector<UIDrawItem>& items) {
  SDL_Renderer* r = _painter.renderer();
  auto& input = world.system<PointerInput>();
  _painter.BeginFrame(w, h, input.ScaleFactor());

  // The loop below lifts a clip only if it set one itself, so a clip left on the renderer would
  // cut the first items.
  SDL_RenderSetClipRect(r, nullptr);
  // Components are expected in 0..1 and are truncated: 0.5 becomes 127.
  const SDL_Color bg{static_cast<Uint8>(background.r * 255), static_cast<Uint8>(background.g * 255),
                     static_cast<Uint8>(background.b * 255), 255};
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(r);

  // Particle systems, by the batch they draw on top of.
  std::multimap<const void*, const ParticleSystem*> particles;
  // A batch may own several systems. Equal keys keep their insertion order, so these are drawn in
  // the order they are found here.
  for (GameObject* root : world.roots())
    for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>())
      if (ps->isActiveAndEnabled() && ps->particleCount() > 0)
        particles.emplace(BatchKey(*ps->gameObject()), ps);
  // Draws a batch's particles without the last item's clip, then erases them, so a key that turns
  // up again does not draw them twice. The null key stands for "no batch yet".
  auto flush = [&](const void* key) {
    if (!key) return;
    SDL_RenderSetClipRect(r, nullptr);
    auto [lo, hi] = particles.equal_range(key);
    for (auto it = lo; it != hi; ++it) DrawParticles(*it->second);
    particles.erase(lo, hi);
  };

  // When this is 0 the loop below does not run, so items[first] is not read for an empty list.
  const size_t first = FirstShown(items, _painter.canvasToScreen(), w, h);
  // Particles are drawn over their batch: those of a batch wholly beneath are hidden too.
  for (size_t i = 0; i < first; ++i)
    if (BatchKey(items[i]) != BatchKey(items[first])) particles.erase(BatchKey(items[i]));
  const void* batch = nullptr;
  bool clipping = false;
  for (size_t i = first; i < items.size(); ++i) {
    const UIDrawItem& item = items[i];
    const void* key = BatchKey(item);
    if (key != batch) {
      flush(batch);
      batch = key;
      // flush has already lifted the clip, so only the flag has to follow.
      clipping = false;
    }
    if (item.clipped) {
      const Affine2& s = _painter.canvasToScreen();
      // Canvas y points up and pixel y down, so clipMin maps to the lower edge on screen. That is
      // why the corner uses min and the size uses abs.
      const Vec2 a = s.Apply(item.clipMin), b = s.Apply(item.clipMax);
      const SDL_Rect clip{static_cast<int>(std::floor(std::min(a.x, b.x))),
                          static_cast<int>(std::floor(std::min(a.y, b.y))),
                          static_cast<int>(std::ceil(std::abs(b.x - a.x))),
                          static_cast<int>(std::ceil(std::abs(b.y - a.y)))};
      // An empty clip hides the item entirely. Neither the renderer's clip nor the flag is
      // touched, so the two still agree for the next item.
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(r, &clip);
      clipping = true;
    } else if (clipping) {
      SDL_RenderSetClipRect(r, nullptr);
      clipping = false;
    }
    DrawGraphic(item);
  }
  // The loop flushes only when the key changes, so the last batch still has its particles waiting.
  flush(batch);
  SDL_RenderSetClipRect(r, nullptr);
  // What remains belongs to batches that had no item in the loop, such as a root with particles
  // but no graphics.
  for (auto& [key, ps] : particles) DrawParticles(*ps);

  _painter.EndFrame();
  // Purging waits until drawing is over, because Lines and LayOut hand out references into these
  // maps. An entry last used at frame 250 survives the check at 600 (350 frames old) and goes at
  // 900 (650).
  if (_painter.frame() % 300 == 0) {
    const int64_t now = _painter.frame();
    std::erase_if(_layouts, [&](const auto& kv) { return now - kv.second.lastUsed > 600; });
    std::erase_if(_richLayouts, [&](const auto& kv) { return now - kv.second.lastUsed > 600; });
  }
}

void SceneRenderer::DrawGraphic(const UIDrawItem& item) {
  // 0.002 is about half a step of 8-bit alpha (0.002 * 255 = 0.51), too faint to be worth drawing.
  if (item.alpha <= 0.002f) return;
  if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
    DrawImage(*image, item.alpha);
  } else if (auto* rich = dynamic_cast<const RichLabel*>(item.graphic)) {
    DrawRichLabel(*rich, item.alpha);
  } else if (auto* label = dynamic_cast<const Label*>(item.graphic)) {
    DrawLabel(*label, item.alpha);
  }
}

void SceneRenderer::DrawImage(const Image& image, float alpha) {
  const Color color = Times(image.drawColor(), alpha);
  const Image::Rect rect = image.DrawRect();
  // The default shape shows the whole rectangle, so types other than Filled need no case.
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
        // Angles grow anticlockwise (0 right, 90 top), so a negative sweep is clockwise. Only its
        // sign is used; the size of the slice comes from fill.amount.
        fill.clockwise = radial.sweepDegrees < 0;
        break;
      }
    }
  }
  const Affine2 toCanvas = image.transform().LocalToWorld();
  _painter.Sprite(image.overrideSprite(), toCanvas, rect.min, rect.max, color, fill);
  DrawShine(image, toCanvas, rect.min, rect.max, alpha);
}

void SceneRenderer::DrawShine(const Image& image, const Affine2& toCanvas, Vec2 lo, Vec2 hi,
                              float alpha) {
  const Image::Shine& shine = image.shine;
  // At 0 and 1 the band lies just outside the image, so there is nothing to draw.
  if (shine.location <= 0 || shine.location >= 1 || shine.width <= 0) return;
  const float width = hi.x - lo.x;
  // Moves the centre from half a band before the left edge to half a band past the right one. For
  // a 200 wide image and shine.width 0.2, location 0 gives lo.x - 20, 0.5 gives lo.x + 100 and 1
  // gives lo.x + 220.
  const float centre = lo.x + width * (-shine.width / 2 + shine.location * (1 + shine.width));
  // Three nested strips: soft at its edges, brightest in the middle.
  const float a = std::clamp(shine.strength, 0.0f, 1.0f) * alpha * image.drawColor().a / 3;
  // Bands add light, so the overlapping strips sum up, which is why a holds a third. With strength
  // 0.9 and full alpha, the outer part gets 0.3, the next 0.6 and the middle 0.9.
  for (float share : {1.0f, 0.6f, 0.3f}) {
    const float half = width * shine.width * share / 2;
    _painter.Band(image.overrideSprite(), toCanvas, lo, hi, centre - half, centre + half,
                  {1, 1, 1, a});
  }
}

const std::vector<std::string>& SceneRenderer::Lines(const std::string& text, int px, bool bold,
                                                     bool wrap, float widthPx) {
  // Unwrapped text uses -1, so a change of the label's width does not make a new entry.
  const int width = wrap ? static_cast<int>(widthPx) : -1;
  // For example "24b300|Hello". The text comes last, so a "|" inside it cannot be confused with
  // the separator.
  std::string key = std::to_string(px) + (bold ? "b" : "r") + std::to_string(width) + "|" + text;
  auto it = _layouts.find(key);
  if (it == _layouts.end()) {
    auto lines = WrapText(text, static_cast<float>(width), wrap, [&](const std::string& s) {
      return static_cast<float>(_painter.TextWidth(s, px, bold));
    });
    it = _layouts.emplace(std::move(key), Layout{std::move(lines), 0}).first;
  }
  // Stamped on hits and new entries alike, replacing the 0 above; otherwise Draw could purge a
  // layout still in use.
  it->second.lastUsed = _painter.frame();
  return it->second.lines;
}

void SceneRenderer::DrawLabel(const Label& label, float alpha) {
  if (label.text().empty()) return;
  const Color color = Times(label.drawColor(), alpha);
  if (color.a <= 0.002f) return;
  const Affine2 toCanvas = label.transform().LocalToWorld();
  const Affine2 m = _painter.canvasToScreen() * toCanvas;
  // The length of the mapped x axis, which holds for turned labels too: scaled by 2 and rotated by
  // 90 degrees, a is 0 and b is 2, giving 2.
  const float pxPerUnitX = std::sqrt(m.a * m.a + m.b * m.b);
  const float pxPerUnitY = std::sqrt(m.c * m.c + m.d * m.d);
  // Both are divisors below, so a label scaled to nothing has to stop here.
  if (pxPerUnitX <= 0 || pxPerUnitY <= 0) return;
  // Glyphs are made at their final pixel size instead of being stretched: size 20 at 1.33 pixels
  // per unit gives 27.
  const int px = std::max(1, static_cast<int>(std::lround(label.fontSize * pxPerUnitY)));
  if (px < 3) return;  // too small to read
  const Vec2 lo = label.transform().rectMin(), hi = label.transform().rectMax();
  const auto& lines = Lines(label.text(), px, label.bold, label.wrap, (hi.x - lo.x) * pxPerUnitX);

  const float lineH = _painter.LineHeight(px, label.bold) / pxPerUnitY;
  const float blockH = lineH * static_cast<float>(lines.size());
  const int a = static_cast<int>(label.alignment);
  // Relies on the alignment values running row by row from the upper left: 5 gives column 2, row
  // 1, which is right and vertically centred.
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre, 2 right/lower
  // y points up, so the block hangs down from top. Centring a block of 40 in a rectangle from 0 to
  // 100 gives 70, and it ends at 30.
  float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + blockH) / 2 : lo.y + blockH;
  for (const std::string& text : lines) {
    const Painter::TextLine line = _painter.Text(text, px, label.bold);
    // A line without a texture draws nothing but still takes up its height below.
    if (line.texture) {
      const float w = line.width / pxPerUnitX, h = line.height / pxPerUnitY;
      const float left = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - w) / 2 : hi.x - w;
      _painter.Blit(line.texture, toCanvas, {left, top - h}, {left + w, top}, color);
    }
    top -= lineH;
  }
}

const SceneRenderer::RichLayout& SceneRenderer::LayOut(const RichLabel& label, float pxPerUnit,
                                                       float widthPx) {
  const int width = label.wrap ? static_cast<int>(widthPx) : -1;
  // The scale is keyed to a thousandth, so tiny differences share a layout. Alignment, tint and
  // alpha are left out because DrawRichLabel applies them later; fading a label does not lay it
  // out again.
  std::string key = std::to_string(std::lround(pxPerUnit * 1000)) + "|" + std::to_string(width) +
                    "|" + std::to_string(label.fontSize) + (label.bold ? "b|" : "r|");
  key += label.text();
  if (auto it = _richLayouts.find(key); it != _richLayouts.end()) {
    it->second.lastUsed = _painter.frame();
    return it->second;
  }

  // Words, spaces and sprites, each measured, then flowed into lines.
  std::vector<RichLine> lines(1);
  auto place = [&](RichPiece piece, bool isSpace) {
    RichLine* line = &lines.back();
    // With a width of 100 and 90 used, a word of 30 moves to a new line. A word wider than the
    // line stays whole on a line of its own, and spaces may run past the edge, as they never cause
    // a break.
    if (width >= 0 && !line->pieces.empty() && !isSpace && line->width + piece.width > width) {
      lines.emplace_back();
      line = &lines.back();
    }
    // Concerns spaces right after a line break; those opening the first line are kept.
    if (isSpace && line->pieces.empty() && lines.size() > 1) return;  // no space opens a line
    piece.x = line->width;
    line->width += piece.width;
    line->pieces.push_back(std::move(piece));
  };
  for (const RichRun& run : label.runs()) {
    const int px = std::max(1, static_cast<int>(std::lround(run.size * pxPerUnit)));
    RichPiece style;
    style.px = px;
    style.bold = run.bold;
    style.italic = run.italic;
    style.hasColor = run.hasColor;
    style.color = run.color;
    if (run.kind == RichRun::Kind::Sprite) {
      Sprite sprite = Assets::LoadSprite(run.sprite);
      // A sprite that cannot be loaded takes no room, and the height check guards the division
      // below.
      if (!sprite || sprite->height <= 0) continue;
      style.isSprite = true;
      style.sprite = sprite;
      // As tall as the run's text size, keeping its proportions: a 64 x 32 sprite at 30 pixels is
      // 60 wide.
      style.width = px * sprite->width / sprite->height;
      place(style, false);
      continue;
    }
    size_t i = 0;
    const std::string& t = run.text;
    while (i < t.size()) {
      if (t[i] == '\n') {
        lines.emplace_back();
        ++i;
        continue;
      }
      // Cuts the text into alternating words and runs of spaces, so place can break between them.
      // Spaces and line breaks are single bytes that never occur inside a longer UTF-8 character,
      // so no character is split.
      const bool space = t[i] == ' ';
      size_t j = i;
      while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) ++j;
      RichPiece piece = style;
      piece.text = t.substr(i, j - i);
      piece.width = _painter.TextWidth(piece.text, px, run.bold, run.italic);
      place(std::move(piece), space);
      i = j;
    }
  }

  // Neighbours of one style become one piece (fewer textures, proper kerning);
  // then each line's height and baseline.
  RichLayout layout;
  for (RichLine& line : lines) {
    // Has to come before merging, which would join these spaces to the word before them.
    while (!line.pieces.empty() && !line.pieces.back().isSprite &&
           line.pieces.back().text.find_first_not_of(' ') == std::string::npos)
      line.pieces.pop_back();  // trailing spaces do not count for alignment
    RichLine merged;
    for (RichPiece& p : line.pieces) {
      if (!merged.pieces.empty()) {
        RichPiece& last = merged.pieces.back();
        // Colours are compared only when the run sets one; without hasColor the stored colour
        // plays no part in drawing.
        if (!last.isSprite && !p.isSprite && last.px == p.px && last.bold == p.bold &&
            last.italic == p.italic && last.hasColor == p.hasColor &&
            (!p.hasColor || last.color == p.color)) {
          last.text += p.text;
          continue;
        }
      }
      merged.pieces.push_back(std::move(p));
    }
    int x = 0;
    for (RichPiece& p : merged.pieces) {
      // Merging joined the texts but not the widths, and kerning can make the whole differ from
      // the sum, so it is measured again. The earlier widths served only to break lines.
      if (!p.isSprite) p.width = _painter.TextWidth(p.text, p.px, p.bold, p.italic);
      p.x = x;
      x += p.width;
      // Matches how DrawRichLabel places a sprite, 15% of its height below the baseline: at 40
      // pixels, 34 above and 6 below, in a line at least 44 high. Multiplying first keeps the
      // integer division from giving 0.
      const int ascent = p.isSprite ? p.px * 17 / 20 : _painter.Ascent(p.px, p.bold, p.italic);
      const int height = p.isSprite ? p.px * 11 / 10 : _painter.LineHeight(p.px, p.bold, p.italic);
      merged.ascent = std::max(merged.ascent, ascent);
      merged.height = std::max(merged.height, height);
    }
    merged.width = x;
    if (merged.pieces.empty()) {  // an empty line keeps the label's own height
      const int px = std::max(1, static_cast<int>(std::lround(label.fontSize * pxPerUnit)));
      merged.height = _painter.LineHeight(px, label.bold);
      merged.ascent = _painter.Ascent(px, label.bold);
    }
    layout.height += merged.height;
    layout.lines.push_back(std::move(merged));
  }
  layout.lastUsed = _painter.frame();
  return _richLayouts.emplace(std::move(key), std::move(layout)).first->second;
}

void SceneRenderer::DrawRichLabel(const RichLabel& label, float alpha) {
  if (label.text().empty()) return;
  const Color base = Times(label.drawColor(), alpha);
  if (base.a <= 0.002f) return;
  const Affine2 toCanvas = label.transform().LocalToWorld();
  const Affine2 m = _painter.canvasToScreen() * toCanvas;
  const float ux = std::sqrt(m.a * m.a + m.b * m.b), uy = std::sqrt(m.c * m.c + m.d * m.d);
  if (ux <= 0 || uy <= 0 || label.fontSize * uy < 3) return;
  const Vec2 lo = label.transform().rectMin(), hi = label.transform().rectMax();
  // Glyph sizes follow the vertical scale and the wrapping width the horizontal one, so each is
  // turned back into local units with its own factor.
  const RichLayout& layout = LayOut(label, uy, (hi.x - lo.x) * ux);

  const int a = static_cast<int>(label.alignment);
  const int column = a % 3, row = a / 3;
  const float blockH = layout.height / uy;
  float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + blockH) / 2 : lo.y + blockH;
  for (const RichLine& line : layout.lines) {
    const float w = line.width / ux;
    const float left = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - w) / 2 : hi.x - w;
    // The line's ascent is the largest among its pieces, so the tallest one just reaches top and
    // the others share its baseline.
    const float baseline = top - line.ascent / uy;
    for (const RichPiece& p : line.pieces) {
      const float x0 = left + p.x / ux;
      if (p.isSprite) {
        // Without a colour of its own, a sprite keeps its original colours and takes only the
        // label's alpha, not its text colour.
        const Color tint =
            p.hasColor ? Times(p.color, alpha * label.drawColor().a) : Color{1, 1, 1, base.a};
        const float h = p.px / uy;
        const float bottom = baseline - 0.15f * h;
        _painter.Sprite(p.sprite, toCanvas, {x0, bottom}, {x0 + p.width / ux, bottom + h}, tint);
        continue;
      }
      const Painter::TextLine t = _painter.Text(p.text, p.px, p.bold, p.italic);
      if (!t.texture) continue;
      // A run's own colour replaces the label's drawColor but is still multiplied by the tint:
      // pure red under a tint of 0.5 draws as 0.5 red.
      const Color c = p.hasColor
                          ? Times(Color{p.color.r * label.tint().r, p.color.g * label.tint().g,
                                        p.color.b * label.tint().b, p.color.a * label.tint().a},
                                  alpha)
                          : base;
      // Each piece is raised by its own ascent, so large and small text stand on the same
      // baseline.
      const float textTop = baseline + _painter.Ascent(p.px, p.bold, p.italic) / uy;
      _painter.Blit(t.texture, toCanvas, {x0, textTop - t.height / uy},
                    {x0 + t.width / ux, textTop}, c);
    }
    top -= line.height / uy;
  }
}

void SceneRenderer::DrawParticles(const ParticleSystem& ps) {
  const float alpha = CanvasGroup::EffectiveAlpha(ps.gameObject());
  if (alpha <= 0.002f) return;
  for (const Particle& p : ps.particles()) {
    const Color c = Times(ps.ColorOf(p), alpha);
    // Positions are taken as canvas units; the system's own transform is not applied here. The
    // rectangle is centred on zero, so a particle turns about its middle.
    const Affine2 at = Affine2::Compose(p.position, p.rotation, {1, 1});
    const float half = p.size / 2;
    if (ps.sprite)
      _painter.Sprite(ps.sprite, at, {-half, -half}, {half, half}, c);
    else
      _painter.Dot(at, {-half, -half}, {half, half}, c);
  }
}

}  // namespace slots
