#pragma once
// STAND-IN until the scatter bonus is built: a modal notice that the player hit
// the bonus, paying nothing. It keeps the reels idle until it is closed, as the
// bonus win alert will.
//
// The scene sets, beside CSAppear's parts: message (a label on the board).
#include <cstdint>
#include <string>

#include "lobby/CSAppear.h"
#include "platform/Object.h"

namespace slots {

class Label;

class CSCSBonusNotice : public CSAppear {
 public:
  Ref<Label> message;

  // The text shown for a number of scatters.
  static std::string Message(int32_t scatterCount);

  using CSAppear::Appear;
  void Appear(int32_t scatterCount);
  int32_t shownCount() const { return _count; }

 private:
  int32_t _count = 0;
};

}  // namespace slots
