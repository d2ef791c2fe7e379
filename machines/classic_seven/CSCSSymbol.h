#pragma once
// Classic Seven's symbol: the shared symbol, nothing added.
#include "machines/lucky_farm/CSLFSymbol.h"

namespace slots {

class CSCSSymbol final : public CSLFSymbol {
 public:
  using CSLFSymbol::CSLFSymbol;
};

}  // namespace slots
