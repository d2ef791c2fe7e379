// Any text as a machine's design data: loading gives the data or one message, and
// never throws or crashes. Whatever loads must be usable: every reel can draw and
// every line evaluates on a grid of its kinds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/CSFindMatchManager.h"
#include "engine/CSGrid.h"
#include "engine/CSMachineData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace slots;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CSMachineLoad load = CSMachineData::Parse(text, "fuzz.json");
  if (!load) {
    if (load.error().rfind("fuzz.json: ", 0) != 0) std::abort();
    return 0;
  }
  const CSMachineData& m = *load;
  std::vector<CSReelRandom> reels;
  for (int column = 0; column < kGridColumns; ++column) reels.push_back(m.ReelRandom(column));
  SeededRandom source(size);
  CSGrid grid(m);
  for (int spin = 0; spin < 4; ++spin) {
    grid.Spin(reels, source);
    for (int32_t c = 0; c < kGridColumns; ++c)
      for (int32_t r = 0; r < kGridRows; ++r)
        if (grid.At({c, r})->type == CSSymbolType::SymbolNone) std::abort();  // a reel drew a blank
    const auto paylines = CSFindMatchManager::GetPayLines(m.lines, grid.Lookup(), false);
    (void)CSFindMatchManager::WinAmountForPaylines(paylines, 1.0f);
  }
  return 0;
}
