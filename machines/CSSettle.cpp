#include "machines/CSSettle.h"

#include <map>
#include <memory>
#include <utility>

#include "core/CSGameSettings.h"
#include "core/CSUtilities.h"
#include "engine/CSMachineData.h"
#include "machines/SpinRound.h"
#include "machines/math/CSMachineName.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace slots {
namespace {

CSSettlement g_last;
std::string g_message;  // until the notice takes it

// Design data once per machine and run.
const CSMachineData* Machine(const std::string& name) {
  // The journal is a file like any other: a name is only ever a file under assets.
  if (!math::IsMachineName(name)) {
    Debug::LogError("cannot play out the interrupted spin: no machine \"" + name + "\"");
    return nullptr;
  }
  static std::map<std::string, std::unique_ptr<CSMachineData>> cache;
  auto& slot = cache[name];
  if (!slot) {
    CSMachineLoad load = CSMachineData::LoadMachine(name);
    if (!load) {
      Debug::LogError("cannot play out the interrupted spin: " + load.error);
      return nullptr;
    }
    slot = std::make_unique<CSMachineData>(std::move(*load.data));
  }
  return slot.get();
}

}  // namespace

CSSettlement SettleInterruptedPlay(CSGameSettings& settings) {
  CSJournal& j = settings.journal;
  CSSettlement out;
  // An open gamble's stake stands in for the pending win it was taken from.
  float owed = (j.gamble > 0 ? j.gamble : j.pendingWin) + j.rewardOwed;
  float played = 0;

  // A free game to play out: the one under way, or the one a bonus brings.
  std::optional<CSJournal::FreeGame> freeGame = j.freeGame;
  if (j.spin && j.spin->free && freeGame) ++freeGame->spinsLeft;  // the free spin under way
  if (j.spin && !j.spin->free) {
    if (const CSMachineData* m = Machine(j.spin->machine)) {
      SpinRound round(*m, j.spin->bet, BonusRuleFor(*m));
      SeededRandom source(j.spin->seed);
      played += round.Play(source, j.spin->shown).total();
    }
  }
  if (j.bonus) {
    owed += j.bonus->coins;
    if (j.bonus->freeSpins > 0)
      freeGame = CSJournal::FreeGame{
          j.bonus->machine, j.bonus->bet, j.bonus->freeSpins, j.bonus->multiplier, 0,
          j.bonus->seed};
    if (j.bonus->scatters > 0) {  // the bonus game had not ended: play it by its rule
      if (const CSMachineData* m = Machine(j.bonus->machine)) {
        SpinRound round(*m, j.bonus->bet, BonusRuleFor(*m));
        SeededRandom source(j.bonus->seed);
        const BonusPrize prize = round.PlayBonus(j.bonus->scatters, source);
        played += prize.coins +
                  round.PlayFreeSpins(source, prize.freeSpins, prize.multiplier, prize.expandWild);
      }
    }
  }
  if (freeGame) {
    owed += freeGame->win;
    if (const CSMachineData* m = Machine(freeGame->machine)) {
      SpinRound round(*m, freeGame->bet, BonusRuleFor(*m));
      SeededRandom source(freeGame->seed);
      played += round.PlayFreeSpins(source, freeGame->spinsLeft, freeGame->multiplier,
                                    freeGame->expandWild);
    }
  }

  out.paid = owed + played;
  out.playedOut = played;
  const std::optional<CSJournal::LevelReward> reward = j.levelReward;
  j = {};
  j.levelReward = reward;
  // One save: the journal written with it no longer holds what was paid.
  settings.ledger.Apply(settings.ledger.Fresh(CSCoinReason::Settle, out.paid));
  if (out.paid > 0)
    out.message = "Your last game was interrupted. What it had won is paid: " +
                  CSUtilities::FormatNumber(out.paid) + " coins.";
  Debug::Log("interrupted game settled: " + std::to_string(out.paid) + " coins, " +
             std::to_string(played) + " of them played out");
  out.serial = g_last.serial + 1;
  g_last = out;
  g_message = out.message;
  return out;
}

const CSSettlement& LastSettlement() {
  return g_last;
}

std::string TakeSettlementMessage() {
  return std::exchange(g_message, {});
}

void InstallSettlement() {
  CSGameSettings::settleHook = [](CSGameSettings& s) { SettleInterruptedPlay(s); };
}

}  // namespace slots
