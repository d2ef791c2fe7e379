/*
 * Turns the game's own match code into lookup tables by running it on every case in advance. The
 * constructor explores line runs breadth first from the empty run, giving each new one a number
 * and noting its pay and its successors. ScatterRecordsOf does the same for scatter counts, with
 * one sample grid per count.
 */
#include "machines/math/LineTable.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/CSFindMatchManager.h"

namespace slots::math {

LineTable::LineTable(const CSMachineData& machine) {
  for (const CSLine& line : machine.lines) _maxLength = std::max(_maxLength, line.count());

  // One symbol per line position and kind, as the grid's cells are distinct objects.
  std::vector<std::array<CSGridSymbol, kSymbolTypeCount>> pool(static_cast<size_t>(_maxLength + 1));
  for (auto& position : pool)
    for (int t = 0; t < kSymbolTypeCount; ++t) {
      position[static_cast<size_t>(t)].type = static_cast<CSSymbolType>(t);
      position[static_cast<size_t>(t)].curr = machine.Find(static_cast<CSSymbolType>(t));
    }

  using Record = BasicLineMatch<CSGridSymbol>;
  std::vector<Record> records;
  std::map<std::pair<CSSymbolType, int>, State> known;
  const auto add = [&](Record record) -> State {
    // Runs of equal kind and count share one state, which keeps the search finite.
    const auto key = std::make_pair(record.type, record.count());
    if (auto it = known.find(key); it != known.end()) return it->second;
    // Ids stop at 254, because 255 is kEnd and would read as a stopped line.
    if (records.size() >= kEnd) {
      _ok = false;
      return kEnd;
    }
    const State id = static_cast<State>(records.size());
    known.emplace(key, id);
    // isWin runs on a copy before win is read, so the record that longer runs extend stays as
    // Match left it.
    Record paid = record;
    _pay.push_back(paid.isWin() ? paid.win : 0.0f);
    _type.push_back(record.type);
    _count.push_back(record.count());
    _next.push_back({});
    _next.back().fill(kEnd);
    records.push_back(std::move(record));
    return id;
  };
  // The empty run goes first to get id 0, which is kStart.
  add(Record(nullptr));
  for (size_t s = 0; s < records.size(); ++s) {
    const int count = records[s].count();
    if (count >= _maxLength) continue;  // no line goes on from here
    for (int t = 0; t < kSymbolTypeCount; ++t) {
      // A copy, since add may reallocate records.
      Record next = records[s];
      if (!next.Match(&pool[static_cast<size_t>(count)][static_cast<size_t>(t)])) continue;
      const State id = add(std::move(next));
      _next[s][static_cast<size_t>(t)] = id;
    }
  }
}

ScatterRecords ScatterRecordsOf(const CSMachineData& machine) {
  constexpr int cells = kGridColumns * kGridRows;
  // Counts that make no record stay 0.
  ScatterRecords records{};
  for (int n = 0; n <= cells; ++n) {
    CSGrid grid(machine);
    // Fills column by column: with three rows, n = 4 covers column 0 and one cell of column 1.
    for (int i = 0; i < cells; ++i)
      grid.SetType({i / kGridRows, i % kGridRows},
                   i < n ? CSSymbolType::SymbolScatter : CSSymbolType::SymbolWild);
    BasicScatterPlayLine<CSGridSymbol> record;
    if (CSFindMatchManager::FillScatter(grid.Lookup(), record))
      records[static_cast<size_t>(n)] = record.count();
  }
  return records;
}

}  // namespace slots::math
