// The gallery drawn by the window backend off-screen (dummy video driver,
// software renderer), read back as PNG and checked where its pieces are.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlPainter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Toggle.h"
#include "scenes/Scenes.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

constexpr Rgb kCellColour{40, 33, 70};
constexpr const char* kUi = "Gallery/Pages/Interface/";

class GalleryRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    RegisterScenes(*_world);
    _world->LoadScene("Gallery");
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_EQ(_backend->pixelWidth(), 1280);
    ASSERT_EQ(_backend->pixelHeight(), 720);
    for (int i = 0; i < 30; ++i) _world->Step(1.0 / 60);
    _backend->Render(*_world);  // the pointer mapping learns the window's size
  }
  GameObject* Find(const std::string& path) {
    GameObject* go = _world->FindPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  // Window pixel of a point given in an object's local units.
  Vec2 Pixel(const std::string& path, Vec2 local = {0, 0}) {
    GameObject* go = Find(path);
    if (!go) return {};
    const Vec2 canvas = go->transform().LocalToWorld().Apply(local);
    return _world->system<PointerInput>().CanvasToScreen(canvas);
  }
};

TEST_F(GalleryRender, InterfacePageDrawsEveryKindWhereItBelongs) {
  // Fix the animated ones at known values.
  auto* ring = Find(std::string(kUi) + "Radial/Ring")->GetComponent<Image>();
  ring->fillAmount(0.25f);  // from the top, clockwise: the upper right quarter
  auto shot = Capture("interface.png");
  ASSERT_TRUE(shot->ok());

  EXPECT_GT(shot->distinctColours(), 3000u) << "art, text and gradients make many colours";
  EXPECT_TRUE(Near(shot->mean(Pixel("Gallery/Header", {-500, 0})), {34, 27, 62}))
      << shot->mean(Pixel("Gallery/Header", {-500, 0}));
  // The title's text is drawn: light pixels across its middle.
  const Vec2 a = Pixel("Gallery/Header/Title", {-300, -25}),
             b = Pixel("Gallery/Header/Title", {300, 25});
  EXPECT_GT(shot->bright({a.x, b.y}, {b.x, a.y}, 200), 300);

  // A gold coin, not the cell behind it.
  const Rgb coin = shot->mean(Pixel(std::string(kUi) + "Image/Coin", {0, -30}));
  EXPECT_GT(coin.r, 180) << coin;
  EXPECT_LT(coin.b, 120) << coin;

  // Radial fill: the upper right quarter shows, the upper left does not.
  const Rgb shown = shot->mean(Pixel(std::string(kUi) + "Radial/Ring", {30, 45}));
  const Rgb hidden = shot->mean(Pixel(std::string(kUi) + "Radial/Ring", {-30, 45}));
  EXPECT_GT(shown.r, 170) << shown;
  EXPECT_LT(hidden.r, 150) << hidden;

  // Horizontal fill at 0.65 of a 280-unit bar: filled at a fifth, empty near the end.
  const Rgb filled = shot->mean(Pixel(std::string(kUi) + "Fill/Bar", {-84, 0}), 2);
  const Rgb empty = shot->mean(Pixel(std::string(kUi) + "Fill/Bar", {112, 0}), 2);
  EXPECT_GT(filled.g, empty.g + 60) << filled << " vs " << empty;

  // Sorting: the square on the "Top" layer comes earlier in the hierarchy yet covers the other.
  const Vec2 overlap = Pixel(std::string(kUi) + "Sorting", {0, 15});
  const Rgb top = shot->mean(overlap);
  EXPECT_TRUE(Near(top, {240, 80, 110})) << top;

  // The mask: the rays reach past the window but are cut at its edge, so the strip
  // of the cell above the window shows only the cell.
  const Vec2 lo = Pixel(std::string(kUi) + "Mask/Window", {-125, 95});
  const Vec2 hi = Pixel(std::string(kUi) + "Mask/Window", {125, 112});
  int strip = 0, leaked = 0;
  for (int y = static_cast<int>(hi.y); y < static_cast<int>(lo.y); ++y)
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x, ++strip)
      if (!Near(shot->at(x, y), kCellColour)) ++leaked;
  EXPECT_GT(strip, 500);
  EXPECT_EQ(leaked, 0);
  const Rgb inside = shot->mean(Pixel(std::string(kUi) + "Mask/Window", {100, 70}), 2);
  EXPECT_FALSE(Near(inside, kCellColour)) << inside;
}

