#include "machines/CSSettle.h"

#include <map>
#include <memory>
#include <utility>

#include "core/CSGameSettings.h"
#include "core/CSUtilities.h"
#include "engine/CSMachineData.h"
#include "engine/CSReels.h"
#include "machines/MachineCatalog.h"
#include "machines/SpinRound.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace slots {
namespace {

CSSettlement g_last;

// Design data once per machine and run.
const CSMachineData* Machine(const std::string& name) {
  // The journal is a file like any other: only the catalog's names are played.
  if (!MachineCatalog::Find(name)) {
    Debug::LogError("cannot play out the interrupted spin: " + MachineCatalog::Unknown(name));
    return nullptr;
  }
  static std::map<std::string, std::unique_ptr<CSMachineData>> cache;
  auto& slot = cache[name];
  if (!slot) {
    CSMachineLoad load = MachineCatalog::Load(name);
    if (!load) {
      Debug::LogError("cannot play out the interrupted spin: " + load.error());
      return nullptr;
    }
    slot = std::make_unique<CSMachineData>(std::move(*load));
  }
  return slot.get();
}

// The settlement pays what it can: a bonus it cannot read (logged) wins nothing.
BonusRule RuleOrNone(const CSMachineData& machine) {
  Result<BonusRule> rule = BonusRuleFor(machine);
  return rule ? std::move(rule).value() : BonusRule();
}

// What the spins, bonus games and free spins still in flight win when played out:
// the columns, mill stops and grave picks already shown kept as they were. With
// `bonus` off, an unfinished bonus game is left to whoever holds it.
float PlayOut(const CSJournal& j, bool bonus) {
  float played = 0;
  // A free game to play out: the one under way, or the one a bonus brings.
  std::optional<CSJournal::FreeGame> freeGame = j.freeGame();
  const auto& spin = j.spin();
  if (spin && spin->free && freeGame) {
    // The free spin under way, as far as it was shown.
    if (const CSMachineData* m = Machine(freeGame->machine)) {
      SpinRound round(*m, freeGame->bet, RuleOrNone(*m));
      SeededRandom source(spin->seed);
      played += round.PlayFreeSpin(source, freeGame->multiplier, freeGame->expandWild, spin->shown);
    }
  }
  if (spin && !spin->free) {
    if (const CSMachineData* m = Machine(spin->machine)) {
      SpinRound round(*m, spin->bet, RuleOrNone(*m));
      SeededRandom source(spin->seed);
      played += round.Play(source, spin->shown).total();
    }
  }
  if (const auto& b = j.bonus(); b && bonus) {
    if (b->freeSpins > 0)
      freeGame = CSJournal::FreeGame{b->machine, b->bet,  b->freeSpins, b->multiplier,
                                     0,          b->seed, b->expandWild};
    if (b->scatters > 0) {  // the bonus game had not ended: on from the steps it had taken
      if (const CSMachineData* m = Machine(b->machine)) {
        SpinRound round(*m, b->bet, RuleOrNone(*m));
        SeededRandom source(b->seed);
        const BonusPrize prize = round.ResumeBonus(b->scatters, b->steps, source);
        played += prize.coins +
                  round.PlayFreeSpins(source, prize.freeSpins, prize.multiplier, prize.expandWild);
      }
    }
  }
  if (freeGame && freeGame->spinsLeft > 0) {
    if (const CSMachineData* m = Machine(freeGame->machine)) {
      SpinRound round(*m, freeGame->bet, RuleOrNone(*m));
      SeededRandom source(freeGame->seed);
      played += round.PlayFreeSpins(source, freeGame->spinsLeft, freeGame->multiplier,
                                    freeGame->expandWild);
    }
  }
  return played;
}

}  // namespace

CSSettlement SettleInterruptedPlay(CSGameSettings& settings) {
  CSJournal& j = settings.journal;
  CSSettlement out;
  // What was shown and owed (the level reward stays owed: its alert offers it again).
  const float owed = j.Owed() - (j.levelReward() ? j.levelReward()->coins : 0.0f);
  const float played = PlayOut(j, true);
  out.paid = owed + played;
  out.playedOut = played;
  // One save: the journal written with it no longer holds what was paid. Refused
  // (a balance that cannot hold it), the journal keeps it all for the next start.
  if (!settings.ledger.Apply(
          settings.ledger.Fresh(CSCoinReason::Settle, out.paid, [&j] { j.Settled(); }))) {
    Debug::LogError("the interrupted game's " + std::to_string(out.paid) +
                    " coins cannot be paid: kept for the next start");
    out = {};
  }
  if (out.paid > 0)
    out.message = "Your last game was interrupted. What it had won is paid: " +
                  CSUtilities::FormatNumber(out.paid) + " coins.";
  Debug::Log("interrupted game settled: " + std::to_string(out.paid) + " coins, " +
             std::to_string(played) + " of them played out");
  out.serial = g_last.serial + 1;
  g_last = out;
  return out;
}

const CSSettlement& LastSettlement() {
  return g_last;
}

float PlayOutOnLeaving(const CSJournal& journal) {
  const float played = PlayOut(journal, false);
  if (played > 0) Debug::Log("left while in play: " + std::to_string(played) + " coins played out");
  return played;
}

void InstallSettlement() {
  CSGameSettings::settleHook = [](CSGameSettings& s) { return SettleInterruptedPlay(s).message; };
  CSReels::settleOnLeaving = PlayOutOnLeaving;
}

}  // namespace slots
