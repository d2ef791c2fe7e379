// The card gamble and an advertisement drawn by the window backend off-screen:
// the deal's faces and backs where the row puts them, and the advertisement
// over everything.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "machines/cards/CSCSGamble.h"
#include "machines/cards/CSCard.h"
#include "machines/cards/CSZLGambleContent.h"
#include "online/CSAdMobManager.h"
#include "panels/CSBottomPanel.h"
#include "platform/Application.h"
#include "platform/DeviceClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "scenes/GamblePanel.h"

namespace slots {
namespace {

struct Rgb {
  int r, g, b;
};

class Shot {
 public:
  explicit Shot(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return;
    _s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
  }
  ~Shot() { SDL_FreeSurface(_s); }
  bool ok() const { return _s != nullptr; }
  Rgb at(int x, int y) const {
    x = std::clamp(x, 0, _s->w - 1);
    y = std::clamp(y, 0, _s->h - 1);
    const auto* p = static_cast<const Uint8*>(_s->pixels) + y * _s->pitch + x * 4;
    return {p[0], p[1], p[2]};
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

class GambleRender : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    DeviceClock::Set(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
    Random::InitState(7);
    _world = std::make_unique<World>();
    _world->Build([&] {
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      auto* scaler = canvas->AddComponent<CanvasScaler>();
      scaler->referenceResolution = {1920, 1080};
      scaler->matchWidthOrHeight(0.5f);
      canvas->transform().size({1920, 1080});
      GameObject* back = GameObject::Create("Background", canvas);
      back->transform().size({1920, 1080});
      back->AddComponent<Image>(Assets::LoadSprite("classic_seven/background"));
      _bottom = GameObject::Create("BottomPanel", canvas)->AddComponent<CSBottomPanel>();
      _panel = BuildGamblePanel(canvas, _bottom, nullptr);
      _ads = GameObject::Create("Ads")->AddComponent<CSAdMobManager>();
    });
    std::string error;
    _backend = SdlBackend::Open({}, error);
    ASSERT_TRUE(_backend) << error;
    _backend->Render(*_world);  // the pointer mapping learns the window's size
  }
  void TearDown() override {
    _backend.reset();
    _world.reset();
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      DeviceClock::Advance(TimeSpan::FromSeconds(1.0 / 60));
      _world->Step(1.0 / 60);
    }
  }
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
  Vec2 Pixel(GameObject* go) {
    return _world->system<PointerInput>().CanvasToScreen(go->transform().WorldCenter());
  }

  std::unique_ptr<World> _world;
  std::unique_ptr<SdlBackend> _backend;
  CSBottomPanel* _bottom = nullptr;
  GamblePanel _panel;
  CSAdMobManager* _ads = nullptr;
};

TEST_F(GambleRender, TheDealShowsTheFirstFaceAndFourBacks) {
  _bottom->win(250);
  _panel.gamble->Appear(250, nullptr);
  Run(2.5);
  CSZLGambleContent* deal = _panel.gamble->content();
  ASSERT_NE(deal, nullptr);
  ASSERT_TRUE(deal->enable());
  auto shot = Capture("gamble.png");
  // A face is mostly white paper; the back is a dark pattern.
  EXPECT_GT(shot->brightShare(Pixel(deal->card(0)->gameObject()), 20, 200), 0.5f);
  for (size_t i = 1; i < 5; ++i)
    EXPECT_LT(shot->brightShare(Pixel(deal->card(i)->gameObject()), 20, 200), 0.2f) << i;

  deal->card(3)->OnClick();
  Run(0.6);
  shot = Capture("gamble_pick.png");
  EXPECT_GT(shot->brightShare(Pixel(deal->card(3)->gameObject()), 20, 200), 0.5f);

  // Seven over six: won. Collected, the alert shows the stake.
  ASSERT_TRUE(_panel.gamble->interactable());
  Run(2.5);
  _panel.gamble->OnCollect();
  Run(2);
  shot = Capture("gamble_alert.png");
  GameObject* collect = _world->FindPath("Canvas/GambleAlert/Board/Panel/Layout/Collect");
  const Rgb green =
      shot->at(static_cast<int>(Pixel(collect).x), static_cast<int>(Pixel(collect).y));
  EXPECT_GT(green.g, green.r + 40) << "the green collect button on the alert";
}

TEST_F(GambleRender, AnAdvertisementCoversEverything) {
  Run(1.2);
  _bottom->win(250);
  _panel.gamble->Appear(250, nullptr);
  Run(2.5);
  ASSERT_TRUE(_ads->rewardBasedVideo()->IsLoaded());
  _ads->ShowAds(nullptr);
  Run(3);
  auto shot = Capture("advertisement.png");
  // The gamble's first card is under the backdrop now.
  CSZLGambleContent* deal = _panel.gamble->content();
  ASSERT_NE(deal, nullptr);
  EXPECT_LT(shot->brightShare(Pixel(deal->card(0)->gameObject()), 20, 200), 0.05f);
  const Rgb corner = shot->at(20, 20);
  EXPECT_LT(corner.r + corner.g + corner.b, 60) << "the dark backdrop";
}

}  // namespace
}  // namespace slots
