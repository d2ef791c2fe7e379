#pragma once
// The pay rule of one symbol kind: reward[k-1] pays k matches, in line bets.
#include <algorithm>
#include <vector>

namespace slots {

struct CSRule {
  std::vector<float> reward;

  // Counts beyond the list are paid by its last entry.
  float Win(int matchCount) const {
    if (matchCount <= 0 || reward.empty()) return 0.0f;
    const size_t k = std::min(static_cast<size_t>(matchCount), reward.size());
    return reward[k - 1];
  }
};

// What a symbol without data pays by: nothing.
inline const CSRule kNoRule{};

}  // namespace slots
