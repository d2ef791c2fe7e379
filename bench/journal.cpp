// What the journal of what is in flight costs: one whole paid spin on the real
// SevenSlots screen, from the press to its evaluation, with the journal and
// without it (the screen's machine name cleared), and the writes alone: the save
// (flushed to disk, as the game does), the journal (not flushed), and both.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "HeadlessGame.h"
#include "bench/FrameTiming.h"
#include "core/CSGameSettings.h"
#include "core/CSJournal.h"
#include "core/CSSaveFile.h"
#include "engine/CSReels.h"
#include "panels/CSBottomPanel.h"
#include "panels/CSExperiencePanel.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace slots {
namespace {

std::string Save() {
  return (std::filesystem::path(Application::persistentDataPath()) / CSGameSettings::kFileName)
      .string();
}

void WholeSpin(benchmark::State& state) {
  PrivateDataFolder();
  const bool journaled = state.range(0) != 0;
  CSSaveFile(Save()).Delete();
  CSGameData data;
  data.coins = 1e9f;
  CSSaveFile(Save()).Save(data);
  auto game = HeadlessGame::Open("SevenSlots");
  game->Step();
  auto* reels = game->Find("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
  if (!reels) std::abort();
  if (!journaled) {
    reels->machineName.clear();
    reels->basePanel->journaled = false;
    game->Find("Canvas/TopPanel/Experience")->GetComponent<CSExperiencePanel>()->journaled = false;
  }
  for (auto _ : state) {
    reels->Spin();
    while (!reels->enable()) game->Step();
    Debug::ClearCaptured();
  }
  state.counters["spins/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WholeSpin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

CSJournal InFlight() {
  CSJournal j;
  j.BetTaken({"classic_seven", 1000, 0x1234567880ull, false, {}});
  j.ResultDecided(240);
  j.BetTaken({"classic_seven", 1000, 0x1234567890ull, false, {}});
  j.ReelShown(0, {3, 4, 5});
  j.ReelShown(1, {6, 7, 8});
  j.LevelRewardOwed(12, 63360);
  return j;
}

void Writes(benchmark::State& state) {
  PrivateDataFolder();
  const int what = static_cast<int>(state.range(0));  // 0 save, 1 journal, 2 both
  CSSaveFile file(Save());
  CSGameData data;
  data.coins = 1e6f;
  const CSJournal j = InFlight();
  CSJournalStore journal(Save() + ".journal");
  for (auto _ : state) {
    data.coins += 1;
    if (what != 0) journal.Write(CSJournalEntry{{data.coins, 0, 1}, j});
    if (what != 1) file.Save(data);
  }
}
BENCHMARK(Writes)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slots

BENCHMARK_MAIN();
