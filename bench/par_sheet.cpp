// The exact par sheet of every machine as a designer gets it: `slots-par MACHINE` run
// from outside, wall time to its end and its page faults (memory handed back and asked
// for again shows there), medians of --rounds runs; and ComputeParSheet alone, in this
// process.
//   bench_par_sheet [--rounds N]
// Pin it from outside (taskset -c 3); the last line is the summary `make bench` collects.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Child.h"
#include "engine/CSMachineData.h"
#include "machines/MachineCatalog.h"
#include "machines/SpinRound.h"
#include "machines/math/ParSheet.h"
#include "platform/Log.h"

namespace {

using namespace slots;
using namespace slots::bench;

double ToolSeconds(const char* machine, double& faults) {
  const double start = Now();
  Child tool({SLOTS_PAR_PATH, machine}, {});
  std::string line;
  double at = 0;
  while (tool.Line(line, at)) {
  }
  const bool ok = tool.Wait() == 0;
  faults = static_cast<double>(tool.minorFaults());
  return ok ? Now() - start : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = RoundsOption(argc, argv, "bench_par_sheet");
  if (rounds <= 0) return 2;
  Debug::Echo(false);
  std::string summary;
  for (const MachineRow& row : MachineCatalog::All()) {
    const char* name = row.name.c_str();
    const CSMachineLoad load = MachineCatalog::Load(row.name);
    if (!load) {
      std::fprintf(stderr, "bench_par_sheet: %s\n", load.error().c_str());
      return 1;
    }
    std::vector<double> tool, inside, faults;
    for (int r = 0; r < rounds; ++r) {
      double f = 0;
      tool.push_back(ToolSeconds(name, f));
      faults.push_back(f);
      const double start = Now();
      const math::ParResult par =
          math::ComputeParSheet(*load, *BonusRuleFor(*load), *BonusRuleFor(*load, true));
      inside.push_back(Now() - start);
      if (!par || tool.back() < 0) {
        std::fprintf(stderr, "bench_par_sheet: %s: %s\n", name,
                     par ? "slots-par failed" : par.error().c_str());
        return 1;
      }
    }
    std::printf("%s: slots-par %.3f s with %.0f page faults, ComputeParSheet %.3f s\n", name,
                Median(tool), Median(faults), Median(inside));
    char part[64];
    std::snprintf(part, sizeof part, "%s %.3f s", name, Median(tool));
    summary += (summary.empty() ? "" : ", ") + std::string(part);
  }
  std::printf("summary: par sheet (slots-par, target 0.3 s): %s\n", summary.c_str());
  return 0;
}
