#pragma once
// One reel column: owns its four symbols (three visible rows and one hidden above
// the window) and turns them through a spin.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/CS2DBoolArray.h"
#include "engine/CSReelRandom.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Prefab.h"

namespace slots {

class CSSymbol;

class CSReel : public Component {
 public:
  static constexpr int32_t kSymbolCount = 4;
  // A spin runs 6 cycles of the reel's 4 symbols; the last draws before it stops
  // are the weighted ones that make the result.
  static constexpr int32_t kCycles = 6;
  static constexpr int32_t kWeightedAfter = kCycles * kSymbolCount - kSymbolCount;  // 20 tiles
  static constexpr float kSpinSeconds = 2.5f;
  static constexpr float kColumnDelay = 0.1f;

  // Set with the reel template.
  Prefab symbol;                // makes the machine's symbol
  CS2DBoolArray symbolEnabled;  // (weight-table entry, reel column)

  // Lays the reel out as column `idx`, with a weighted draw in every row.
  void StartWithSize(Vec2 tile, int32_t idx);
  // One spin; `callback` (if any) runs when the reel has stopped. The tween's id.
  int Animate(std::function<void()> callback = {});

  CSSymbol* operator[](int32_t row) const;
  void Set(int32_t row, CSSymbol* s);

  int32_t symbolCount() const { return kSymbolCount; }
  int32_t column() const { return _column; }
  Vec2 tileSize() const { return _tileSize; }
  Vec2 size() const { return _size; }
  const CSReelRandom& random() const { return _random; }
  // Where the symbol of a row rests, in the reel's own space.
  Vec3 RestPosition(int32_t row) const;

 private:
  void Move(float travelled);

  Vec2 _tileSize;
  std::array<Ref<CSSymbol>, kSymbolCount> _symbols;
  Vec2 _size;
  int32_t _column = 0;
  CSReelRandom _random;
  float _previous = 0;  // distance travelled at the last update of the running spin
};

}  // namespace slots
