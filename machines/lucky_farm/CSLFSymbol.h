#pragma once
// The concrete symbol that Lucky Farm and Classic Seven share: nothing added to
// the engine's symbol.
#include "engine/CSSymbol.h"

namespace slots {

class CSLFSymbol : public CSSymbol {
 public:
  using CSSymbol::CSSymbol;
};

}  // namespace slots