TEST_F(GalleryRender, RichTextDrawsInlineSpritesAndColoursAndSwitchesShowTheirState) {
  const std::string path = std::string(kUi) + "RichLabel/Text";
  auto* rich = Find(path)->GetComponent<RichLabel>();
  rich->alignment = TextAnchor::MiddleCenter;
  auto gold = [](Rgb p) { return p.r > 190 && p.g > 130 && p.b < 110; };
  auto red = [](Rgb p) { return p.r > 180 && p.g < 70 && p.b < 70; };
  auto count = [&](const Shot& shot, auto&& is) {
    const Vec2 a = Pixel(path, {-135, 90}), b = Pixel(path, {135, -90});
    int n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) n += is(shot.at(x, y));
    return n;
  };
  rich->text("<size=200%><sprite=0></size>");
  auto coin = Capture("rich-coin.png");
  EXPECT_GT(count(*coin, gold), 300) << "the coin icon is drawn in the line";
  EXPECT_EQ(count(*coin, red), 0);
  rich->text("plain <color=#ff2020><b>RED</b></color> text");
  auto text = Capture("rich-red.png");
  EXPECT_EQ(count(*text, gold), 0);
  EXPECT_GT(count(*text, red), 60) << "the coloured run keeps its colour";

  const std::string sound = std::string(kUi) + "Toggle/Sound";
  auto* toggle = Find(sound)->GetComponent<Toggle>();
  toggle->isOn(true);
  const Rgb on = Capture("toggle-on.png")->mean(Pixel(sound, {-30, 0}), 4);
  toggle->isOn(false);
  const Rgb off = Capture("toggle-off.png")->mean(Pixel(sound, {-30, 0}), 4);
  EXPECT_TRUE(on.g > on.r + 20 && on.g > on.b + 40) << on << ": the green on picture shows";
  EXPECT_LT(std::abs(off.g - off.r), 40) << off << ": the grey 'off' picture shows";
}

TEST_F(GalleryRender, MouseAndTouchInTheWindowReachTheButtons) {
  const std::string spin = std::string(kUi) + "Button/Spin";
  auto* clicks = Find(std::string(kUi) + "Button/Clicks")->GetComponent<Label>();
  const Vec2 p = Pixel(spin);
  auto mouse = [&](Uint32 type, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    SDL_PushEvent(&e);
  };
  auto finger = [&](Uint32 type, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / static_cast<float>(_backend->pixelWidth());
    e.tfinger.y = p.y / static_cast<float>(_backend->pixelHeight());
    SDL_PushEvent(&e);
  };
  mouse(SDL_MOUSEBUTTONDOWN, 0);
  mouse(SDL_MOUSEBUTTONUP, 0);
  EXPECT_TRUE(_backend->PumpEvents(*_world));
  EXPECT_EQ(clicks->text(), "1 clicks");
  finger(SDL_FINGERDOWN, 7);
  finger(SDL_FINGERDOWN, 8);  // a second finger does not press again
  finger(SDL_FINGERUP, 8);
  finger(SDL_FINGERUP, 7);
  // Mouse events that SDL makes up from touches would count the tap twice.
  mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID);
  mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID);
  EXPECT_TRUE(_backend->PumpEvents(*_world));
  EXPECT_EQ(clicks->text(), "2 clicks");

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(_backend->PumpEvents(*_world)) << "closing the window ends the game";
}

TEST_F(GalleryRender, F12SavesTheFrameUnderTheDataFolder) {
  const auto dir = std::filesystem::path(Application::persistentDataPath()) / "screenshots";
  std::filesystem::remove_all(dir);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F12;
  SDL_PushEvent(&key);
  ASSERT_TRUE(_backend->Frame(*_world));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    Shot shot(entry.path().string());
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.width(), 1280);
    EXPECT_GT(shot.distinctColours(), 1000u);
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(GalleryRender, OpacityGroupBlendsItsWholeSubtree) {
  const std::string group = std::string(kUi) + "CanvasGroup/Group";
  auto* cg = Find(group)->GetComponent<CanvasGroup>();
  const Vec2 at = Pixel(group, {-120, 0});
  cg->alpha(1);
  const Rgb full = Capture("group-full.png")->mean(at);
  cg->alpha(0.5f);
  const Rgb half = Capture("group-half.png")->mean(at);
  cg->alpha(0);
  const Rgb none = Capture("group-none.png")->mean(at);
  EXPECT_TRUE(Near(none, kCellColour)) << none;
  const Rgb mid{(full.r + none.r) / 2, (full.g + none.g) / 2, (full.b + none.b) / 2};
  EXPECT_TRUE(Near(half, mid, 10)) << half << " between " << full << " and " << none;
  EXPECT_FALSE(Near(full, none, 30));
}

TEST_F(GalleryRender, NextButtonTurnsToTheArtAndSpritesAreRasterisedOnce) {
  // A click at the arrow's window pixel, through the same mapping as the mouse.
  auto& input = _world->system<PointerInput>();
  const Vec2 p = input.ScreenToCanvas(Pixel("Gallery/Header/Next"));
  input.PointerDown(p);
  input.PointerUp(p);
  _world->Step(1.0 / 60);
  EXPECT_EQ(Find("Gallery/Header/Title")->GetComponent<Label>()->text(), "Art: cards 1");

  auto shot = Capture("cards.png");
  // Cards are white: the middle of the ace-free first cell is light, its frame is not.
  const std::string cell = "Gallery/Pages/Art cards 1/10_clubs";
  const Rgb paper = shot->mean(Pixel(cell + "/Sprite", {-25, -25}), 2);
  EXPECT_GT(paper.r, 220) << paper;
  EXPECT_GT(paper.b, 200) << paper;
  EXPECT_TRUE(Near(shot->mean(Pixel(cell, {-88, 0}), 2), kCellColour));

  const int rasterised = _backend->painter().rasterisations();
  EXPECT_GE(rasterised, 36) << "one per card at least";
  for (int i = 0; i < 3; ++i) {
    _world->Step(1.0 / 60);
    _backend->Render(*_world);
  }
  EXPECT_EQ(_backend->painter().rasterisations(), rasterised) << "textures are cached";
}

}  // namespace
}  // namespace slots
