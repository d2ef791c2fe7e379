#pragma once
// Classic Seven's scatter bonus: what three, four or five scatters win. The machine's
// reels controller and win alert, the par sheet and the simulator all ask here.
#include <cstdint>
#include <memory>

namespace slots {

// The prize of one scatter bonus. The reels controller and the win alert share one
// record (the double effect changes it in place and the free game reads it), so it
// is handed out by pointer and never copied.
class CSCSBonusGameSettings {
 public:
  int32_t freeSpins = 0;
  float coins = 0.0f;
  int32_t multiplier = 0;

  CSCSBonusGameSettings() = default;
  CSCSBonusGameSettings(int32_t freeSpins, float coins, int32_t multiplier)
      : freeSpins(freeSpins), coins(coins), multiplier(multiplier) {}
  CSCSBonusGameSettings(const CSCSBonusGameSettings&) = delete;
  CSCSBonusGameSettings& operator=(const CSCSBonusGameSettings&) = delete;

  static std::shared_ptr<CSCSBonusGameSettings> Zero() {
    return std::make_shared<CSCSBonusGameSettings>(0, 0.0f, 0);
  }
};

struct CSCSRules {
  // Six or more scatters pay as five; fewer than three win nothing (the Zero record).
  static std::shared_ptr<CSCSBonusGameSettings> SettingsForScatter(int32_t count);

  // The record's share of the win alert's double effect: twice the free spins and
  // twice the multiplier. The alert doubles its own coin reward.
  static void DoubleEffect(CSCSBonusGameSettings& settings);
};

}  // namespace slots
