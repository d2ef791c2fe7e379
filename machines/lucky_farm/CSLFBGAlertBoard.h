#pragma once
// The board on a bonus win alert: what the bonus adds to the free spins (a
// multiplier, a number of spins, the expanding wild). A part shows only while
// it holds something.
//
// The scene sets: multiplierObject, multiplierLabel, freeSpinsObject,
// freeSpinsLabel, expandWildObject (any may be unset).
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace slots {

class RichLabel;

class CSLFBGAlertBoard : public Component {
 public:
  Ref<GameObject> multiplierObject;
  Ref<RichLabel> multiplierLabel;
  Ref<GameObject> freeSpinsObject;
  Ref<RichLabel> freeSpinsLabel;
  Ref<GameObject> expandWildObject;

  int32_t multiplier() const { return _multiplier; }
  void multiplier(int32_t value);
  int32_t freeSpins() const { return _freeSpins; }
  void freeSpins(int32_t value);
  bool expandWild() const { return _expandWild; }
  void expandWild(bool value);
  // "8 FREE SPINS AT X2": what the board holds, for an alert that pays no coins.
  std::string PrizeText() const;

 private:
  int32_t _multiplier = 0;
  int32_t _freeSpins = 0;
  bool _expandWild = false;
};

}  // namespace slots
