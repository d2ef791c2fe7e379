#pragma once
// The design data of one machine (its file: machines/MachineCatalog.h): pay lines,
// symbol kinds, the weight table and the reels' enable table. Loading checks it all
// and answers with the data or with one message naming the file and the field.
//
// The file (comments allowed):
//   "lines":    [{"number": 1, "sprite": "lines/line_1", "line": [[column, row], ...]}, ...]
//               cells on the visible 5x3 grid, row 0 at the bottom; at least one line
//   "data":     [{"type": "Symbol_3", "sprite": "...", "particle": "...",
//                 "animationData": {"frames": ["..."], "duration": 1.0},
//                 "rule": {"reward": [0, 0, 5, 10, 25]}}, ...]   each kind once
//   "wildExpand", "wildExpandStay": optional, like a "data" entry ("type" may be left out)
//   "percents": [{"type": "Symbol_3", "percent": 16}, ...]   the weight table
//   "enabled":  one row of 5 flags (one per reel) for each weight-table entry
//   "minBet", "maxStep": optional whole numbers from 1 (100 and 10 when left out);
//               the largest bet, minBet x maxStep, fits in 32 bits
// Nesting deeper than kMaxDepth is refused before the document is built.
//   "machine":  optional object of the machine's own values
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Result.h"
#include "engine/CS2DBoolArray.h"
#include "engine/CSLine.h"
#include "engine/CSReelRandom.h"
#include "engine/CSSymbolData.h"
#include "engine/CSSymbolDictionary.h"

namespace slots {

struct CSMachineData;
using CSMachineLoad = Result<CSMachineData>;

struct CSMachineData {
  std::string name;  // the file's name without ".json"
  std::vector<CSLine> lines;
  std::vector<CSSymbolData> data;
  CSSymbolData wildExpand;      // empty when the machine has no expanding wild
  CSSymbolData wildExpandStay;  // likewise
  std::vector<CSSymbolPercent> percents;
  CS2DBoolArray enabled;  // (weight-table entry, reel column)
  std::optional<int32_t> minBet;
  std::optional<int32_t> maxStep;
  static constexpr int32_t kDefaultMinBet = 100;
  static constexpr int32_t kDefaultMaxStep = 10;
  static constexpr int kMaxDepth = 64;
  // The bet of one step and the highest step, defaults filled in.
  int32_t MinBet() const { return minBet.value_or(kDefaultMinBet); }
  int32_t MaxStep() const { return maxStep.value_or(kDefaultMaxStep); }
  nlohmann::json machine;  // the machine's own values, read by its code; null if absent
  CSSymbolDictionary dictionary;

  const CSSymbolData* Find(CSSymbolType t) const { return dictionary.Find(data, t); }
  CSReelRandom ReelRandom(int column) const { return CSReelRandom(percents, enabled, column); }

  static CSMachineLoad Load(const std::string& path);
  // `fileName` is only used in messages.
  static CSMachineLoad Parse(std::string_view text, std::string_view fileName);
};

}  // namespace slots
