#pragma once
// Zombieland's symbol: on a winning line its win effect shows that line's frame
// picture (the first one for a scatter win).
//
// The scene sets paylineFrameTextures: one picture per pay line, in line-number order.
#include <vector>

#include "engine/CSSymbol.h"
#include "platform/Assets.h"

namespace slots {

class CSZLSymbol final : public CSSymbol {
 public:
  using CSSymbol::CSSymbol;

  std::vector<Sprite> paylineFrameTextures;

  void AddParticle(const CSPayline& payline, float mult) override;
  Sprite FrameForPayline(const CSPayline& payline) const;
};

}  // namespace slots
