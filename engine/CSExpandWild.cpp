/*
 * Grows landed wilds over their reels and reports back once the reels can be evaluated.
 * CheckExpandWild picks the wilds, swaps those below the top row upwards, starts ExpandWild when a
 * swap ends, and runs the callback after the longest wait. ExpandWild starts the picture and has
 * SetReelsWild change the symbols' kinds, at 0.7 of the animation or at once. The steps are
 * chained by delayed calls on this object, and the reels hold the new symbol order while the
 * pictures are still moving.
 */
#include "engine/CSExpandWild.h"

#include <algorithm>
#include <string>

#include "core/CSGameManager.h"
#include "core/CSUtilities.h"
#include "engine/CSReel.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace slots {

void CSExpandWild::Awake() {
  _reels = gameObject()->GetComponent<CSReels>();
}

void CSExpandWild::CheckExpandWild(std::function<void()> callback) {
  if (!CSGameManager::expandWild || !_reels) {
    if (callback) callback();
    return;
  }
  const std::vector<CSSymbol*> wilds = GetWilds();
  if (wilds.empty()) {
    if (callback) callback();
    return;
  }
  float wait = 0;
  for (CSSymbol* wild : wilds) {
    const float d = SwapMove(wild);
    if (d <= 0) {
      ExpandWild(wild);
    } else {
      Ref<CSExpandWild> self(this);
      Ref<CSSymbol> w(wild);
      Tween::DelayedCall(gameObject(), d, [self, w] {
        if (self && w) self->ExpandWild(w.get());
      });
    }
    // A wild already on top gives 1.0 s, one that swaps for 0.4 s gives 1.4 s; the slowest reel
    // decides for all.
    wait = std::max(wait, d + kGrowWait);
  }
  Tween::DelayedCall(gameObject(), wait, [callback = std::move(callback)] {
    if (callback) callback();
  });
}

std::vector<CSSymbol*> CSExpandWild::GetWilds() const {
  std::vector<CSSymbol*> wilds;
  if (!_reels) return wilds;
  for (int32_t column = 0; column < kGridColumns; ++column) {
    CSReel* reel = _reels->ReelAt(column);
    if (!reel) continue;
    // An empty place reads as SymbolNone, so a row that is found holds a symbol.
    const int32_t row = TopWildRow([reel](int32_t r) {
      const CSSymbol* s = (*reel)[r];
      return s ? s->type : CSSymbolType::SymbolNone;
    });
    if (row >= 0) wilds.push_back((*reel)[row]);
  }
  return wilds;
}

float CSExpandWild::SwapMove(CSSymbol* wild) {
  const int32_t top = kGridRows - 1;
  if (wild->cell.row == top) return 0;
  CSReel* reel = _reels->ReelAt(wild->cell.column);
  CSSymbol* upper = reel ? (*reel)[top] : nullptr;
  if (!upper) return 0;
  wild->gameObject()->SetAsLastSibling();  // drawn over the reel's other symbols
  return SwapSymbols(wild, upper, kSwapSpeed);
}

float CSExpandWild::SwapSymbols(CSSymbol* s1, CSSymbol* s2, float speed) {
  CSReel* r1 = _reels->ReelAt(s1->cell.column);
  CSReel* r2 = _reels->ReelAt(s2->cell.column);
  // Both Set calls need the old cells, so the cells are exchanged only afterwards; in the other
  // order each symbol would be put back where it was.
  if (r1) r1->Set(s1->cell.row, s2);
  if (r2) r2->Set(s2->cell.row, s1);
  std::swap(s1->cell, s2->cell);
  const Vec3 p1 = s1->transform().position();
  const Vec3 p2 = s2->transform().position();
  const float d = CSUtilities::CalculateDuration(p1, p2, speed * kCanvasUnitsPerWorldUnit);
  Tween::Move(s1->gameObject(), p2, d);
  Tween::Move(s2->gameObject(), p1, d);
  return d;
}

void CSExpandWild::ExpandWild(CSSymbol* wild) {
  const float g = wild->SetExpand();
  // Hung from the top cell's centre, a picture three cells tall covers the reel.
  wild->transform().pivot({0.5f, 0.8333333f});
  // A 1.2 s animation turns the reel at 0.84 s; one of 1.4 s would turn it at 0.98 s, past the
  // 0.95 s limit, and takes this branch.
  if (kTurnWildAt * g > kLatestTurn) {
    // Art too slow to turn the reel before the evaluation: turn it now, so the
    // spin is still paid as the player sees it once the wild has grown.
    Debug::LogError("expanding wild: a grow animation of " + std::to_string(g) +
                    " s turns the reel after the evaluation; it turns at once");
    SetReelsWild(wild);
    return;
  }
  Ref<CSExpandWild> self(this);
  Ref<CSSymbol> w(wild);
  Tween::DelayedCall(gameObject(), kTurnWildAt * g, [self, w] {
    if (self && w) self->SetReelsWild(w.get());
  });
}

void CSExpandWild::SetReelsWild(CSSymbol* wild) {
  CSReel* reel = _reels ? _reels->ReelAt(wild->cell.column) : nullptr;
  if (!reel) return;
  for (int32_t row = 0; row < kGridRows; ++row) {
    CSSymbol* s = (*reel)[row];
    if (!s) continue;
    s->type = CSSymbolType::SymbolWild;  // the grown wild covers its picture
    // The wild's own cell is included, so its replacement is itself.
    s->replacement = wild;
  }
}

}  // namespace slots
