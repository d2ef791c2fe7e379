#pragma once
// Settles what was in flight when the game last stopped (core/CSJournal.h), at the
// next start, before any screen reads the balance:
// - the pending win, the gamble's stake as it stood and a free game's total shown
//   in its alert are paid;
// - a spin whose bet was taken is played out with the game's own draws, evaluation
//   and bonus rules (machines/SpinRound.h), the columns already shown kept, and its
//   whole round is paid: line win, bonus coins and free spins;
// - a bonus game's result is paid and its free spins are played out; a bonus game
//   whose result was not yet known is played by the machine's bonus rule;
// - a bonus game that had not ended goes on from the steps the player saw (the same
//   mill stops, the same graves), not from a fresh draw;
// - a free game under way is played out, with its multiplier and expanding wild,
//   the free spin under way as far as it was shown, and paid with the win it had;
// - a level reward owed stays owed: the level-up alert offers it again the next time
//   a machine screen opens.
#include <cstdint>
#include <string>

namespace slots {

class CSGameSettings;
class CSJournal;

struct CSSettlement {
  float paid = 0;       // everything credited
  float playedOut = 0;  // of which what the spins and free spins played out won
  std::string message;  // for the player; empty when nothing was paid
  uint64_t serial = 0;  // counts the settlements of this process
};

// What the spin and the free game under way in `journal` win when played out, as
// a kill would have them: leaving the machine pays it (engine/CSReels.h).
float PlayOutOnLeaving(const CSJournal& journal);

// Credits the settlement in one save and leaves only the level reward in the journal.
CSSettlement SettleInterruptedPlay(CSGameSettings& settings);

// The last settlement of this run (for tests).
const CSSettlement& LastSettlement();

// Makes the settings service settle at load (CSGameSettings::settleHook); its
// message for the player is then the settings' TakeSettledNotice().
void InstallSettlement();

}  // namespace slots
