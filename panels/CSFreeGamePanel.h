#pragma once
// The display of a run of free spins: the spins left and the run's win so far.
//
// The scene sets: countDisplay (the part showing the count; may be unset),
// freeSpinsLabel and winLabel (may be unset).
#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace slots {

class Label;

class CSFreeGamePanel : public Component {
 public:
  Ref<GameObject> countDisplay;
  Ref<Label> freeSpinsLabel;
  Ref<Label> winLabel;

  bool freeSpinEnable() const { return _freeSpinEnable; }
  void freeSpinEnable(bool value);
  int32_t freeSpins() const { return _freeSpins; }
  void freeSpins(int32_t value);
  float win() const { return _win; }
  void win(float value);

  // Adds one free spin's win to the run.
  virtual void SetWin(float value);
  // The multiplier each free spin's win is paid at (1: none).
  virtual int32_t winMultiplier() const { return 1; }

 protected:
  void Awake() override;

 private:
  bool _freeSpinEnable = false;
  int32_t _freeSpins = 0;
  float _win = 0;
};

}  // namespace slots
