// Canvases of different scalers on one screen, drawn by the window backend and
// read back in pixels: each canvas where its own factor puts it, and a press at
// a pixel taken by what is drawn there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

const Rgb kRed{230, 20, 20}, kGreen{20, 210, 40}, kBlue{30, 40, 230};

GameObject* Box(const char* name, GameObject* parent, Vec2 at, Vec2 size, Rgb c) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().localPosition({at.x, at.y, 0});
  go->transform().size(size);
  auto* image = go->AddComponent<Image>();
  image->color(
      Color::Rgb(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)));
  return go;
}

struct Shape {
  int w, h;
  float mainMatch;  // the main canvas matches the height when wider than 16:9
};

class CanvasScales : public RenderTest, public testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    const Shape shape = GetParam();
    _world->Build([&] {
      // Made first, as the notices are: a blend of width and height, over the rest.
      GameObject* notice = GameObject::Create("Notice");
      notice->AddComponent<Canvas>()->sortingOrder = 10;
      notice->AddComponent<CanvasScaler>()->matchWidthOrHeight(0.5f);
      Box("Square", notice, {0, 0}, {200, 200}, kGreen)->AddComponent<Button>();

      GameObject* main = GameObject::Create("Main");
      main->AddComponent<Canvas>();
      _main = main->AddComponent<CanvasScaler>();
      _main->matchWidthOrHeight(shape.mainMatch);
      _bar = Box("Bar", main, {0, 0}, {1920, 100}, kRed);
      Box("End", _bar, {900, 0}, {120, 100}, kBlue)->AddComponent<Button>()->onClick.Add([this] {
        ++_endClicks;
      });
    });
    ASSERT_NO_FATAL_FAILURE(OpenWindow(shape.w, shape.h));
    _backend->Render(*_world);
    // Pinned to the top edge of its own canvas, as the top bars are.
    _bar->transform().localPosition({0, _main->transform().size().y / 2 - 50, 0});
  }
  // Where a canvas point of a canvas with factor `f` is drawn, worked out from the
  // factor alone: the window's centre is the canvas's.
  Vec2 Drawn(Vec2 canvas, float f) const {
    const Shape s = GetParam();
    return {s.w / 2.0f + canvas.x * f, s.h / 2.0f - canvas.y * f};
  }
  void Press(Vec2 pixel) {
    auto& input = _world->system<PointerInput>();
    input.PointerDown(input.ScreenToCanvas(pixel));
    input.PointerUp(input.ScreenToCanvas(pixel));
  }

  CanvasScaler* _main = nullptr;
  GameObject* _bar = nullptr;
  int _endClicks = 0;
};

