#pragma once
// Pays a collected gamble stake. Collect also clears the machine's pending win,
// which the stake came from.
//
// The scene sets, beside the reward alert's parts: hudPanel.
#include "lobby/CSAlertRewardAnim.h"

namespace slots {

class CSBottomPanel;

class CSZLGambleAlert : public CSAlertRewardAnim {
 public:
  Ref<CSBottomPanel> hudPanel;

  using CSAlertRewardAnim::Appear;
  void Appear(float coins);
  void OnCollect() override;
};

}  // namespace slots
