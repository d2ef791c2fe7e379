#pragma once
// Lucky Farm's own rules panel: while it is open the machine is frozen (time
// scale 0, reel loop paused); its own animations run in real time. A button of
// the scene opens it, its close button closes it. The paytable overlay's
// behaviour, opened over a backdrop dimmed to three quarters.
//
// The scene sets: duration, board (with its own CanvasGroup); and puts an Image
// (the backdrop) and a CanvasGroup on the panel's own object.
#include "panels/CSInfo.h"

namespace slots {

class CSLFInfo final : public CSInfo {
 public:
  static constexpr float kBackdrop = 0.75f;

  using CSInfo::Appear;
  void Appear() { CSInfo::Appear(kBackdrop); }
};

}  // namespace slots
