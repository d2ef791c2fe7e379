// One spin's result on the example machine: 15 weighted draws, the 25 lines and the
// scatters evaluated, the win summed. Target: at most 250 ns per spin on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ExampleMachine.h"
#include "engine/CSFindMatchManager.h"
#include "engine/CSGrid.h"
#include "engine/CSMachineData.h"

namespace slots {
namespace {

const CSMachineData& Example() {
  static const CSMachineData machine = [] {
    CSMachineLoad load = ExampleMachine();
    if (!load) {
      std::fprintf(stderr, "%s\n", load.error().c_str());
      std::exit(1);
    }
    return std::move(*load);
  }();
  return machine;
}

std::vector<CSReelRandom> Reels(const CSMachineData& m) {
  std::vector<CSReelRandom> reels;
  for (int column = 0; column < kGridColumns; ++column) reels.push_back(m.ReelRandom(column));
  return reels;
}

// What the reels controller does: the list of winning records, then its pay.
void BM_Spin(benchmark::State& state) {
  const CSMachineData& m = Example();
  const auto reels = Reels(m);
  CSGrid grid(m);
  SeededRandom source(12345);
  const float lineBet = static_cast<float>(250 / static_cast<int>(m.lines.size()));
  double won = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    grid.Spin(reels, source);
    const auto paylines = CSFindMatchManager::GetPayLines(m.lines, grid.Lookup(), false);
    const float win = CSFindMatchManager::WinAmountForPaylines(paylines, lineBet);
    benchmark::DoNotOptimize(win);
    won += win;
    hits += !paylines.empty();
  }
  state.counters["rtp"] = won / (250.0 * static_cast<double>(state.iterations()));
  state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Spin);

// The simulator's form: the same matching, records kept on the stack.
void BM_SpinStreamed(benchmark::State& state) {
  const CSMachineData& m = Example();
  const auto reels = Reels(m);
  CSGrid grid(m);
  SeededRandom source(12345);
  const float lineBet = static_cast<float>(250 / static_cast<int>(m.lines.size()));
  for (auto _ : state) {
    grid.Spin(reels, source);
    BasicScatterPlayLine<CSGridSymbol> scatter;
    const bool bonus = CSFindMatchManager::FillScatter(grid.Lookup(), scatter);
    float win = 0;
    CSFindMatchManager::EvaluateLines(m.lines, grid.Lookup(), [&](const auto& payline) {
      win = CSFindMatchManager::AddWin(win, payline, lineBet);
    });
    benchmark::DoNotOptimize(win);
    benchmark::DoNotOptimize(bonus);
  }
}
BENCHMARK(BM_SpinStreamed);

void BM_WeightedDraws15(benchmark::State& state) {
  const CSMachineData& m = Example();
  const auto reels = Reels(m);
  SeededRandom source(12345);
  for (auto _ : state)
    for (const auto& reel : reels)
      for (int row = 0; row < kGridRows; ++row)
        benchmark::DoNotOptimize(reel.SmartRandomSymbol(source));
}
BENCHMARK(BM_WeightedDraws15);

// The evaluation alone, over many drawn grids so that branches are not learnt.
void BM_EvaluateOnly(benchmark::State& state) {
  const CSMachineData& m = Example();
  const auto reels = Reels(m);
  SeededRandom source(12345);
  std::vector<CSGrid> grids(256, CSGrid(m));
  for (auto& g : grids) g.Spin(reels, source);
  size_t i = 0;
  for (auto _ : state) {
    CSGrid& grid = grids[i++ & 255];
    BasicScatterPlayLine<CSGridSymbol> scatter;
    const bool bonus = CSFindMatchManager::FillScatter(grid.Lookup(), scatter);
    float win = 0;
    CSFindMatchManager::EvaluateLines(m.lines, grid.Lookup(), [&](const auto& payline) {
      win = CSFindMatchManager::AddWin(win, payline, 10.0f);
    });
    benchmark::DoNotOptimize(win);
    benchmark::DoNotOptimize(bonus);
  }
}
BENCHMARK(BM_EvaluateOnly);

}  // namespace
}  // namespace slots

BENCHMARK_MAIN();
