#include "engine/CSReel.h"

#include <cmath>

#include "core/CSSoundManager.h"
#include "engine/CSSymbol.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace slots {
namespace {
// A symbol this close to the bottom bound has left the window.
constexpr float kWrapTolerance = 0.01f;
}  // namespace

CSSymbol* CSReel::operator[](int32_t row) const {
  if (row < 0 || row >= kSymbolCount) return nullptr;
  return _symbols[static_cast<size_t>(row)].get();
}

void CSReel::Set(int32_t row, CSSymbol* s) {
  if (row < 0 || row >= kSymbolCount) return;
  _symbols[static_cast<size_t>(row)] = s;
}

Vec3 CSReel::RestPosition(int32_t row) const {
  return {0, _tileSize.y * (static_cast<float>(row) + 0.5f), 0};
}

void CSReel::StartWithSize(Vec2 tile, int32_t idx) {
  _tileSize = tile;
  _column = idx;
  _size = {tile.x, tile.y * kSymbolCount};
  transform().size(_size);
  transform().pivot({0.5f, 0});  // symbols stand on the reel's bottom edge
  // The copies come first: the weight table is the symbol template's own.
  for (int32_t row = 0; row < kSymbolCount; ++row) {
    GameObject* made = Instantiate(symbol, gameObject());
    CSSymbol* s = made ? made->GetComponent<CSSymbol>() : nullptr;
    if (!s) {
      Debug::LogError(gameObject()->name() + ": the symbol template makes no symbol");
      return;
    }
    _symbols[static_cast<size_t>(row)] = s;
  }
  _random = CSReelRandom(_symbols[0]->percents, symbolEnabled, idx);
  for (int32_t row = 0; row < kSymbolCount; ++row)
    _symbols[static_cast<size_t>(row)]->StartWith(_random.SmartRandomSymbol(), CSCell{idx, row},
                                                  RestPosition(row));
}

int CSReel::Animate(std::function<void()> callback) {
  _previous = 0;
  Ref<CSReel> self(this);
  return Tween::Value(gameObject(), 0, 1, kSpinSeconds)
      .Ease(Ease::InOutSine)
      .Delay(kColumnDelay * static_cast<float>(_column))
      .OnUpdate([self](float t) {
        if (self) self->Move(t);
      })
      .OnComplete([self, callback = std::move(callback)] {
        if (!self) return;
        self->Move(1);
        // A whole number of cycles: every symbol is back in its own row. Put it
        // there exactly, so rounding never builds up over many spins.
        for (int32_t row = 0; row < kSymbolCount; ++row)
          if (CSSymbol* s = (*self)[row]) s->transform().localPosition(self->RestPosition(row));
        if (CSSoundManager::instance) CSSoundManager::instance->Play("reel_stop");
        if (callback) callback();
      })
      .Id();
}

void CSReel::Move(float t) {
  const float tile = _tileSize.y;
  if (tile <= 0) return;
  const float bottom = -0.5f * tile;
  const float top = 3.5f * tile;
  const float travelled = tile * static_cast<float>(kCycles * kSymbolCount) * t;
  const float step = travelled - _previous;
  _previous = travelled;
  if (step == 0) return;
  // Symbols wrap only when the reel has travelled a whole number of tiles, so the
  // nearest whole number is the exact count even when rounding puts a wrap a hair
  // early: the last draw of a visible row is always the weighted one.
  const auto whole = static_cast<int32_t>(std::floor(travelled / tile + 0.5f));
  for (int32_t i = 0; i < kSymbolCount; ++i) {
    CSSymbol* s = _symbols[static_cast<size_t>(i)].get();
    if (!s) continue;
    Transform& tr = s->transform();
    Vec3 p = tr.localPosition();
    p.y -= step;
    // A long frame can carry a symbol past more than one wrap.
    while (p.y - bottom <= kWrapTolerance) {
      const bool weighted = whole > kWeightedAfter && i < kSymbolCount - 1;
      s->SetType(weighted ? _random.SmartRandomSymbol() : _random.RandomSymbol());
      p.y = top + (p.y - bottom);
    }
    tr.localPosition(p);
  }
}

}  // namespace slots
