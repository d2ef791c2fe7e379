#pragma once
// Pays a collected gamble stake. Collect also clears the machine's pending win,
// which the stake came from. The stake has left the machine by then, so an
// alert that goes away unpaid (the player quits) pays it on leaving.
//
// The scene sets, beside the reward alert's parts: hudPanel.
#include "lobby/CSAlertRewardAnim.h"

namespace slots {

class CSBottomPanel;

class CSZLGambleAlert : public CSAlertRewardAnim {
 public:
  Ref<CSBottomPanel> hudPanel;

  void Appear(float coins);
  void Appear(std::function<void()> callback) override;
  void OnCollect() override;

 protected:
  void OnDestroy() override;

 private:
  bool _owed = false;  // opened with a stake that collect has not paid yet
};

}  // namespace slots
