#pragma once
// The multiplier free-game panel that also shows the bet the free spins pay at.
//
// The scene sets, beside CSZLFreeGamePanel's parts: totalBetLabel (may be unset).
#include <cstdint>

#include "machines/zombieland/CSZLFreeGamePanel.h"

namespace slots {

class Label;

class CSLFFreeGamePanel : public CSZLFreeGamePanel {
 public:
  Ref<Label> totalBetLabel;

  int32_t totalBet() const { return _totalBet; }
  void totalBet(int32_t value);

 private:
  int32_t _totalBet = 0;
};

}  // namespace slots
