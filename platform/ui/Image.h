#pragma once
// A picture: a sprite drawn over the object's rectangle, tinted by its colour,
// optionally cut by a fill (progress bars, the wheel's timer ring).
#include "platform/Assets.h"
#include "platform/ui/Graphic.h"

namespace slots {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Fill origins: Horizontal Left/Right, Vertical Bottom/Top, Radial360 Bottom/Right/Top/Left.
  enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
  enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

  Image() = default;
  explicit Image(Sprite s) : _sprite(std::move(s)) {}

  const Sprite& sprite() const { return _sprite; }
  void sprite(Sprite s) { _sprite = std::move(s); }
  // Shown in place of sprite() while set (a button's state pictures).
  const Sprite& overrideSprite() const { return _override ? _override : _sprite; }
  void overrideSprite(Sprite s) { _override = std::move(s); }

  // The transform takes the sprite's own size; nothing happens without a sprite.
  void SetNativeSize();

  bool preserveAspect = false;
  // Its sprite covers the whole rectangle, with no see-through part: when it covers the
  // screen too, what lies beneath it is not drawn (a bonus game's backdrop over the machine).
  bool opaque = false;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount() const { return _fillAmount; }
  void fillAmount(float v);

  // --- for the renderer, in the object's local units
  struct Rect {
    Vec2 min, max;
  };
  // Where the sprite goes: the whole rectangle, or the largest box of the sprite's
  // aspect centred in it when preserveAspect is on.
  Rect DrawRect() const;
  // The visible part of DrawRect for a horizontal or vertical fill (all of it when simple).
  Rect FillRect() const;
  // A radial fill shows a pie slice: from startDegrees (0 = right, counter-clockwise
  // positive) sweeping sweepDegrees, negative when clockwise.
  struct Radial {
    float startDegrees, sweepDegrees;
  };
  Radial RadialFill() const;
  // The sprite's part shown by FillRect, as 0..1 texture coordinates (y up).
  Rect FillUv() const;

  // A bright band drawn over the picture's opaque parts, upright, `width` of the
  // picture wide. `location` 0..1 takes its centre from just beyond the left
  // edge to just beyond the right one (-width/2 + location * (1 + width)), so
  // both ends show nothing; 0 or less is off.
  struct Shine {
    float location = 0;
    float width = 0.22f;
    float strength = 0.7f;
  };
  Shine shine;

 private:
  Sprite _sprite;
  Sprite _override;
  float _fillAmount = 1;
};

}  // namespace slots
