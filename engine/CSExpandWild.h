#pragma once
// The expanding wild: while the feature is on, each reel's top-most landed wild
// moves to the top row and grows over the whole reel, and the reel then counts as
// three wilds for the spin's evaluation.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/CSGrid.h"
#include "engine/CSSymbolType.h"

#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class CSReels;
class CSSymbol;

class CSExpandWild : public Component {
 public:
  // The swap speed is in world units per second; the machine camera shows 10 of
  // them over the 1080-unit reference height, so one is 108 canvas units.
  static constexpr float kSwapSpeed = 10;
  static constexpr float kCanvasUnitsPerWorldUnit = 108;
  // The evaluation waits this long after a wild starts to grow; the reel turns
  // wild at 0.7 of the grow animation, which must therefore last under 1.0/0.7 s.
  static constexpr float kGrowWait = 1.0f;
  static constexpr float kTurnWildAt = 0.7f;
  // Later than this (a frame's margin) the turn could land after the evaluation.
  static constexpr float kLatestTurn = kGrowWait - 0.05f;

  // The rule, for the reels and for headless play alike: the row of a reel's
  // top-most visible wild, the one that grows (-1: none, the reel stays as it is).
  // A reel with one turns into three wilds.
  template <class KindAt>  // CSSymbolType(int32_t row)
  static int32_t TopWildRow(KindAt kindAt) {
    for (int32_t row = kGridRows - 1; row >= 0; --row)
      if (kindAt(row) == CSSymbolType::SymbolWild) return row;
    return -1;
  }

  // Applies the feature to the reels that just stopped; `callback` when ready.
  void CheckExpandWild(std::function<void()> callback);

  // At most one per reel, in column order: the top-most wild of rows 2, 1, 0.
  std::vector<CSSymbol*> GetWilds() const;
  // Moves the wild to its reel's top visible row; the move's duration.
  float SwapMove(CSSymbol* wild);
  // Exchanges the two symbols' rows and cells and moves each to the other's place.
  float SwapSymbols(CSSymbol* s1, CSSymbol* s2, float speed);
  void ExpandWild(CSSymbol* wild);
  void SetReelsWild(CSSymbol* wild);

 protected:
  void Awake() override;

 private:
  Ref<CSReels> _reels;
};

}  // namespace slots
