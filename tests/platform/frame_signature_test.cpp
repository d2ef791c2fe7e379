// The fingerprint a window uses to keep an unchanged frame on screen: equal for
// frames that look the same, different after any change the renderer would
// draw. Missing a change would leave a stale picture, so every kind of change
// is tried on its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HeadlessGame.h"
#include "platform/Particles.h"
#include "platform/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FrameSignature.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichLabel.h"

namespace slots {
namespace {

// A canvas with a masked panel holding a picture, a label and a rich label, a
// second picture beside it, and a particle system that has not started.
struct Screen {
  Canvas* canvas;
  GameObject* panel;
  Image* picture;
  Image* other;
  Label* label;
  RichLabel* rich;
  CanvasGroup* group;
  ParticleSystem* sparks;
};

// Runs inside world().Build, which holds Awake back, so the particle settings below are in place
// before the system wakes.
Screen Build() {
  Screen s{};
  GameObject* root = GameObject::Create("Canvas");
  s.canvas = root->AddComponent<Canvas>();
  root->transform().size({1920, 1080});
  s.panel = GameObject::Create("Panel", root);
  s.panel->transform().size({800, 600});
  s.panel->AddComponent<RectMask>();
  s.group = s.panel->AddComponent<CanvasGroup>();
  GameObject* pic = GameObject::Create("Picture", s.panel);
  pic->transform().size({200, 200});
  s.picture = pic->AddComponent<Image>(Assets::RegisterSprite("test/coin", 64, 64));
  s.label = GameObject::Create("Label", s.panel)->AddComponent<Label>("1,000");
  s.rich = GameObject::Create("Rich", s.panel)->AddComponent<RichLabel>("<b>WIN</b>");
  // Stands outside the masked panel, so destroying it leaves the panel's contents alone.
  s.other = GameObject::Create("Other", root)->AddComponent<Image>();
  GameObject* fx = GameObject::Create("Sparks", root);
  s.sparks = fx->AddComponent<ParticleSystem>();
  s.sparks->main.playOnAwake = false;
  s.sparks->bursts = {{0.0f, 5}};
  // With no steady emission, the only particles are the burst of five at time zero.
  s.sparks->rateOverTime = 0;
  return s;
}

// Time and the frame count move on here while the picture does not, so neither may enter the
// signature.
TEST(FrameSignature, FramesWithNothingChangedMatch) {
  HeadlessGame game;
  Screen s{};
  game.world().Build([&] { s = Build(); });
  game.Step();
  const uint64_t first = FrameSignature(game.world());
  for (int i = 0; i < 30; ++i) {
    game.Step();
    EXPECT_EQ(FrameSignature(game.world()), first) << "frame " << i;
  }
}

// One case of the table: a label for failure messages, the edit to make, and whether a frame must
// pass before the edit can be seen.
struct Change {
  const char* what;
  std::function<void(Screen&)> make;
  bool stepAfter = false;  // the change shows after a frame (particles move, tweens run)
};

// Each case starts from a fresh game and makes one edit, so a kind of change the signature misses
// cannot hide behind another. Most edits are tiny on purpose, such as one unit of movement or a
// scale of 1.01.
TEST(FrameSignature, EveryDrawnChangeChangesIt) {
  const Change changes[] = {
      {"a picture moves",
       [](Screen& s) {
         s.picture->transform().localPosition({1, 0, 0});
       }},
      {"its parent moves",
       [](Screen& s) {
         s.panel->transform().localPosition({0, -1, 0});
       }},
      {"it scales",
       [](Screen& s) {
         s.picture->transform().localScale({1.01f, 1, 1});
       }},
      {"it turns", [](Screen& s) { s.picture->transform().localRotation(2); }},
      {"it is resized",
       [](Screen& s) {
         s.picture->transform().size({200, 201});
       }},
      {"its pivot moves",
       [](Screen& s) {
         s.picture->transform().pivot({0, 0});
       }},
      {"its colour", [](Screen& s) { s.picture->color(Color::Rgb(255, 0, 0)); }},
      {"its opacity",
       [](Screen& s) {
         s.picture->color({1, 1, 1, 0.5f});
       }},
      {"a button state's tint",
       [](Screen& s) {
         // The tint is set apart from the picture's own colour, so it needs a case of its own.
         s.picture->tint({0.8f, 0.8f, 0.8f, 1});
       }},
      {"its sprite", [](Screen& s) { s.picture->sprite(Assets::RegisterSprite("test/b", 8, 8)); }},
      {"an override sprite",
       [](Screen& s) { s.picture->overrideSprite(Assets::RegisterSprite("test/c", 8, 8)); }},
      {"a fill",
       [](Screen& s) {
         // Type and amount change together here. The next case changes the amount alone and leaves
         // the type as it was built.
         s.picture->type = Image::Type::Filled;
         s.picture->fillAmount(0.5f);
       }},
      {"the fill amount", [](Screen& s) { s.picture->fillAmount(0.99f); }},
      {"the aspect rule", [](Screen& s) { s.picture->preserveAspect = true; }},
      {"a shine band", [](Screen& s) { s.picture->shine.location = 0.4f; }},
      {"a label's text", [](Screen& s) { s.label->text("1,001"); }},
      {"its size", [](Screen& s) { s.label->fontSize += 1; }},
      {"its weight", [](Screen& s) { s.label->bold = !s.label->bold; }},
      {"its alignment", [](Screen& s) { s.label->alignment = TextAnchor::UpperLeft; }},
      {"rich text", [](Screen& s) { s.rich->text("<b>BIG WIN</b>"); }},
      {"a group's opacity", [](Screen& s) { s.group->alpha(0.9f); }},
      {"a picture hidden", [](Screen& s) { s.picture->gameObject()->SetActive(false); }},
      {"a component off", [](Screen& s) { s.label->enabled(false); }},
      {"a picture shown",
       [](Screen& s) { GameObject::Create("New", s.panel)->AddComponent<Image>(); }},
      {"the drawing order", [](Screen& s) { s.picture->gameObject()->SetAsLastSibling(); }},
      {"a mask's size",
       [](Screen& s) {
         // The 200-unit picture still fits inside the smaller mask and is not cut. The mask's own
         // size has to count.
         s.panel->transform().size({800, 500});
       }},
      {"a panel sorted under the rest",
       [](Screen& s) {
         // A canvas of its own with overrideSorting takes the panel out of the hierarchy's drawing
         // order, and -1 puts it below the root canvas. No position or size changes.
         auto* own = s.panel->AddComponent<Canvas>();
         own->overrideSorting = true;
         own->sortingOrder = -1;
       }},
      {"a picture destroyed",
       [](Screen& s) { GameObject::DestroyImmediate(s.other->gameObject()); }},
      {"particles start", [](Screen& s) { s.sparks->Play(); }, true},
      {"a tween runs",
       [](Screen& s) {
         // Starting a tween is expected to show only once a frame has moved the picture, hence the
         // flag below.
         Tween::Move(s.picture->gameObject(), Vec3{300, 0, 0}, 1.0f);
       },
       true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    HeadlessGame game;
    Screen s{};
    game.world().Build([&] { s = Build(); });
    game.Step();
    // Taken after one settled frame, so first-frame work such as Start is not mistaken for the
    // edit.
    const uint64_t before = FrameSignature(game.world());
    // Edits run inside Build as well, so an object created by one has its components and settings
    // before it wakes.
    game.world().Build([&] { c.make(s); });
    // Without the flag the signature is read at once. It must come from the current state of the
    // objects, not from something cached at the last step.
    if (c.stepAfter) game.Step();
    EXPECT_NE(FrameSignature(game.world()), before);
  }
}

// The picture is 200 high, so its lower edge lies 100 below its position. At 500 it spans 400 to
// 600 and at 450 it spans 350 to 550, both above the mask's edge at 300. At 395 it starts at 295
// and five units show.
TEST(FrameSignature, APictureOutsideItsMaskCountsOnlyOnceItShows) {
  HeadlessGame game;
  Screen s{};
  game.world().Build([&] { s = Build(); });
  s.picture->transform().localPosition({0, 500, 0});  // the mask ends at 300
  game.Step();
  const uint64_t hidden = FrameSignature(game.world());
  s.picture->transform().localPosition({0, 450, 0});
  EXPECT_EQ(FrameSignature(game.world()), hidden) << "still wholly outside: nothing drawn";
  s.picture->transform().localPosition({0, 395, 0});  // its lower edge crosses the mask's
  EXPECT_NE(FrameSignature(game.world()), hidden);
  // A label may run past its rectangle, so it counts wherever it is.
  s.picture->transform().localPosition({0, 500, 0});
  // The picture is back outside the mask, so only the label's move from 500 to 520 can tell the
  // next two signatures apart.
  s.label->transform().localPosition({0, 500, 0});
  const uint64_t labelOut = FrameSignature(game.world());
  s.label->transform().localPosition({0, 520, 0});
  EXPECT_NE(FrameSignature(game.world()), labelOut);
}

TEST(FrameSignature, LiveParticlesChangeItEveryFrame) {
  HeadlessGame game;
  Screen s{};
  game.world().Build([&] { s = Build(); });
  // Duration and lifetime are both two seconds, so the burst should stay alive through the frames
  // compared below.
  s.sparks->main.duration = 2;
  s.sparks->main.startLifetime = MinMaxCurve::Const(2);
  s.sparks->Play();
  game.Step();
  uint64_t last = FrameSignature(game.world());
  for (int i = 0; i < 20; ++i) {
    game.Step();
    const uint64_t now = FrameSignature(game.world());
    EXPECT_NE(now, last) << "frame " << i;
    // Each frame is compared with the one just before it, not with the first, so a signature that
    // changed once and then stuck would fail.
    last = now;
  }
}

}  // namespace
}  // namespace slots
