/*
 * Drives tweens through a headless game loop in steps of chosen length and checks values,
 * callbacks and lifetimes at known times. A test starts tweens on an owning object, advances the
 * clock with Step or RunFor, then compares what the callbacks recorded with numbers worked out by
 * hand. Callbacks write into locals of the test by reference, so a tween must finish, be killed or
 * no longer be stepped before those locals go. Ids returned by Id() let a test ask later whether a
 * tween still runs. Within a test the order matters, since expected values depend on the time
 * stepped so far.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "platform/Time.h"
#include "platform/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace slots {
namespace {

// GoogleTest builds a new fixture for each test, so the game exists before the test body creates
// its objects, and tweens of one test are not stepped in the next.
class TweenTest : public ::testing::Test {
 protected:
  HeadlessGame game;
};

// Reference values of the standard (Penner) curves at t = 0.2, 0.5 and 0.75.
struct EaseCase {
  Ease ease;
  // Eased fractions of the way from start to target, not tween values. They may leave 0..1: the
  // Back and Elastic rows go below 0 or above 1.
  float at[3];
};
// For example, at t = 0.2 InQuad gives 0.2 * 0.2 = 0.04 and OutQuad 1 - 0.8 * 0.8 = 0.36. At t =
// 0.75 InOutQuad gives 1 - 2 * 0.25 * 0.25 = 0.875.
const EaseCase kEaseCases[] = {
    {Ease::Linear, {0.200000f, 0.500000f, 0.750000f}},
    {Ease::InSine, {0.048943f, 0.292893f, 0.617317f}},
    {Ease::OutSine, {0.309017f, 0.707107f, 0.923880f}},
    {Ease::InOutSine, {0.095492f, 0.500000f, 0.853553f}},
    {Ease::InQuad, {0.040000f, 0.250000f, 0.562500f}},
    {Ease::OutQuad, {0.360000f, 0.750000f, 0.937500f}},
    {Ease::InOutQuad, {0.080000f, 0.500000f, 0.875000f}},
    {Ease::InCubic, {0.008000f, 0.125000f, 0.421875f}},
    {Ease::OutCubic, {0.488000f, 0.875000f, 0.984375f}},
    {Ease::InOutCubic, {0.032000f, 0.500000f, 0.937500f}},
    {Ease::InQuart, {0.001600f, 0.062500f, 0.316406f}},
    {Ease::OutQuart, {0.590400f, 0.937500f, 0.996094f}},
    {Ease::InOutQuart, {0.012800f, 0.500000f, 0.968750f}},
    {Ease::InQuint, {0.000320f, 0.031250f, 0.237305f}},
    {Ease::OutQuint, {0.672320f, 0.968750f, 0.999023f}},
    {Ease::InOutQuint, {0.005120f, 0.500000f, 0.984375f}},
    {Ease::InExpo, {0.003906f, 0.031250f, 0.176777f}},
    {Ease::OutExpo, {0.750000f, 0.968750f, 0.994476f}},
    {Ease::InOutExpo, {0.007812f, 0.500000f, 0.984375f}},
    {Ease::InCirc, {0.020204f, 0.133975f, 0.338562f}},
    {Ease::OutCirc, {0.600000f, 0.866025f, 0.968246f}},
    {Ease::InOutCirc, {0.041742f, 0.500000f, 0.933013f}},
    {Ease::InBack, {-0.046451f, -0.087698f, 0.182590f}},
    {Ease::OutBack, {0.705802f, 1.087697f, 1.064137f}},
    {Ease::InOutBack, {-0.092556f, 0.500000f, 1.099682f}},
    {Ease::InElastic, {-0.001953f, -0.015625f, 0.088388f}},
    {Ease::OutElastic, {1.125000f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, {-0.003906f, 0.500000f, 0.988031f}},
    {Ease::InBounce, {0.060000f, 0.234375f, 0.527344f}},
    {Ease::OutBounce, {0.302500f, 0.765625f, 0.972656f}},
    {Ease::InOutBounce, {0.113750f, 0.500000f, 0.882812f}},
};
// A curve added to the enum count without a row here stops the build, so it cannot go untested
// unnoticed. The check compares counts only; the rows name their curve themselves.
static_assert(std::size(kEaseCases) == kEaseCount, "every curve has reference values");

TEST_F(TweenTest, ValueFollowsEachEasingAtKnownTimes) {
  GameObject* go = GameObject::Create("Counter");
  for (const EaseCase& c : kEaseCases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    // No curve reaches -1 at the checked times (the lowest, InOutBack at 0.2, gives about 0.74),
    // so a tween that never wrote shows up.
    float value = -1;
    bool done = false;
    // The callbacks refer to locals of this loop pass. That holds because the last RunFor below
    // brings the tween to its full second, before value and done go out of scope.
    Tween::Value(go, 10, 110, 1).Ease(c.ease).OnUpdate([&](float v) { value = v; }).OnComplete([&] {
      done = true;
    });
    // Times since the tween's start, while RunFor takes a duration. The loop therefore runs 0.2,
    // then 0.3, then 0.25 s, all whole multiples of the 0.05 s step, so a frame lands on each
    // checked time.
    const double until[] = {0.2, 0.5, 0.75};
    double now = 0;
    for (int i = 0; i < 3; ++i) {
      game.RunFor(until[i] - now, 0.05);
      now = until[i];
      // InBack at 0.5 expects 10 + 100 * -0.087698 = 1.23: an overshoot must come through and not
      // be clamped to 10..110.
      EXPECT_NEAR(value, 10 + 100 * c.at[i], 1e-3) << "at t = " << now;
    }
    EXPECT_FALSE(done);
    game.RunFor(0.25, 0.05);
    EXPECT_TRUE(done);
    // Compared exactly, unlike the samples above: the last write must be the target itself, not a
    // rounded curve result.
    EXPECT_EQ(value, 110) << "a tween ends exactly on its target";
  }
}

// Times for each case: created at 0, moved at 0.25, delay over at 0.5, half way at 1.0, finished
// at 1.5.
TEST_F(TweenTest, ObjectTweensStartFromWhereTheObjectIsWhenTheirDelayEnds) {
  struct Case {
    const char* name;
    std::function<Tween(GameObject*)> start;
    std::function<Vec3(GameObject*)> read;
    Vec3 half, end;
  };
  auto local = [](GameObject* g) { return g->transform().localPosition(); };
  auto scale = [](GameObject* g) { return g->transform().localScale(); };
  // The angle goes into the x of a vector so that rotations share the comparison below. It must
  // come back unwrapped: RotateBy -360 from 20 passes -160 and ends at -340, not at 20 again.
  auto angle = [](GameObject* g) { return Vec3(g->transform().localRotation(), 0); };
  // Each object stands at local (10, 4), scale 1, turned by 20 degrees, when its delay ends;
  // its parent sits at (100, 0) scaled by 2, so world targets differ from local ones.
  const Case cases[] = {
      {"MoveLocal",
       [](GameObject* g) {
         // Half way from (10, 4, 0) to (30, 40, 2) is (20, 22, 1), so z is tweened too.
         return Tween::MoveLocal(g, {30, 40, 2}, 1);
       },
       local,
       {20, 22, 1},
       {30, 40, 2}},
      {"MoveLocalX",
       [](GameObject* g) { return Tween::MoveLocalX(g, 30, 1); },
       local,
       {20, 4, 0},
       {30, 4, 0}},
      {"MoveLocalY",
       [](GameObject* g) { return Tween::MoveLocalY(g, -20, 1); },
       local,
       {10, -8, 0},
       {10, -20, 0}},
      {"Move",
       [](GameObject* g) {
         // The target is in world space. Local (10, 4) under the parent is 100 + 2 * 10 = 120 and
         // 2 * 4 = 8, so half way to (200, 8) is (160, 8).
         return Tween::Move(g, {200, 8, 0}, 1);
       },
       [](GameObject* g) { return g->transform().position(); },
       {160, 8, 0},
       {200, 8, 0}},
      {"Scale",
       [](GameObject* g) { return Tween::Scale(g, 0.f, 1); },
       scale,
       {0.5f, 0.5f, 0.5f},
       {0, 0, 0}},
      {"ScaleVec",
       [](GameObject* g) {
         return Tween::Scale(g, {0.9f, 1.1f, 1}, 1);
       },
       scale,
       {0.95f, 1.05f, 1},
       {0.9f, 1.1f, 1}},
      {"ScaleX",
       [](GameObject* g) { return Tween::ScaleX(g, 0, 1); },
       scale,
       {0.5f, 1, 1},
       {0, 1, 1}},
      {"ScaleY", [](GameObject* g) { return Tween::ScaleY(g, 3, 1); }, scale, {1, 2, 1}, {1, 3, 1}},
      {"Rotate", [](GameObject* g) { return Tween::Rotate(g, 90, 1); }, angle, {55, 0}, {90, 0}},
      {"RotateBy",
       [](GameObject* g) { return Tween::RotateBy(g, -360, 1); },
       angle,
       {-160, 0},
       {-340, 0}},
  };
  auto expectNear = [](Vec3 got, Vec3 want, const char* when) {
    // One distance covers all three axes, so a single-axis tween that disturbs another axis fails
    // here as well.
    EXPECT_LT(Vec3::Distance(got, want), 1e-3f)
        << when << ": got (" << got.x << ", " << got.y << ", " << got.z << ")";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().localPosition({100, 0});
    parent->transform().localScale({2, 2, 1});
    GameObject* go = GameObject::Create("Box", parent);
    // Read before the tween exists, so the check during the delay notices any early write.
    const Vec3 before = c.read(go);
    const int id = c.start(go).Delay(0.5f).Id();
    game.RunFor(0.25, 0.05);
    expectNear(c.read(go), before, "during the delay");
    // Moved while the delay still has 0.25 s to go. Half way values such as 20 for MoveLocalX, (10
    // + 30) / 2, come out only if the start is read after this point.
    go->transform().localPosition({10, 4});
    go->transform().localRotation(20);
    // 0.25 s finish the delay and the other 0.5 s are half of the one-second tween.
    game.RunFor(0.75, 0.05);
    expectNear(c.read(go), c.half, "half way");
    EXPECT_TRUE(Tween::IsActive(id));
    game.RunFor(0.5, 0.05);
    expectNear(c.read(go), c.end, "at the end");
    EXPECT_FALSE(Tween::IsActive(id));
    GameObject::DestroyImmediate(parent);
  }
}

TEST_F(TweenTest, ColourAndOpacityGoThroughGetterAndSetter) {
  GameObject* go = GameObject::Create("Picture");
  Color colour{1, 0, 0, 1};
  float opacity = 1;
  // The tween sees the colour only through these two functions; go serves as its owner and needs
  // no picture component.
  auto get = [&] { return colour; };
  auto set = [&](Color c) { colour = c; };
  Tween::ColorTo(go, get, set, {0, 0, 1, 0}, 1);
  game.RunFor(0.5, 0.05);
  EXPECT_NEAR(colour.r, 0.5f, 1e-4);
  EXPECT_NEAR(colour.b, 0.5f, 1e-4);
  EXPECT_NEAR(colour.a, 0.5f, 1e-4);
  game.RunFor(0.5, 0.05);
  EXPECT_EQ(colour, (Color{0, 0, 1, 0}));

  // Alpha keeps whatever colour the picture has meanwhile.
  Tween::Alpha(go, get, set, 0.75f, 1);
  game.RunFor(0.5, 0.05);
  // Changed in mid-tween on purpose. Green is still 1 at the end, so the tween must read the
  // getter again after its start; writing back a colour remembered from the start would reset
  // green to 0.
  colour.g = 1;
  game.RunFor(0.5, 0.05);
  EXPECT_EQ(colour, (Color{0, 1, 1, 0.75f}));

  Tween::Fade(
      go, [&] { return opacity; }, [&](float v) { opacity = v; }, 0, 0.3f);
  game.RunFor(0.15, 0.05);
  EXPECT_NEAR(opacity, 0.5f, 1e-4);
  game.RunFor(0.15, 0.05);
  EXPECT_EQ(opacity, 0);
}

TEST_F(TweenTest, UiComponentsFadeAndStopWritingOnceGone) {
  GameObject* panel = GameObject::Create("Panel");
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* image = panel->AddComponent<Image>();
  image->color({1, 1, 1, 0});
  bool imageDone = false;
  Tween::Fade(group, 0, 0.4f);
  // Bound to the image and not to its object, which is what lets the image be destroyed below
  // while the group's fade on the same object runs on.
  const int fading = Tween::Alpha(image, 0.8f, 0.4f).OnComplete([&] { imageDone = true; }).Id();
  Tween::ColorTo(GameObject::Create("Title")->AddComponent<Image>(), {0, 0, 0, 1}, 0.4f);
  game.RunFor(0.2, 0.05);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-4);
  // Half of the way from 0 to 0.8. Red is checked next because Alpha may change nothing but the
  // alpha.
  EXPECT_NEAR(image->color().a, 0.4f, 1e-4);
  EXPECT_EQ(image->color().r, 1);
  GameObject::Destroy(image);  // the component alone: its object and the group live on
  game.RunFor(0.2, 0.05);
  EXPECT_FALSE(Tween::IsActive(fading));
  EXPECT_FALSE(imageDone) << "the tween of a component that is gone ends silently";
  // Reaches 0 at 0.4 s although the image beside it went at 0.2 s.
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_EQ(game.Find("Title")->GetComponent<Image>()->color(), (Color{0, 0, 0, 1}));
}

// Idle decorations move on shared ticks: two started apart write on the same frames,
// kIdleTicks times a second, each at the value of its own time; a cycle still ends on time.
TEST_F(TweenTest, IdleTweensMoveTogetherOnTheTicksOnly) {
  GameObject* go = GameObject::Create("Lights");
  std::vector<int> writesA, writesB;  // frame numbers
  float a = -1, b = -1;
  int frame = 0, loops = 0;
  Tween::Value(go, 0, 100, 1)
      .Loops(-1, LoopType::Yoyo)
      .Idle()
      .OnUpdate([&](float v) {
        a = v;
        writesA.push_back(frame);
      })
      .OnLoop([&] { ++loops; });
  // The second tween starts seven frames, about 0.117 s, after the first. The two would write on
  // different frames if each counted its ticks from its own start.
  for (; frame < 7; ++frame) game.Step(1.0 / 60);
  Tween::Value(go, 0, 100, 1).Loops(-1, LoopType::Yoyo).Idle().OnUpdate([&](float v) {
    b = v;
    writesB.push_back(frame);
  });
  constexpr int kFrames = 110;  // 1.83 s
  for (; frame < kFrames; ++frame) game.Step(1.0 / 60);
  EXPECT_EQ(loops, 1) << "the first cycle ended on time";
  // About kIdleTicks writes a second, not 60 (its start and a cycle's end write too).
  const auto ticks = static_cast<size_t>(kFrames / 60.0 * Tween::kIdleTicks);
  EXPECT_LE(writesA.size(), ticks + 3);
  EXPECT_GE(writesA.size(), ticks - 1);
  std::vector<int> both;
  // set_intersection needs sorted input. Both lists are, because frame only grows while they are
  // filled.
  std::set_intersection(writesA.begin(), writesA.end(), writesB.begin(), writesB.end(),
                        std::back_inserter(both));
  // Off the ticks only its start and its cycle's end (the last value and the turn).
  EXPECT_GE(both.size() + 3, writesB.size()) << "the later one ticks with the first";
  EXPECT_GT(both.size(), ticks - 4);
  // The first tween is in its backward cycle: 100 - 100 * 0.833 = 16.7. The value may be one tick
  // old, hence a tolerance of one tick's travel plus a little.
  EXPECT_NEAR(a, 100 - 100 * (kFrames / 60.0 - 1), 100.0 / Tween::kIdleTicks + 2)
      << "the value of its own time at the last tick";
  EXPECT_GT(b, 0);
}

// Checks the values of each loop type, and that OnLoop marks the turn between two cycles while
// OnComplete comes once, after the last.
TEST_F(TweenTest, LoopsRestartGoBackAndForthOrAddUp) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<double, float>> values;  // (time, value) in order
    // One less than the number of cycles for a finite tween: three restarts-type cycles have two
    // turns, and the end of the third is a completion.
    int loopCalls;                                 // by the last time
    bool completed;
  };
  // At 100.25 the endless yoyo has made 100 turns and is in an even, forward cycle, so it reads
  // 25. The incremental one adds 100 per cycle: at 1.5 it reads 100 + 50 = 150.
  const Case cases[] = {
      {"restart x3", 3, LoopType::Restart, {{0.5, 50}, {1.25, 25}, {2.75, 75}, {3, 100}}, 2, true},
      {"yoyo x2", 2, LoopType::Yoyo, {{0.5, 50}, {1.25, 75}, {1.75, 25}, {2, 0}}, 1, true},
      {"yoyo forever", -1, LoopType::Yoyo, {{1, 100}, {1.5, 50}, {2, 0}, {100.25, 25}}, 100, false},
      {"restart forever", -1, LoopType::Restart, {{1.5, 50}, {60.25, 25}}, 60, false},
      {"incremental x2", 2, LoopType::Incremental, {{0.5, 50}, {1.5, 150}, {2, 200}}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A game of its own per case: an endless tween left running in a shared one would go on
    // writing to locals of a loop pass that is over.
    HeadlessGame fresh;
    GameObject* go = GameObject::Create("Pulse");
    float value = -1;
    int loopCalls = 0, completed = 0;
    const int id = Tween::Value(go, 0, 100, 1)
                       .Loops(c.loops, c.type)
                       .OnUpdate([&](float v) { value = v; })
                       .OnLoop([&] { ++loopCalls; })
                       .OnComplete([&] { ++completed; })
                       .Id();
    double now = 0;
    for (auto [at, want] : c.values) {
      // The times in a case are absolute, so only the difference is run. The step from 2 to 100.25
      // takes 1965 frames, which is why the tolerance is wider here.
      fresh.RunFor(at - now, 0.05);
      now = at;
      EXPECT_NEAR(value, want, 1e-2) << "at " << at;
    }
    EXPECT_EQ(loopCalls, c.loopCalls);
    EXPECT_EQ(completed, c.completed ? 1 : 0);
    EXPECT_EQ(Tween::IsActive(id), !c.completed);
  }
}

TEST_F(TweenTest, KilledTweensCallNothingMore) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  std::vector<std::string> calls;
  auto tween = [&](GameObject* go, std::string name) {
    // name is captured by value because it is a parameter that ends with this helper, while the
    // callbacks run later. calls outlives them and is shared by reference.
    return Tween::Value(go, 0, 1, 1)
        .OnUpdate([&calls, name](float) { calls.push_back(name + ".update"); })
        .OnComplete([&calls, name] { calls.push_back(name + ".complete"); })
        .Id();
  };
  const int byId = tween(a, "id");
  const int finished = tween(a, "finished");
  tween(b, "b1");
  const int b2 = tween(b, "b2");
  // Lets all four tweens run one frame, then forgets those updates, so that whatever is recorded
  // afterwards comes from the kills.
  game.Step();
  calls.clear();

  EXPECT_TRUE(Tween::Kill(byId));
  EXPECT_FALSE(Tween::IsActive(byId));
  EXPECT_FALSE(Tween::Kill(byId)) << "a second kill finds nothing";
  EXPECT_FALSE(Tween::Kill(12345));
  // The second argument asks for completion: the final update comes first, then the completion
  // callback, both inside this call and without a frame being stepped.
  EXPECT_TRUE(Tween::Kill(finished, true));
  EXPECT_EQ(calls, (std::vector<std::string>{"finished.update", "finished.complete"}))
      << "a kill with completion jumps to the end and completes once";
  calls.clear();

  // Returns how many tweens it ended; repeated below on an owner with none left, it returns 0.
  EXPECT_EQ(Tween::KillAll(b), 2);
  EXPECT_FALSE(Tween::IsTweening(b));
  EXPECT_FALSE(Tween::IsActive(b2));
  // Twice the tweens' length, so a survivor would have had time both to update and to complete.
  game.RunFor(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Tween::KillAll(b), 0);
}

TEST_F(TweenTest, HandleEndsItsTweenWhenReplacedDroppedOrDestroyed) {
  GameObject* go = GameObject::Create("Counter");
  std::vector<std::string> calls;
  auto tween = [&](std::string name) {
    return Tween::Value(go, 0, 1, 1)
        .OnUpdate([&calls, name](float) { calls.push_back(name); })
        .OnComplete([&calls, name] { calls.push_back(name + ".complete"); });
  };
  // The handle owns the tween it is given, unlike a bare id, which only names one.
  TweenHandle handle = tween("first");
  const int first = handle.id();
  handle = tween("second");
  EXPECT_FALSE(Tween::IsActive(first)) << "assigning a new tween ends the old one";
  game.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  calls.clear();

  // Finishes the tween on the spot, update before completion, just as a kill with completion does.
  handle.Complete();
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "second.complete"}));
  EXPECT_FALSE(handle.IsActive());
  calls.clear();

  {
    TweenHandle scoped = tween("scoped");
    // Ownership moves, so the end of scoped stops nothing and the end of moved at the closing
    // brace stops the tween. No frame runs inside the block, so its callbacks are never reached.
    TweenHandle moved = std::move(scoped);
    EXPECT_EQ(scoped.id(), 0) << "a moved-from handle owns nothing";
    EXPECT_TRUE(moved.IsActive());
  }
  TweenHandle released = tween("released");
  // Gives the tween up and returns its id. From here the handle no longer decides how long it
  // lives.
  const int runsOn = released.Release();
  game.RunFor(2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "scoped"), 0)
      << "the scoped tween ended with its handle";
  // Fatal on failure, because back() on an empty vector is undefined.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "released.complete") << "the released one ran to its end";
  EXPECT_FALSE(Tween::IsActive(runsOn));
}

TEST_F(TweenTest, KillAllTouchesOnlyTheOwnersTweens) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  float va = 0, vb = 0;
  Tween::Value(a, 0, 1, 1).OnUpdate([&](float v) { va = v; });
  Tween::MoveLocal(a, {5, 5}, 1);
  Tween::Value(b, 0, 1, 1).OnUpdate([&](float v) { vb = v; });
  game.RunFor(0.5);
  // Two are counted: the plain value tween and the move, which belongs to the object it moves.
  EXPECT_EQ(Tween::KillAll(a), 2);
  game.RunFor(0.25);
  // Both tweens of a stay where 0.5 s left them, 0.5 and 2.5 of 5, while b goes on to 0.75.
  EXPECT_NEAR(va, 0.5f, 1e-3);
  EXPECT_NEAR(a->transform().localPosition().x, 2.5f, 1e-3);
  EXPECT_NEAR(vb, 0.75f, 1e-3);
  EXPECT_TRUE(Tween::IsTweening(b));
}

TEST_F(TweenTest, DestroyedOwnerEndsItsTweensSilently) {
  GameObject* parent = GameObject::Create("Panel");
  GameObject* child = GameObject::Create("Star", parent);
  int calls = 0;
  const int onParent = Tween::Value(parent, 0, 1, 1)
                           .OnUpdate([&](float) { ++calls; })
                           .OnComplete([&] { ++calls; })
                           .Id();
  const int onChild = Tween::Scale(child, 2.f, 1).OnComplete([&] { ++calls; }).Id();
  const int call = Tween::DelayedCall(child, 0.5f, [&] { ++calls; }).Id();
  game.Step();
  // Drops the first frame's update, so the count below covers only what happens from the
  // destruction on.
  calls = 0;
  GameObject::Destroy(parent);
  game.Step();  // the tweens still run this frame; the object goes at its end
  // The single call is the parent's last update. The child's scale tween has no update callback
  // and its delayed call was not due before 0.5 s.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Tween::IsActive(onParent));
  EXPECT_FALSE(Tween::IsActive(onChild));
  EXPECT_FALSE(Tween::IsActive(call));
  game.RunFor(2);
  EXPECT_EQ(calls, 1);

  // A tween asked of an object that is already gone never starts; its chain is harmless.
  GameObject* gone = GameObject::Create("Gone");
  GameObject::DestroyImmediate(gone);
  Tween t = Tween::Value(gone, 0, 1, 1).Ease(Ease::OutBack).OnComplete([&] { ++calls; });
  // Id 0 stands for no tween, as it does for a moved-from handle.
  EXPECT_EQ(t.Id(), 0);
  game.RunFor(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsStopped) {
  GameObject* go = GameObject::Create("Panel");
  float scaled = 0, real = 0;
  bool scaledCall = false, realCall = false;
  Tween::Value(go, 0, 1, 1).OnUpdate([&](float v) { scaled = v; });
  Tween::Value(go, 0, 1, 1).IgnoreTimeScale().OnUpdate([&](float v) { real = v; });
  Tween::DelayedCall(go, 0.5f, [&] { scaledCall = true; });
  // SetUpdate(true) has the effect of IgnoreTimeScale here: this call fires while the scale is 0.
  Tween::DelayedCall(go, 0.5f, [&] { realCall = true; }).SetUpdate(true);
  Time::timeScale(0);
  game.RunFor(0.75);
  EXPECT_EQ(scaled, 0);
  EXPECT_NEAR(real, 0.75f, 1e-3);
  EXPECT_FALSE(scaledCall);
  EXPECT_TRUE(realCall);
  Time::timeScale(1);
  // The stopped 0.75 s count for nothing in game time, so the scaled tween reads 0.5 and not 1,
  // and the call due at 0.5 s fires only now.
  game.RunFor(0.5);
  EXPECT_NEAR(scaled, 0.5f, 1e-3);
  EXPECT_TRUE(scaledCall);
}

TEST_F(TweenTest, DelayedTweensAndCallsEndOnTheFrameTheirTimeIsUp) {
  // Five reels: 2.5 s each, started 0.1 s apart, counted at 60 frames a second.
  GameObject* go = GameObject::Create("Reels");
  int stopped = 0, called = 0;
  for (int column = 0; column < 5; ++column)
    Tween::Value(go, 0, 1, 2.5f)
        .Ease(Ease::InOutSine)
        .Delay(static_cast<float>(column) * 0.1f)
        .OnComplete([&] { ++stopped; });
  Tween::DelayedCall(go, 1, [&] { ++called; });
  game.RunFor(0.99);
  EXPECT_EQ(called, 0);
  game.RunFor(0.02);
  EXPECT_EQ(called, 1);
  game.RunFor(1.48);
  EXPECT_EQ(stopped, 0);
  game.RunFor(0.02);
  EXPECT_EQ(stopped, 1);
  game.RunFor(0.40);
  EXPECT_EQ(stopped, 5);
  EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheUpdate) {
  GameObject* go = GameObject::Create("Card");
  std::vector<std::string> calls;
  // A chain: squeeze, swap the picture, widen again.
  Tween::ScaleX(go, 0, 0.2f).OnComplete([&] {
    calls.push_back("squeezed");
    Tween::ScaleX(go, 1, 0.2f).OnComplete([&] { calls.push_back("widened"); });
  });
  // Kills itself from its own update, and a later tween of the same frame.
  int later = 0;
  int self = 0;
  self = Tween::Value(go, 0, 1, 1)
             .OnUpdate([&](float) {
               calls.push_back("self.update");
               Tween::Kill(self);
               // Ends a tween that is still waiting for its turn in this frame; "later" must not
               // appear in the calls at all.
               Tween::Kill(later);
             })
             .OnComplete([&] { calls.push_back("self.complete"); })
             .Id();
  later = Tween::Value(go, 0, 1, 1).OnUpdate([&](float) { calls.push_back("later"); }).Id();
  // Four frames: the first brings self.update, the fourth completes the squeeze.
  game.RunFor(0.2, 0.05);
  EXPECT_EQ(calls, (std::vector<std::string>{"self.update", "squeezed"}));
  EXPECT_EQ(go->transform().localScale().x, 0);
  // 0.1 of 0.2 s gives 0.5. Had the widening already run in the frame that started it, it would be
  // 0.05 s ahead and read 0.75.
  game.Step(0.1);
  EXPECT_NEAR(go->transform().localScale().x, 0.5f, 1e-4)
      << "the chained tween runs from the next frame";
  game.Step(0.1);
  EXPECT_EQ(calls.back(), "widened");

  // A completion that kills every tween of its owner, itself included, and destroys it.
  GameObject* box = GameObject::Create("Box");
  int boxCalls = 0;
  // Fires on the second 0.05 s frame, ahead of the value tween started after it, which therefore
  // gets only its first-frame update.
  Tween::DelayedCall(box, 0.1f, [&] {
    Tween::KillAll(box);
    GameObject::DestroyImmediate(box);
  });
  Tween::Value(box, 0, 1, 1).OnUpdate([&](float) { ++boxCalls; });
  game.RunFor(0.1, 0.05);
  EXPECT_EQ(boxCalls, 1) << "the second tween ran once before the call ended it";
  game.RunFor(1);
  EXPECT_EQ(boxCalls, 1);
  // Ended tweens must also leave the system's own list, not just fall silent.
  EXPECT_EQ(game.world().findSystem<TweenSystem>()->count(), 0u);
}

TEST_F(TweenTest, SequenceStepsWaitsAndLoopsUntilKilled) {
  GameObject* reels = GameObject::Create("Reels");
  std::vector<std::string> calls;
  auto count = [&](const std::string& what) {
    return std::count(calls.begin(), calls.end(), what);
  };
  // One pass lasts 1.5 + 0.5 = 2 s: show at its start, hide at 1.5 s, show again at 2 s. With -1
  // loops it has no end of its own.
  const int id = Tween::Sequence(reels)
                     .AppendCallback([&] { calls.push_back("show"); })
                     .AppendInterval(1.5f)
                     .AppendCallback([&] { calls.push_back("hide"); })
                     .AppendInterval(0.5f)
                     .Loops(-1)
                     .OnComplete([&] { calls.push_back("complete"); })
                     .Id();
  game.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"show"}));
  game.RunFor(1.48);
  EXPECT_EQ(count("hide"), 0);
  game.RunFor(0.02);
  EXPECT_EQ(count("hide"), 1) << "1.5 s after the first step";
  game.RunFor(0.5);
  EXPECT_EQ(count("show"), 2);
  // Two passes of 2 s add two shows to the two so far.
  game.RunFor(4);  // two more passes
  EXPECT_EQ(count("show"), 4);
  EXPECT_TRUE(Tween::Kill(id));
  game.RunFor(4);
  EXPECT_EQ(count("show"), 4);
  // Neither the endless loop nor the kill counts as a completion.
  EXPECT_EQ(count("complete"), 0);
}

TEST_F(TweenTest, SequenceRunsTweenStepsOneAfterTheOther) {
  GameObject* card = GameObject::Create("Card");
  std::vector<std::string> calls;
  auto flip = [&] {
    return Tween::Sequence(card)
        .Append([&] { return Tween::ScaleX(card, 0, 0.2f); })
        .AppendCallback([&] {
          calls.push_back("face");
          EXPECT_EQ(card->transform().localScale().x, 0)
              << "the picture turns when the card is edge-on";
        })
        .Append([&] { return Tween::ScaleX(card, 1, 0.2f); })
        .Loops(2)
        .OnLoop([&] { calls.push_back("loop"); })
        .OnComplete([&] { calls.push_back("done"); })
        .Id();
  };
  flip();
  game.RunFor(0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{}));
  game.Step();  // the squeeze began a frame late: it was started by the sequence's first update
  EXPECT_EQ(calls, (std::vector<std::string>{"face"}));
  // Two passes have four tweens of 0.2 s, 0.8 s in all, which leaves room for the frames lost
  // where one step hands over to the next. Two passes have one turn between them, hence a single
  // "loop".
  game.RunFor(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"face", "loop", "face", "done"}));
  EXPECT_EQ(card->transform().localScale().x, 1);

  // Killing the sequence stops the tween of the step that runs, and calls nothing.
  calls.clear();
  const int id = flip();
  game.RunFor(0.1);
  EXPECT_TRUE(Tween::Kill(id));
  // Kept to compare after another second. Being below 1 shows that the squeeze was really under
  // way when it was killed.
  const float x = card->transform().localScale().x;
  EXPECT_LT(x, 1);
  game.RunFor(1);
  EXPECT_EQ(card->transform().localScale().x, x);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(Tween::IsTweening(card));

  // A step's tween killed from outside: the sequence goes on at its next update.
  GameObject* other = GameObject::Create("Other");
  calls.clear();
  // The sequence belongs to card but its step's tween to other, so KillAll(other) ends the step
  // and leaves the sequence alive.
  Tween::Sequence(card).Append([&] { return Tween::MoveLocalX(other, 50, 1); }).AppendCallback([&] {
    calls.push_back("after");
  });
  game.RunFor(0.5);
  Tween::KillAll(other);
  game.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
  // The killed step was not jumped to its end, even though the sequence moved past it.
  EXPECT_LT(other->transform().localPosition().x, 50);

  // Destroying its object ends it too.
  calls.clear();
  flip();
  // Past the 0.2 s squeeze and into the widening, so "face" is recorded and the destruction has
  // both a sequence and a running step to end.
  game.RunFor(0.3);
  GameObject::Destroy(card);
  game.RunFor(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"face"}));
  EXPECT_EQ(game.world().findSystem<TweenSystem>()->count(), 0u);
}

}  // namespace
}  // namespace slots
