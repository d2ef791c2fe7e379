/*
 * Checks the geometry that images and the canvas scaler compute: native size, aspect fitting,
 * linear and radial fills, and the mapping between window pixels and canvas units. The image tests
 * set properties and read the resulting rectangles back directly, without stepping the game. The
 * scaler tests first check the bare formula, then a live canvas, where a window resize applies at
 * once but a new match factor waits for a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HeadlessGame.h"
#include "platform/Input.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"

namespace slots {
namespace {

TEST(UiImage, SetNativeSizeTakesTheSpritesSizeAndKeepsThePivot) {
  HeadlessGame game;
  auto* img = GameObject::Create("Coin")->AddComponent<Image>();
  img->SetNativeSize();  // no sprite: nothing changes
  EXPECT_EQ(img->transform().size(), (Vec2{100, 100}));
  img->sprite(Assets::RegisterSprite("test/coin", 64, 48));
  // Puts the pivot at the top left corner, so the resized rectangle hangs down from the origin:
  // its lowest y is 0 - 1 * 48 = -48.
  img->transform().pivot({0, 1});
  img->SetNativeSize();
  EXPECT_EQ(img->transform().size(), (Vec2{64, 48}));
  EXPECT_EQ(img->transform().rectMin(), (Vec2{0, -48}));
}

TEST(UiImage, PreserveAspectCentresTheLargestFittingBox) {
  HeadlessGame game;
  auto* img = GameObject::Create("Tile")->AddComponent<Image>(
      Assets::RegisterSprite("test/wide", 200, 100));
  img->transform().size({100, 100});
  EXPECT_EQ(img->DrawRect().min, (Vec2{-50, -50}));
  // The sprite is 200 by 100 and the box 100 by 100, so the scale is the smaller of 0.5 and 1.
  // That gives 100 by 50, centred, with y from -25 to 25.
  img->preserveAspect = true;
  EXPECT_EQ(img->DrawRect().min, (Vec2{-50, -25}));
  EXPECT_EQ(img->DrawRect().max, (Vec2{50, 25}));
}

TEST(UiImage, FillCutsTheRectangleFromItsOrigin) {
  HeadlessGame game;
  auto* img = GameObject::Create("Bar")->AddComponent<Image>();
  img->transform().size({200, 40});
  // With the pivot in the bottom left corner the rectangle runs from (0, 0) to (200, 40), so the
  // expected corners below can be read as plain distances.
  img->transform().pivot({0, 0});
  img->type = Image::Type::Filled;
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Vec2 min, max;
  };
  const Case cases[] = {
      {Image::FillMethod::Horizontal, Image::Left, 0.25f, {0, 0}, {50, 40}},
      {Image::FillMethod::Horizontal, Image::Right, 0.25f, {150, 0}, {200, 40}},
      {Image::FillMethod::Vertical, Image::Bottom, 0.5f, {0, 0}, {200, 20}},
      {Image::FillMethod::Vertical, Image::Top, 0.5f, {0, 20}, {200, 40}},
      {Image::FillMethod::Horizontal, Image::Left, 7.f, {0, 0}, {200, 40}},  // clamped to 1
      {Image::FillMethod::Horizontal, Image::Left, -1.f, {0, 0}, {0, 40}},   // clamped to 0
  };
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount(c.amount);
    EXPECT_EQ(img->FillRect().min, c.min) << c.amount;
    EXPECT_EQ(img->FillRect().max, c.max) << c.amount;
  }
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillOrigin = Image::Right;
  img->fillAmount(0.25f);
  // Texture coordinates are cut like the rectangle: a quarter filled from the right keeps u from
  // 0.75 to 1 and the full height, so the picture is cropped, not squeezed.
  EXPECT_EQ(img->FillUv().min, (Vec2{0.75f, 0}));
  EXPECT_EQ(img->FillUv().max, (Vec2{1, 1}));

  img->fillMethod = Image::FillMethod::Radial360;
  img->fillOrigin = Image::RadialTop;
  img->fillAmount(0.25f);
  // Angles grow counterclockwise, so the top is at 90 degrees and a clockwise fill has a negative
  // sweep: 0.25 * 360 = 90, negated.
  EXPECT_FLOAT_EQ(img->RadialFill().startDegrees, 90);
  EXPECT_FLOAT_EQ(img->RadialFill().sweepDegrees, -90);  // clockwise from the top
  img->fillClockwise = false;
  EXPECT_FLOAT_EQ(img->RadialFill().sweepDegrees, 90);
  // The fill method and amount stay set, but a simple image ignores them.
  img->type = Image::Type::Simple;
  EXPECT_FLOAT_EQ(img->RadialFill().sweepDegrees, 360) << "a simple image is whole";
  EXPECT_EQ(img->FillRect().max, (Vec2{200, 40}));
}

TEST(UiScaler, FactorBlendsWidthAndHeightInLogSpace) {
  struct Case {
    float w, h, match, factor;
  };
  // Match 0 takes the width ratio and match 1 the height ratio. Halfway is their geometric mean:
  // for 1280 by 1024 that is sqrt(0.6667 * 0.9481) = 0.795, where a plain average would give
  // 0.807.
  const Case cases[] = {
      {1920, 1080, 0, 1},       {1920, 1080, 1, 1},       {3840, 2160, 0.5f, 2},
      {1280, 1024, 0, 0.6667f}, {1280, 1024, 1, 0.9481f}, {1280, 1024, 0.5f, 0.7950f},
      {2436, 1125, 1, 1.0417f}, {2048, 1536, 0, 1.0667f}, {1280, 1024, 9, 0.9481f},  // clamped
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CanvasScaler::ScaleFactor(c.w, c.h, {1920, 1080}, c.match), c.factor, 1e-3)
        << c.w << "x" << c.h << " match " << c.match;
}

TEST(UiScaler, WindowPixelsMapToCanvasUnitsThroughTheScaler) {
  HeadlessGame game;
  GameObject* canvas = GameObject::Create("Canvas");
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  // Set before the resize, which then computes the scale with this match factor.
  scaler->matchWidthOrHeight(1);
  auto& input = game.world().system<PointerInput>();
  input.SetScreenSize(1280, 540);  // half the reference height: factor 0.5
  EXPECT_FLOAT_EQ(scaler->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->transform().size(), (Vec2{2560, 1080})) << "the canvas covers the window";
  EXPECT_EQ(input.ScreenToCanvas({640, 270}), (Vec2{0, 0}));
  // Window pixels start at the top left with y pointing down, canvas units at the centre with y
  // pointing up. The corner is 640 by 270 pixels from the centre, which at factor 0.5 makes 1280
  // by 540 units.
  EXPECT_EQ(input.ScreenToCanvas({0, 0}), (Vec2{-1280, 540}));
  EXPECT_EQ(input.CanvasToScreen({1280, -540}), (Vec2{1280, 540}));

  // A canvas made later (the next scene) takes the window's size when it is enabled,
  // and a change of the match factor shows from the next frame.
  auto* later = GameObject::Create("Later")->AddComponent<CanvasScaler>();
  // Without a match set, the width decides: 1280 / 1920 is 2/3, and 540 / (2/3) = 810.
  EXPECT_EQ(later->transform().size(), (Vec2{1920, 810}));
  later->matchWidthOrHeight(0.5f);
  game.Step();
  // The width ratio is 2/3 and the height ratio 0.5, so an even blend is the square root of their
  // product.
  EXPECT_NEAR(later->scaleFactor(), std::sqrt(0.5f * 2.f / 3.f), 1e-4);
}

}  // namespace
}  // namespace slots
