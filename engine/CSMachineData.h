#pragma once
// The design data of one machine, read from assets/machines/<name>.json: pay lines,
// symbol kinds, the weight table and the reels' enable table. Loading checks it all
// and answers with the data or with one message naming the file and the field.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/CS2DBoolArray.h"
#include "engine/CSLine.h"
#include "engine/CSReelRandom.h"
#include "engine/CSSymbolData.h"
#include "engine/CSSymbolDictionary.h"

namespace slots {

struct CSMachineLoad;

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
  nlohmann::json machine;  // the machine's own values, read by its code; null if absent
  CSSymbolDictionary dictionary;

  const CSSymbolData* Find(CSSymbolType t) const { return dictionary.Find(data, t); }
  CSReelRandom ReelRandom(int column) const { return CSReelRandom(percents, enabled, column); }

  // assets/machines/<name>.json under the assets folder.
  static CSMachineLoad LoadMachine(std::string_view machineName);
  static CSMachineLoad Load(const std::string& path);
  // `fileName` is only used in messages.
  static CSMachineLoad Parse(std::string_view text, std::string_view fileName);
};

struct CSMachineLoad {
  std::optional<CSMachineData> data;
  std::string error;  // "example.json: data[3].type: Symbol_5 named twice"

  explicit operator bool() const { return data.has_value(); }
};

}  // namespace slots
