#pragma once
// Screenshots of the window backend drawing off-screen (dummy video driver,
// software renderer), read back as PNG, and a fixture that takes them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "platform/Application.h"
#include "platform/DeviceClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/Image.h"
#include "scenes/Scenes.h"

namespace slots {

struct Rgb {
  int r, g, b;
};

inline bool Near(Rgb a, Rgb b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& o, Rgb c) {
  return o << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

class Shot {
 public:
  explicit Shot(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return;
    _s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
  }
  ~Shot() { SDL_FreeSurface(_s); }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;

  bool ok() const { return _s != nullptr; }
  int width() const { return _s->w; }
  int height() const { return _s->h; }
  Rgb at(int x, int y) const {
    x = std::clamp(x, 0, _s->w - 1);
    y = std::clamp(y, 0, _s->h - 1);
    const auto* p = static_cast<const Uint8*>(_s->pixels) + y * _s->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  // Mean colour of the (2r+1)^2 square around a point.
  Rgb mean(Vec2 c, int r = 3) const {
    long sr = 0, sg = 0, sb = 0, n = 0;
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        const Rgb p = at(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y);
        sr += p.r, sg += p.g, sb += p.b, ++n;
      }
    return {static_cast<int>(sr / n), static_cast<int>(sg / n), static_cast<int>(sb / n)};
  }
  size_t distinctColours() const {
    std::set<uint32_t> seen;
    for (int y = 0; y < _s->h; ++y)
      for (int x = 0; x < _s->w; ++x) {
        const Rgb p = at(x, y);
        seen.insert((p.r << 16) | (p.g << 8) | p.b);
      }
    return seen.size();
  }
  // Pixels in the rectangle brighter than `level` on every channel.
  int bright(Vec2 lo, Vec2 hi, int level) const {
    int n = 0;
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
      for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
        const Rgb p = at(x, y);
        if (p.r > level && p.g > level && p.b > level) ++n;
      }
    return n;
  }
  // Pixels in the rectangle where the two shots differ by more than `tolerance`
  // on some channel (the same frame drawn with and without something).
  int differing(const Shot& other, Vec2 lo, Vec2 hi, int tolerance = 24) const {
    int n = 0;
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
      for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
        n += !Near(at(x, y), other.at(x, y), tolerance);
    return n;
  }
  // Share of the square of half-size r around c brighter than `level` on every channel.
  float brightShare(Vec2 c, int r, int level) const {
    int n = 0, all = 0;
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        const Rgb p = at(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y);
        n += p.r > level && p.g > level && p.b > level;
        ++all;
      }
    return static_cast<float>(n) / static_cast<float>(all);
  }

 private:
  SDL_Surface* _s = nullptr;
};

// Off-screen drivers, a fixed clock and seed, and an empty world to build in;
// the subclass fills the world, then opens the window.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    DeviceClock::Set(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
    Random::InitState(7);
    _world = std::make_unique<World>();
  }
  void TearDown() override {
    _backend.reset();
    _world.reset();
  }
  // Call through ASSERT_NO_FATAL_FAILURE.
  // `pixelRatio` above 1 fakes a high-DPI display: output pixels per window point.
  void OpenWindow(int width = 1280, int height = 720, float pixelRatio = 0) {
    std::string error;
    SdlBackend::Options options;
    options.width = width;
    options.height = height;
    options.pixelRatio = pixelRatio;
    _backend = SdlBackend::Open(options, error);
    ASSERT_TRUE(_backend) << error;
  }
  // Draws a frame, saves it in the data folder (and in SLOTS_KEEP_SHOTS, when
  // set, for looking at) and reads it back.
  std::unique_ptr<Shot> Capture(const std::string& name) {
    _backend->Render(*_world);
    const std::string file =
        (std::filesystem::path(Application::persistentDataPath()) / name).string();
    std::string error;
    EXPECT_TRUE(_backend->SavePng(file, error)) << error;
    _backend->Present();
    if (const char* keep = std::getenv("SLOTS_KEEP_SHOTS"))
      std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    auto shot = std::make_unique<Shot>(file);
    EXPECT_TRUE(shot->ok()) << IMG_GetError();
    return shot;
  }

  std::unique_ptr<World> _world;
  std::unique_ptr<SdlBackend> _backend;
};

