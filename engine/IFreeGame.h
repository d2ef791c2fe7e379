#pragma once
// Components that react to free spins starting (true) and ending (false). They join
// the reels' FreeGameValueChangedEvent while enabled.
namespace slots {

class IFreeGame {
 public:
  virtual ~IFreeGame() = default;
  virtual void FreeGameValueChanged(bool value) = 0;
};

}  // namespace slots
