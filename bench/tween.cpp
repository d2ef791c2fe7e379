// One frame's update of many running tweens: number tweens with an update
// callback, and position tweens on objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "HeadlessGame.h"
#include "platform/TweenRunner.h"

namespace slots {
namespace {

constexpr int kTweens = 10000;
constexpr Ease kEases[] = {Ease::Linear, Ease::InOutSine, Ease::OutBack, Ease::OutCubic};

void ValueTweens(benchmark::State& state) {
  HeadlessGame game;
  GameObject* owner = GameObject::Create("Owner");
  std::vector<float> out(kTweens);
  for (int i = 0; i < kTweens; ++i)
    Tween::Value(owner, 0, 1, 2.f + static_cast<float>(i % 7) * 0.1f)
        .Ease(kEases[i % 4])
        .Loops(-1, LoopType::Yoyo)
        .OnUpdate([&out, i](float v) { out[static_cast<size_t>(i)] = v; });
  auto& tweens = game.world().system<TweenSystem>();
  game.Step();
  for (auto _ : state) {
    tweens.Update(game.world());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(ValueTweens)->Unit(benchmark::kMicrosecond);

void MoveTweens(benchmark::State& state) {
  HeadlessGame game;
  // The scene first, as a game builds it; its tweens start later.
  std::vector<GameObject*> boxes;
  for (int i = 0; i < kTweens; ++i) boxes.push_back(GameObject::Create("Box"));
  for (int i = 0; i < kTweens; ++i)
    Tween::MoveLocal(boxes[static_cast<size_t>(i)], {100, static_cast<float>(i), 0},
                     2.f + static_cast<float>(i % 7) * 0.1f)
        .Ease(kEases[i % 4])
        .Loops(-1, LoopType::Yoyo);
  auto& tweens = game.world().system<TweenSystem>();
  game.Step();
  for (auto _ : state) tweens.Update(game.world());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(MoveTweens)->Unit(benchmark::kMicrosecond);

// Objects made one by one between the tweens' own allocations lie further
// apart in memory: the same update, with more cache misses on the objects.
void MoveTweensScattered(benchmark::State& state) {
  HeadlessGame game;
  for (int i = 0; i < kTweens; ++i) {
    GameObject* go = GameObject::Create("Box");
    Tween::MoveLocal(go, {100, static_cast<float>(i), 0}, 2.f + static_cast<float>(i % 7) * 0.1f)
        .Ease(kEases[i % 4])
        .Loops(-1, LoopType::Yoyo);
  }
  auto& tweens = game.world().system<TweenSystem>();
  game.Step();
  for (auto _ : state) tweens.Update(game.world());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(MoveTweensScattered)->Unit(benchmark::kMicrosecond);

// The whole frame, as the game runs it.
void FrameWithTweens(benchmark::State& state) {
  HeadlessGame game;
  std::vector<float> out(kTweens / 2);
  std::vector<GameObject*> boxes;
  for (int i = 0; i < kTweens / 2; ++i) boxes.push_back(GameObject::Create("Box"));
  for (int i = 0; i < kTweens / 2; ++i) {
    GameObject* go = boxes[static_cast<size_t>(i)];
    Tween::Scale(go, 1.25f, 1).Ease(Ease::InOutSine).Loops(-1, LoopType::Yoyo);
    Tween::Value(go, 0, 1, 0.6f)
        .Loops(-1, LoopType::Yoyo)
        .IgnoreTimeScale()
        .OnUpdate([&out, i](float v) { out[static_cast<size_t>(i)] = v; });
  }
  for (auto _ : state) game.Step();
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(FrameWithTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slots

BENCHMARK_MAIN();
