/*
 * Works out where a picture lies and which part of it a fill shows. DrawRect places the sprite,
 * FillRect cuts that box for a straight fill, and FillUv turns the cut into texture coordinates,
 * while a radial fill keeps the whole box and is described by angles. Results are computed afresh
 * on each call.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

namespace slots {

void Image::SetNativeSize() {
  const Sprite& s = overrideSprite();
  if (!s) return;
  transform().size({static_cast<float>(s->width), static_cast<float>(s->height)});
}

void Image::fillAmount(float v) {
  // NaN and infinity, such as from a 0/0 progress ratio, become an empty fill; clamp alone would
  // let NaN through.
  _fillAmount = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

Image::Rect Image::DrawRect() const {
  const Transform& t = transform();
  Rect r{t.rectMin(), t.rectMax()};
  const Sprite& s = overrideSprite();
  if (!preserveAspect || !s || s->width <= 0 || s->height <= 0) return r;
  const float w = r.max.x - r.min.x, h = r.max.y - r.min.y;
  if (w <= 0 || h <= 0) return r;
  const float aspect = static_cast<float>(s->width) / static_cast<float>(s->height);
  float dw = w, dh = h;
  // A 200x100 rectangle with a square sprite has 2 > 1, so the height limits and the sprite is
  // drawn 100x100.
  if (w / h > aspect)
    dw = h * aspect;
  else
    dh = w / aspect;
  const Vec2 centre{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
  return {{centre.x - dw / 2, centre.y - dh / 2}, {centre.x + dw / 2, centre.y + dh / 2}};
}

Image::Rect Image::FillRect() const {
  Rect r = DrawRect();
  if (type != Type::Filled || fillMethod == FillMethod::Radial360) return r;
  if (fillMethod == FillMethod::Horizontal) {
    const float w = (r.max.x - r.min.x) * _fillAmount;
    if (fillOrigin == Right)
      r.min.x = r.max.x - w;
    else
      r.max.x = r.min.x + w;
  } else {
    const float h = (r.max.y - r.min.y) * _fillAmount;
    if (fillOrigin == Top)
      r.min.y = r.max.y - h;
    else
      r.max.y = r.min.y + h;
  }
  return r;
}

Image::Rect Image::FillUv() const {
  const Rect all = DrawRect(), part = FillRect();
  const float w = all.max.x - all.min.x, h = all.max.y - all.min.y;
  if (w <= 0 || h <= 0) return {{0, 0}, {1, 1}};
  // A horizontal fill of 0.25 from the right gives x from 0.75 to 1: the picture is cut, not
  // squeezed.
  return {{(part.min.x - all.min.x) / w, (part.min.y - all.min.y) / h},
          {(part.max.x - all.min.x) / w, (part.max.y - all.min.y) / h}};
}

Image::Radial Image::RadialFill() const {
  if (type != Type::Filled || fillMethod != FillMethod::Radial360) return {0, 360};
  static constexpr float kStart[] = {270, 0, 90, 180};  // bottom, right, top, left
  const float start = kStart[std::clamp(fillOrigin, 0, 3)];
  const float sweep = 360 * _fillAmount;
  // A clockwise quarter from the top starts at 90 and sweeps -90, ending at the right.
  return {start, fillClockwise ? -sweep : sweep};
}

}  // namespace slots
