#pragma once
// STAND-IN until the coin store is built: a plain modal panel that says the
// store is not here yet. It keeps the store's name and the Appear/OnClose that
// the machine screens call, so the real store replaces this file alone.
//
// The scene sets, beside CSAppear's parts: message (a label on the board).
#include "lobby/CSAppear.h"

namespace slots {

class Label;

class CSGameStore : public CSAppear {
 public:
  static constexpr const char* kMessage = "The coin store opens in a later version";

  Ref<Label> message;

  void Appear() override;
};

}  // namespace slots
