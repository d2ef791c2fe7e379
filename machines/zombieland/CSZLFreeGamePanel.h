#pragma once
// The free-game panel with a win multiplier, used by every machine: each free
// spin's win counts times the multiplier.
//
// The scene sets, beside CSFreeGamePanel's parts: multiplierObject and
// multiplierLabel (both may be unset).
#include <cstdint>
#include <string>

#include "panels/CSFreeGamePanel.h"

namespace slots {

class RichLabel;

class CSZLFreeGamePanel : public CSFreeGamePanel {
 public:
  Ref<GameObject> multiplierObject;
  Ref<RichLabel> multiplierLabel;

  int32_t multiplier() const { return _multiplier; }
  void multiplier(int32_t value);
  // Left to the scene: nothing in the game switches it.
  bool muliplierEnable() const { return _muliplierEnable; }
  void muliplierEnable(bool value);

  void SetWin(float value) override;
  int32_t winMultiplier() const override { return _multiplier > 1 ? _multiplier : 1; }

  // "X3": how a multiplier reads on panels and boards.
  static std::string MultiplierText(int32_t value);

 private:
  bool _muliplierEnable = false;
  int32_t _multiplier = 0;
};

}  // namespace slots
