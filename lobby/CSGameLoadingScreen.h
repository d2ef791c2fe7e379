#pragma once
// A modal "loading" overlay shown while a sign-in request runs: the usual
// panel opening, with its label blinking until it closes.
//
// The scene sets, beside CSAppear's parts: label (the blinking label's group).
#include <functional>

#include "lobby/CSAppear.h"
#include "platform/Object.h"

namespace slots {

class CanvasGroup;

class CSGameLoadingScreen : public CSAppear {
 public:
  Ref<CanvasGroup> label;

  void Appear() override;
  void Disappear(std::function<void()> callback) override;

 private:
  int id = 0;
};

}  // namespace slots