TEST_P(CanvasScales, EachCanvasIsDrawnAndPressedAtItsOwnFactor) {
  const Shape s = GetParam();
  const auto w = static_cast<float>(s.w), h = static_cast<float>(s.h);
  const float fm = CanvasScaler::ScaleFactor(w, h, {1920, 1080}, s.mainMatch);
  const float fn = CanvasScaler::ScaleFactor(w, h, {1920, 1080}, 0.5f);
  ASSERT_GT(std::abs(fm - fn), 0.02f) << "the two canvases differ at this shape";
  auto shot = Capture("canvas-scales-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
  ASSERT_EQ(shot->width(), s.w);

  // The bar: its top on the window's top row, as tall and as wide as its factor makes it.
  const float barH = 100 * fm, barW = 1920 * fm;
  const float left = (w - barW) / 2;
  EXPECT_TRUE(Near(shot->at(static_cast<int>(left + barW * 0.25f), 1), kRed, 30))
      << shot->at(static_cast<int>(left + barW * 0.25f), 1) << " at the top row";
  EXPECT_TRUE(Near(shot->mean({left + barW * 0.25f, barH - 4}, 1), kRed, 30)) << "bar's bottom";
  EXPECT_FALSE(Near(shot->mean({left + barW * 0.25f, barH + 4}, 1), kRed, 60)) << "below it";
  if (left > 6) {
    EXPECT_TRUE(Near(shot->mean({left + 3, barH / 2}, 1), kRed, 30)) << "its left end";
    EXPECT_FALSE(Near(shot->mean({left - 4, barH / 2}, 1), kRed, 60)) << "past its left end";
  }
  // The end button: 120 units at the right end of the bar.
  const Vec2 end = Drawn({900, _main->transform().size().y / 2 - 50}, fm);
  EXPECT_TRUE(Near(shot->mean(end, 2), kBlue, 30)) << shot->mean(end, 2);
  EXPECT_TRUE(Near(shot->mean({end.x + 60 * fm - 4, end.y}, 1), kBlue, 30)) << "its right edge";

  // The notice's square, 200 units at the blend's factor, centred.
  const float half = 100 * fn;
  EXPECT_TRUE(Near(shot->mean({w / 2 + half - 3, h / 2}, 1), kGreen, 30)) << "inside its edge";
  EXPECT_FALSE(Near(shot->mean({w / 2 + half + 3, h / 2}, 1), kGreen, 60)) << "past its edge";

  // A press where the end button is drawn is the end button's.
  Press({end.x + 60 * fm - 3, end.y});
  EXPECT_EQ(_endClicks, 1);
  Press({end.x - 60 * fm - 3, end.y});
  EXPECT_EQ(_endClicks, 1) << "left of it: the bar's";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CanvasScales,
                         testing::Values(Shape{2400, 1080, 1}, Shape{1600, 720, 1},
                                         Shape{800, 600, 0}, Shape{390, 844, 0}),
                         [](const testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// A window of 640x360 points on a display of two pixels a point: drawn at its 1280x720
// pixels, laid out for them, and the mouse's and a finger's window points land on what
// is drawn there.
class HighDpiWindow : public RenderTest {};

TEST_F(HighDpiWindow, DrawsAtItsPixelsAndTakesPressesInPoints) {
  GameObject* bar = nullptr;
  int clicks = 0;
  _world->Build([&] {
    GameObject* main = GameObject::Create("Main");
    main->AddComponent<Canvas>();
    main->AddComponent<CanvasScaler>()->matchWidthOrHeight(1);
    bar = Box("Bar", main, {0, 490}, {1920, 100}, kRed);
    Box("End", bar, {900, 0}, {120, 100}, kBlue)->AddComponent<Button>()->onClick.Add([&] {
      ++clicks;
    });
  });
  ASSERT_NO_FATAL_FAILURE(OpenWindow(640, 360, 2));
  ASSERT_EQ(_backend->pixelWidth(), 1280);
  ASSERT_EQ(_backend->pixelHeight(), 720);
  auto shot = Capture("high-dpi.png");
  ASSERT_EQ(shot->width(), 1280);
  // 1920x1080 fitted to 1280x720 pixels: the bar 66.7 pixels tall across the whole top.
  EXPECT_TRUE(Near(shot->mean({320, 60}, 2), kRed, 30)) << shot->mean({320, 60}, 2);
  EXPECT_FALSE(Near(shot->mean({320, 72}, 2), kRed, 60)) << "below the bar";
  EXPECT_TRUE(Near(shot->mean({1260, 33}, 2), kBlue, 30)) << "the end button at the right";
  EXPECT_FALSE(Near(shot->mean({1260, 200}, 2), kBlue, 60));

  // The end button spans 1200..1280 pixels, 600..640 points.
  auto push = [&](SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    _backend->PumpEvents(*_world);
    _world->Step(1.0 / 60);
  };
  auto click = [&](int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
  };
  click(630, 16);
  EXPECT_EQ(clicks, 1) << "630 points is 1260 pixels: on the button";
  click(580, 16);
  EXPECT_EQ(clicks, 1) << "580 points is 1160 pixels: left of it";
  click(630, 100);
  EXPECT_EQ(clicks, 1) << "below the bar";
  // A finger reports where it is as a share of the window.
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 3;
  f.tfinger.x = 1250.0f / 1280;
  f.tfinger.y = 30.0f / 720;
  push(f);
  f.type = SDL_FINGERUP;
  push(f);
  EXPECT_EQ(clicks, 2) << "a finger on the button";
  EXPECT_NE(bar, nullptr);
}

}  // namespace
}  // namespace slots
