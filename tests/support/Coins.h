#pragma once
// Coins in tests: a change under a fresh key, and a balance put in place as a
// saved game would hold it.
#include "core/CSGameSettings.h"
#include "core/CSLedger.h"

namespace slots {

inline CSCoinChange Coins(float coins, CSCoinReason why = CSCoinReason::Reward) {
  return CSGameSettings::instance->ledger.Fresh(why, coins);
}

// Saved, and shown by every coin bank that listens.
inline void Balance(float coins) {
  CSGameSettings& s = *CSGameSettings::instance;
  s.data.coins = coins;
  s.Save();
  s.ledger.ChangedEvent.Invoke(CSCoinChange{}, coins);
}

}  // namespace slots
