// One Save() of a played record (three running timers), as every spin does:
// serialise, write a temporary file, keep the backup, rename over the old file,
// with and without waiting for the disk (fsync). Also the serialisation alone
// and a Load at start-up. The folder is $SLOTS_DATA_DIR when set, else a
// private folder under the system's temporary one (use a real disk, not tmpfs).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/CSSaveFile.h"

namespace slots {
namespace {

std::string Folder() {
  static const std::string dir = [] {
    if (const char* d = std::getenv("SLOTS_DATA_DIR")) return std::string(d);
    std::string tmpl = (std::filesystem::temp_directory_path() / "slots-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    return tmpl;
  }();
  return dir;
}

CSGameData Played() {
  CSGameData d;
  d.coins = 123456.5f;
  d.xp = 5000;
  d.level = 23;
  d.selectedTheme = "LuckyFarm";
  d.timers["present"] = {d.installDate, TimeSpan::FromMinutes(30), "present"};
  d.timers["wheel"] = {d.installDate, TimeSpan::FromHours(24), "wheel"};
  d.timers["limitvideo"] = {d.installDate, TimeSpan::FromHours(4), "limitvideo"};
  return d;
}

void Save(benchmark::State& state) {
  CSSaveFile file(Folder() + "/settings.dat");
  file.sync = state.range(0) != 0;
  CSGameData d = Played();
  for (auto _ : state) {
    d.coins += 1;  // a spin's change
    if (!file.Save(d)) state.SkipWithError("save failed");
  }
  state.SetLabel(file.sync ? "fsync" : "no fsync");
}
BENCHMARK(Save)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

void Serialize(benchmark::State& state) {
  const CSGameData d = Played();
  for (auto _ : state) benchmark::DoNotOptimize(d.Serialize());
}
BENCHMARK(Serialize)->Unit(benchmark::kMicrosecond);

void Load(benchmark::State& state) {
  CSSaveFile file(Folder() + "/load.dat");
  file.Save(Played());
  for (auto _ : state) benchmark::DoNotOptimize(file.Load());
}
BENCHMARK(Load)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slots

BENCHMARK_MAIN();
