#pragma once
// A frame animation, as the symbol data describes it. Kept in core/ so the
// formatting helpers below the slot engine can play it.
#include <string>
#include <vector>

namespace slots {

// A frame animation: pictures shown in order, one pass in `duration` seconds.
struct CSAnimationData {
  std::vector<std::string> frames;  // sprite names
  float duration = 0.0f;
};

}  // namespace slots
