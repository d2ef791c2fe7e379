#pragma once
// Design data of the symbol kinds of one machine.
#include <string>
#include <vector>

#include "core/CSAnimationData.h"
#include "engine/CSRule.h"
#include "engine/CSSymbolType.h"

namespace slots {

struct CSSymbolData {
  CSSymbolType type = CSSymbolType::SymbolNone;
  std::string particle;  // effect shown while a winning line holds the symbol; empty = none
  CSAnimationData animationData;
  std::string sprite;  // the kind's still picture
  CSRule rule;
};

// One entry of a machine's weight table.
struct CSSymbolPercent {
  float percent = 0.0f;  // relative weight, any non-negative number
  CSSymbolType type = CSSymbolType::SymbolNone;

  // "50, Symbol_3"
  std::string ToString() const;
};

}  // namespace slots