// A game scene on a save with coins to play, in the window, its first second run.
class SceneRenderTest : public RenderTest {
 protected:
  // Call through ASSERT_NO_FATAL_FAILURE.
  void Open(const char* scene) {
    CSGameData data;
    data.coins = 100000;
    data.rewardAlertCount = 2;  // the first alert offers the double
    OpenOn(data, scene);
  }
  // `data` saved as the player's game, then `scene` in a window of that size,
  // drawn once and run for `seconds`. Call through ASSERT_NO_FATAL_FAILURE.
  void OpenOn(const CSGameData& data, const char* scene, int width = 1280, int height = 720,
              double seconds = 1.2) {
    ASSERT_TRUE(CSSaveFile((std::filesystem::path(Application::persistentDataPath()) /
                            CSGameSettings::kFileName)
                               .string())
                    .Save(data));
    RegisterScenes(*_world);
    _world->LoadScene(scene);
    ASSERT_NO_FATAL_FAILURE(OpenWindow(width, height));
    _backend->Render(*_world);
    Run(seconds);
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      DeviceClock::Advance(TimeSpan::FromSeconds(1.0 / 60));
      _world->Step(1.0 / 60);
    }
  }
  // One spin of the screen's reels that lands `middle` on the middle row, `top` and
  // `bottom` above and below it, scatters on the top row of reels 0, 2, 4 (the first
  // `scatters` of them).
  using Row = std::array<CSSymbolType, 5>;
  void SpinTo(const Row& middle, const Row& top, const Row& bottom, int scatters) {
    auto* reels = _world->FindPath("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
    reels->Spin();
    Run(2.7);
    for (int c = 0; c < 5; ++c) {
      const auto at = static_cast<size_t>(c);
      reels->CellToSymbol({c, 1})->SetType(middle[at]);
      reels->CellToSymbol({c, 2})->SetType(
          c % 2 == 0 && c / 2 < scatters ? CSSymbolType::SymbolScatter : top[at]);
      reels->CellToSymbol({c, 0})->SetType(bottom[at]);
    }
    Run(0.2);
  }
  // An object's rectangle in window pixels, left, top, right, bottom.
  struct Box {
    float x0, y0, x1, y1;
  };
  Box Drawn(const GameObject* go) const {
    const auto& input = _world->system<PointerInput>();
    const Transform& t = go->transform();
    const Affine2 m = t.LocalToWorld();
    const Vec2 a = input.CanvasToScreen(m.Apply(t.rectMin()));
    const Vec2 b = input.CanvasToScreen(m.Apply(t.rectMax()));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  // The window less the edges reported as covered.
  Box Uncovered() const {
    const PointerInput::Insets safe = _world->system<PointerInput>().safeArea();
    return {safe.left, safe.top, static_cast<float>(_backend->pixelWidth()) - safe.right,
            static_cast<float>(_backend->pixelHeight()) - safe.bottom};
  }
  // The object's rectangle lies inside the window's uncovered part, and leaving it out
  // of the frame changes pixels across at least half of it, all of them inside too:
  // drawn, whole, not covered.
  void ExpectDrawnWhole(const std::string& path) {
    GameObject* go = _world->FindPath(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(go->activeInHierarchy()) << path;
    const int w = _backend->pixelWidth(), h = _backend->pixelHeight();
    const std::string where = path + " at " + std::to_string(w) + "x" + std::to_string(h);
    const Box r = Drawn(go), in = Uncovered();
    EXPECT_GE(r.x0, in.x0 - 0.5f) << where;
    EXPECT_GE(r.y0, in.y0 - 0.5f) << where;
    EXPECT_LE(r.x1, in.x1 + 0.5f) << where;
    EXPECT_LE(r.y1, in.y1 + 0.5f) << where;
    std::vector<uint32_t> all, without;
    std::string error;
    ASSERT_TRUE(_backend->ReadFrame(*_world, nullptr, all, error)) << error;
    ASSERT_TRUE(_backend->ReadFrame(*_world, go, without, error)) << error;
    int lx = w, ly = h, hx = 0, hy = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
        if (all[i] == without[i]) continue;
        lx = std::min(lx, x), ly = std::min(ly, y), hx = std::max(hx, x + 1),
        hy = std::max(hy, y + 1);
      }
    ASSERT_GT(hx, lx) << where << ": nothing of it shows";
    // A picture shows across most of its rectangle (a text may be narrower than its box).
    if (go->GetComponent<Image>() || !go->GetComponent<Graphic>()) {
      EXPECT_GE(hx - lx, 0.5f * (r.x1 - r.x0))
          << where << ": drawn " << lx << ".." << hx << " of " << r.x0 << ".." << r.x1;
      EXPECT_GE(hy - ly, 0.5f * (r.y1 - r.y0))
          << where << ": drawn " << ly << ".." << hy << " of " << r.y0 << ".." << r.y1;
    }
    EXPECT_GE(lx, in.x0 - 1) << where << ": pixels in the covered edge";
    EXPECT_GE(ly, in.y0 - 1) << where << ": pixels in the covered edge";
    EXPECT_LE(hx, in.x1 + 1) << where << ": pixels in the covered edge";
    EXPECT_LE(hy, in.y1 + 1) << where << ": pixels in the covered edge";
  }
  // The window takes a new size, as a turned phone or a dragged edge gives it.
  void Turn(int w, int h) {
    _backend->Resize(w, h);
    _backend->PumpEvents(*_world);
    _backend->Render(*_world);
    Run(0.3);
    ASSERT_EQ(_backend->pixelWidth(), w);
    ASSERT_EQ(_backend->pixelHeight(), h);
  }

  // Where an object's centre is drawn in the window.
  Vec2 Pixel(const char* path) {
    GameObject* go = _world->FindPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? _world->system<PointerInput>().CanvasToScreen(go->transform().WorldCenter())
              : Vec2{};
  }
};

}  // namespace slots
