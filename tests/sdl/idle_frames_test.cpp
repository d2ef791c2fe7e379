// A window draws a frame only when the picture changed: a machine screen at
// rest is kept on screen, while anything that moves (the reels, a count-up, a
// glint crossing a pillar, win sparks) is drawn every frame it moves.
#include <gtest/gtest.h>

#include "engine/CSReels.h"
#include "platform/DeviceClock.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

class IdleFrames : public SceneRenderTest {
 protected:
  // Frames of 1/60 s, each offered to the window; how many it drew.
  int64_t Play(int frames) {
    const int64_t before = _backend->framesDrawn();
    for (int i = 0; i < frames; ++i) {
      DeviceClock::Advance(TimeSpan::FromSeconds(1.0 / 60));
      _world->Step(1.0 / 60);
      _backend->DrawIfChanged(*_world);
    }
    return _backend->framesDrawn() - before;
  }
};

TEST_F(IdleFrames, AStillScreenIsKeptAndEveryChangeIsDrawn) {
  Label* label = nullptr;
  Image* picture = nullptr;
  _world->Build([&] {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};
    canvas->transform().size({1920, 1080});
    picture =
        GameObject::Create("Coin", canvas)->AddComponent<Image>(Assets::LoadSprite("common/coin"));
    label = GameObject::Create("Text", canvas)->AddComponent<Label>("100");
  });
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  EXPECT_EQ(Play(1), 1) << "the first frame";
  EXPECT_EQ(Play(120), 0) << "drawn at its sizes exactly: two still seconds, nothing drawn";
  EXPECT_EQ(_backend->framesKept(), 120);

  label->text("150");
  EXPECT_EQ(Play(1), 1) << "a new text";
  EXPECT_EQ(Play(30), 0);
  picture->transform().localScale({1.1f, 1.1f, 1});
  EXPECT_EQ(Play(1), 1) << "a picture grown";
  // Drawn from a texture of another size until the new one has held: once the picture
  // has been still a while, a few frames more give it its exact texture, then it is kept.
  EXPECT_EQ(Play(SdlBackend::kSettleDelay), 0) << "not while it may still be moving";
  const int64_t settling = Play(SdlBackend::kSettleFrames);
  EXPECT_GE(settling, 1);
  EXPECT_LT(settling, SdlBackend::kSettleFrames) << "it settles before the limit";
  EXPECT_EQ(Play(60), 0) << "settled: kept";
  _backend->Redraw();  // the window was uncovered
  EXPECT_EQ(Play(1), 1);

  // What is kept is what was drawn last: the window shows the new text.
  Play(60);
  auto kept = Capture("idle_kept.png");
  label->text("100");
  Play(1);
  auto changed = Capture("idle_changed.png");
  EXPECT_GT(kept->differing(*changed, {0, 0}, {1280, 720}), 20);
}

TEST_F(IdleFrames, AMachineScreenDrawsWhatMovesAndKeepsTheRest) {
  ASSERT_NO_FATAL_FAILURE(Open("SevenSlots"));
  // At rest only the pillars' glints move, on the idle ticks, and they wait beyond the
  // pillars' edges at each end of a sweep: frames are kept then.
  const int64_t drawn = Play(8 * 60);  // two sweeps there and back
  EXPECT_GT(drawn, 2 * Tween::kIdleTicks) << "the glints are drawn while they cross";
  EXPECT_LE(drawn, 8 * Tween::kIdleTicks + 8) << "on the idle ticks only";
  EXPECT_LT(drawn, 8 * Tween::kIdleTicks - Tween::kIdleTicks)
      << "and kept while they wait out of sight";

  // A spin moves the reels every frame until they stop.
  auto* reels = _world->FindPath("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
  reels->Spin();
  EXPECT_EQ(Play(120), 120) << "the reels turn";
}

}  // namespace
}  // namespace slots
