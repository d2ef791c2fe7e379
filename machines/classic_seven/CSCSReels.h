#pragma once
// Classic Seven's reels controller: three or more scatters open the win alert
// with their prize; the free spins that follow run at the prize's multiplier.
#include <cstdint>
#include <memory>

#include "engine/CSReels.h"
#include "machines/classic_seven/CSCSRules.h"
#include "platform/Object.h"

namespace slots {

class CSCSWinAlert;

class CSCSReels final : public CSReels {
 public:
  Ref<CSCSWinAlert> alert;

  void BonusGame(int32_t scatterCount) override;
  void UpdateFreeGamePanel(bool value) override;
  static std::shared_ptr<CSCSBonusGameSettings> SettingsForScatter(int32_t count);

  // The prize of the last scatter bonus; null until the first.
  const std::shared_ptr<CSCSBonusGameSettings>& settings() const { return _settings; }

 private:
  std::shared_ptr<CSCSBonusGameSettings> _settings;
};

}  // namespace slots
