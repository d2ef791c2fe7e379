// The journal's file: two slots written in place; a torn or foreign slot is as
// good as none, and the state that goes with the save is the one used.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/CSJournal.h"
#include "platform/Application.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

CSJournalEntry Entry(float coins, float pending) {
  CSJournalEntry e{{coins, 10, 2}, {}};
  // The last spin's win not yet credited, and the next one's reels turning.
  EXPECT_TRUE(e.state.BetTaken({"classic_seven", 100, 41, false, {}}));
  EXPECT_TRUE(e.state.ResultDecided(pending));
  EXPECT_TRUE(e.state.BetTaken({"classic_seven", 100, 42, false, {}}));
  EXPECT_TRUE(e.state.ReelShown(1, {3, 4, 5}));
  return e;
}

class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    path = (fs::path(Application::persistentDataPath()) / "test.journal").string();
    fs::remove_all(path);
  }
  std::string path;
};

TEST_F(Journal, TheLastTwoStatesReadBackAndTheOneThatGoesWithTheSaveIsPicked) {
  {
    CSJournalStore store(path);
    ASSERT_TRUE(store.Write(Entry(100, 5)));
    ASSERT_TRUE(store.Write(Entry(200, 6)));
    ASSERT_TRUE(store.Write(Entry(300, 7)));
  }
  CSJournalStore store(path);
  const CSJournalFile file = store.Read();
  ASSERT_TRUE(file.current && file.previous);
  EXPECT_EQ(file.current->state, Entry(300, 7).state);
  EXPECT_EQ(file.previous->state, Entry(200, 6).state);
  EXPECT_EQ(file.Pick({300, 10, 2})->pendingWin(), 7);
  EXPECT_EQ(file.Pick({200, 10, 2})->pendingWin(), 6);
  EXPECT_FALSE(file.Pick({100, 10, 2})) << "older than both: gone";
  EXPECT_FALSE(file.Pick({300, 10, 3})) << "another level: not this save's";
  // The sequence goes on from what was read: the next write replaces the older slot.
  ASSERT_TRUE(store.Write(Entry(400, 8)));
  const CSJournalFile next = CSJournalStore(path).Read();
  EXPECT_EQ(next.current->state.pendingWin(), 8);
  EXPECT_EQ(next.previous->state.pendingWin(), 7);
}

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void Put(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Three states written: (100, 5) then (200, 6) then (300, 7), the last in slot 1
// over the first. `before` is the file as it was before the last write.
struct ThreeWrites {
  std::string before, after;
  explicit ThreeWrites(const std::string& path) {
    CSJournalStore store(path);
    EXPECT_TRUE(store.Write(Entry(100, 5)));
    EXPECT_TRUE(store.Write(Entry(200, 6)));
    before = Slurp(path);
    EXPECT_TRUE(store.Write(Entry(300, 7)));
    after = Slurp(path);
  }
};

// A kill in the middle of a write leaves the new slot's first bytes over the old
// ones: wherever it lands, the file reads as the state before or the one after,
// and never as damage.
TEST_F(Journal, AWriteCutShortAnywhereReadsAsTheStateBeforeOrAfter) {
  const ThreeWrites w(path);
  const size_t slot = CSJournalStore::kSlot;
  for (const size_t cut :
       {size_t{2}, size_t{10}, size_t{60}, size_t{200}, slot / 2, slot - 40, slot - 1}) {
    std::string bytes = w.before;
    std::copy_n(w.after.begin() + slot, cut, bytes.begin() + slot);
    Put(path, bytes);
    const CSJournalFile file = CSJournalStore(path).Read();
    ASSERT_TRUE(file.current) << "cut at " << cut;
    EXPECT_FALSE(file.damaged) << "cut at " << cut;
    EXPECT_FALSE(file.repaired) << "cut at " << cut;
    const float pending = file.current->state.pendingWin();
    EXPECT_TRUE(pending == 6 || pending == 7) << "cut at " << cut;
    if (pending == 7) {
      EXPECT_EQ(file.previous->state.pendingWin(), 6) << "cut at " << cut;
    }
    if (cut <= 60) {
      EXPECT_EQ(pending, 6) << "cut at " << cut << ": the entry is not all there";
    }
  }
  // The very first write cut short, at the file's end.
  fs::remove(path);
  {
    CSJournalStore store(path);
    ASSERT_TRUE(store.Write(Entry(100, 5)));
  }
  Put(path, Slurp(path).substr(0, slot + 30));
  const CSJournalFile first = CSJournalStore(path).Read();
  EXPECT_FALSE(first.current || first.damaged);
}

// A slot written whole that no longer reads back is damage, told apart from a
// torn write: one damaged copy is made good from the other; both damaged, the end
// mark still says which save the lost state went with.
TEST_F(Journal, DamageToTheNewestSlotIsToldApartFromATornWrite) {
  const ThreeWrites w(path);
  const size_t slot = CSJournalStore::kSlot;
  const size_t second = (slot - 32) / 2;
  struct Case {
    const char* what;
    std::vector<size_t> flips;  // offsets within the newest slot
    bool garbage;               // the whole slot overwritten
    float pending;              // the current state read back; 0: none newer than 6
    bool repaired;
    bool damaged;
    bool known;  // the damaged slot's end mark read back
  };
  const Case cases[] = {
      {"a bit of the first copy", {60}, false, 7, true, false, false},
      {"the first copy's sequence", {5}, false, 7, true, false, false},
      {"the first copy's magic", {1}, false, 7, true, false, false},
      {"a bit of the second copy", {second + 60}, false, 7, false, false, false},
      {"the end mark", {slot - 20}, false, 7, false, false, false},
      {"both copies", {60, second + 60}, false, 6, false, true, true},
      // Damage in three places at once is past telling from a write cut short.
      {"both copies and the end mark", {60, second + 60, slot - 20}, false, 6, false, false, false},
      {"garbage over the slot", {}, true, 6, false, true, false},
  };
  for (const Case& c : cases) {
    std::string bytes = w.after;
    for (size_t at : c.flips) bytes[slot + at] ^= 0x10;
    if (c.garbage)
      for (size_t i = 0; i < slot; ++i) bytes[slot + i] = static_cast<char>(i * 37 + 11);
    Put(path, bytes);
    CSJournalStore store(path);
    const CSJournalFile file = store.Read();
    ASSERT_TRUE(file.current) << c.what;
    EXPECT_EQ(file.current->state.pendingWin(), c.pending) << c.what;
    EXPECT_EQ(file.repaired, c.repaired) << c.what;
    ASSERT_EQ(file.damaged.has_value(), c.damaged) << c.what;
    if (c.damaged) {
      EXPECT_TRUE(file.damaged->newest) << c.what;
      EXPECT_EQ(file.damaged->known, c.known) << c.what;
      // The state that went with the save of 300 coins is lost, and the one before
      // it is not used in its place (it may pay a pick already lost); a save of
      // 200 coins never got the damaged state, so its own is used, if known.
      EXPECT_TRUE(file.Lost({300, 10, 2})) << c.what;
      EXPECT_FALSE(file.Pick({300, 10, 2})) << c.what;
      EXPECT_EQ(file.Lost({200, 10, 2}), !c.known) << c.what;
      EXPECT_EQ(file.Pick({200, 10, 2}).has_value(), c.known) << c.what;
    } else if (c.pending == 7) {
      ASSERT_TRUE(file.Pick({300, 10, 2})) << c.what;
      EXPECT_EQ(file.Pick({300, 10, 2})->pendingWin(), 7) << c.what;
    }
    // A copy made good is written back; the next write goes over a damaged slot,
    // and the one still whole stays.
    store.Mend();
    EXPECT_FALSE(CSJournalStore(path).Read().repaired) << c.what;
    ASSERT_TRUE(store.Write(Entry(400, 8)));
    const CSJournalFile next = CSJournalStore(path).Read();
    EXPECT_FALSE(next.damaged || next.repaired) << c.what;
    EXPECT_EQ(next.current->state.pendingWin(), 8) << c.what;
    if (c.repaired) {
      EXPECT_EQ(next.previous->state.pendingWin(), 7) << c.what;
    } else {
      EXPECT_EQ(next.current->state.pendingWin(), 8) << c.what;
      EXPECT_EQ(next.previous->state.pendingWin(), c.pending) << c.what;
    }
  }
}

TEST_F(Journal, AForeignFileOrAPipeHoldsNoState) {
  std::ofstream(path, std::ios::trunc) << "{\"current\": \"not ours\"}";
  CSJournalFile file = CSJournalStore(path).Read();
  EXPECT_FALSE(file.current || file.previous);
  EXPECT_TRUE(file.damaged);

  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  file = CSJournalStore(path).Read();  // a pipe would block for ever
  EXPECT_FALSE(file.current || file.previous);
  CSJournalStore store(path);
  EXPECT_FALSE(store.Write(Entry(1, 1))) << "only a regular file is written";
  fs::remove(path);
}

TEST_F(Journal, AnEntryTooLargeForASlotIsRefused) {
  CSJournalEntry e{{1, 10, 2}, {}};
  EXPECT_TRUE(e.state.BetTaken({std::string(5000, 'x'), 100, 42, false, {}}));
  EXPECT_FALSE(CSJournalStore(path).Write(e));
}

// The verbs, one per step of play: a whole round with its bonus, free game and
// alerts, the coins owed after each step.
TEST(JournalVerbs, ARoundStepByStepOwesWhatWasShown) {
  CSJournal j;
  ASSERT_TRUE(j.BetTaken({"lucky_farm", 200, 7, false, {}}));
  EXPECT_EQ(j.Owed(), 0);
  ASSERT_TRUE(j.ReelShown(0, {1, 2, 3}));
  EXPECT_EQ(j.spin()->shown[0], (std::vector<int32_t>{1, 2, 3}));
  ASSERT_TRUE(j.ResultDecided(40));
  EXPECT_FALSE(j.spin());
  EXPECT_EQ(j.Owed(), 40);
  ASSERT_TRUE(j.BonusOwed("lucky_farm", 200, 3, 99));
  ASSERT_TRUE(j.BonusStepTaken(4));
  ASSERT_TRUE(j.BonusStepTaken(11));
  EXPECT_EQ(j.bonus()->steps, (std::vector<int32_t>{4, 11}));
  ASSERT_TRUE(j.BonusShown(500, 7, 2, true));
  EXPECT_EQ(j.Owed(), 540);
  EXPECT_TRUE(j.bonus()->steps.empty()) << "the result stands for its steps";
  EXPECT_EQ(j.Paid(CSJournal::Due::PendingWin), 40);  // the bonus alert's collect
  EXPECT_EQ(j.Paid(CSJournal::Due::BonusCoins), 500);
  EXPECT_EQ(j.Owed(), 0);
  // The free game takes the bonus's spins, multiplier and wild.
  ASSERT_TRUE(j.FreeGameStarted({"lucky_farm", 200, 7, 0, 0, 100, false}));
  EXPECT_FALSE(j.bonus());
  EXPECT_EQ(j.freeGame()->multiplier, 2);
  EXPECT_TRUE(j.freeGame()->expandWild);
  ASSERT_TRUE(j.FreeSpinTaken());
  ASSERT_TRUE(j.BetTaken({"lucky_farm", 200, 101, true, {}}));
  ASSERT_TRUE(j.ResultDecided(120));
  EXPECT_EQ(j.freeGame()->spinsLeft, 6);
  EXPECT_EQ(j.Owed(), 120);
  ASSERT_TRUE(j.FreeGameEnded(true));
  EXPECT_EQ(j.rewardOwed(), 120);
  ASSERT_TRUE(j.AlertDoubled(CSJournal::Due::FreeGameTotal));
  EXPECT_EQ(j.Owed(), 240);
  EXPECT_EQ(j.Paid(CSJournal::Due::FreeGameTotal), 240);
  EXPECT_TRUE(j.empty());
}

TEST(JournalVerbs, EachDueIsPaidOnce) {
  CSJournal j;
  ASSERT_TRUE(j.BetTaken({"classic_seven", 100, 1, false, {}}));
  ASSERT_TRUE(j.ResultDecided(30));
  ASSERT_TRUE(j.BonusOwed("classic_seven", 100, 3, 2));
  ASSERT_TRUE(j.BonusShown(1000, 0, 0, false));
  ASSERT_TRUE(j.LevelRewardOwed(5, 900));
  ASSERT_TRUE(j.GambleStakeChanged(30));
  ASSERT_TRUE(j.GambleStakeChanged(60));
  const struct {
    CSJournal::Due due;
    float owed;
  } cases[] = {{CSJournal::Due::Gamble, 60},
               {CSJournal::Due::PendingWin, 30},
               {CSJournal::Due::BonusCoins, 1000},
               {CSJournal::Due::LevelReward, 900},
               {CSJournal::Due::FreeGameTotal, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(j.Paid(c.due), c.owed) << static_cast<int>(c.due);
    EXPECT_EQ(j.Paid(c.due), 0) << static_cast<int>(c.due) << ": paid twice";
  }
  EXPECT_TRUE(j.empty());
}

// A step that does not follow the one before it changes nothing.
TEST(JournalVerbs, AStepOutOfOrderIsRefusedAndChangesNothing) {
  using Setup = void (*)(CSJournal&);
  using Step = bool (*)(CSJournal&);
  const Setup none = [](CSJournal&) {};
  const Setup spinning = [](CSJournal& j) { j.BetTaken({"classic_seven", 100, 1, false, {}}); };
  const Setup decided = [](CSJournal& j) {
    j.BetTaken({"classic_seven", 100, 1, false, {}});
    j.ResultDecided(50);
  };
  const Setup inBonus = [](CSJournal& j) {
    j.BetTaken({"zombieland", 100, 1, false, {}});
    j.ResultDecided(0);
    j.BonusOwed("zombieland", 100, 4, 9);
  };
  const Setup freeGame = [](CSJournal& j) {
    j.FreeGameStarted({"classic_seven", 100, 0, 2, 0, 3, false});
  };
  const struct {
    const char* what;
    Setup setup;
    Step step;
  } cases[] = {
      {"two spins at once", spinning,
       [](CSJournal& j) {
         return j.BetTaken({"classic_seven", 100, 2, false, {}});
       }},
      {"a free spin without a free game", none,
       [](CSJournal& j) {
         return j.BetTaken({"classic_seven", 100, 2, true, {}});
       }},
      {"a paid spin in a free game", freeGame,
       [](CSJournal& j) {
         return j.BetTaken({"classic_seven", 100, 2, false, {}});
       }},
      {"a spin without a bet", none,
       [](CSJournal& j) {
         return j.BetTaken({"classic_seven", 0, 2, false, {}});
       }},
      {"reels without a spin", none,
       [](CSJournal& j) {
         return j.ReelShown(0, {1, 2, 3});
       }},
      {"a column off the reels", spinning, [](CSJournal& j) { return j.ReelShown(5, {1}); }},
      {"a result without a spin", decided, [](CSJournal& j) { return j.ResultDecided(10); }},
      {"a result that is no amount", spinning,
       [](CSJournal& j) { return j.ResultDecided(std::nanf("")); }},
      {"a negative result", spinning, [](CSJournal& j) { return j.ResultDecided(-1); }},
      {"a bonus while the reels turn", spinning,
       [](CSJournal& j) { return j.BonusOwed("classic_seven", 100, 3, 1); }},
      {"a bonus of two scatters", decided,
       [](CSJournal& j) { return j.BonusOwed("classic_seven", 100, 2, 1); }},
      {"a second bonus", inBonus,
       [](CSJournal& j) { return j.BonusOwed("zombieland", 100, 3, 1); }},
      {"a step without a bonus game", decided, [](CSJournal& j) { return j.BonusStepTaken(1); }},
      {"a result without a bonus game", decided,
       [](CSJournal& j) { return j.BonusShown(100, 5, 1, false); }},
      {"a double before the result", inBonus,
       [](CSJournal& j) { return j.BonusDoubled(200, 10, 2); }},
      {"free spins before the bonus ends", inBonus,
       [](CSJournal& j) {
         return j.FreeGameStarted({"zombieland", 100, 5, 1, 0, 3, false});
       }},
      {"a free spin without spins left", freeGame, [](CSJournal& j) { return j.FreeSpinTaken(); }},
      {"an end without a free game", decided, [](CSJournal& j) { return j.FreeGameEnded(true); }},
      {"a gamble on another amount", decided,
       [](CSJournal& j) { return j.GambleStakeChanged(70); }},
      {"a gamble while the reels turn", spinning,
       [](CSJournal& j) { return j.GambleStakeChanged(0); }},
      {"a double with nothing owed", decided,
       [](CSJournal& j) { return j.AlertDoubled(CSJournal::Due::LevelReward); }},
      {"a double of the bar's win", decided,
       [](CSJournal& j) { return j.AlertDoubled(CSJournal::Due::PendingWin); }},
      {"an older level's reward", [](CSJournal& j) { j.LevelRewardOwed(3, 10); },
       [](CSJournal& j) { return j.LevelRewardOwed(2, 10); }},
  };
  for (const auto& c : cases) {
    CSJournal j;
    c.setup(j);
    const CSJournal before = j;
    EXPECT_FALSE(c.step(j)) << c.what;
    EXPECT_EQ(j, before) << c.what;
  }
}

// The gamble's stake as each pick decides it: doubled or gone, at the pick.
TEST(JournalVerbs, TheGambleStakeFollowsEachPick) {
  CSJournal j;
  ASSERT_TRUE(j.BetTaken({"classic_seven", 100, 1, false, {}}));
  ASSERT_TRUE(j.ResultDecided(50));
  ASSERT_TRUE(j.GambleStakeChanged(50));
  EXPECT_EQ(j.Owed(), 50);
  ASSERT_TRUE(j.GambleStakeChanged(100));
  ASSERT_TRUE(j.GambleStakeChanged(100)) << "the deal shows what the pick decided";
  EXPECT_FALSE(j.GambleStakeChanged(300)) << "a pick doubles, no more";
  EXPECT_EQ(j.Owed(), 100);
  ASSERT_TRUE(j.AlertDoubled(CSJournal::Due::Gamble));  // collected, the alert's video
  EXPECT_EQ(j.Owed(), 200);
  ASSERT_TRUE(j.GambleStakeChanged(0));  // a lost pick instead
  EXPECT_EQ(j.Paid(CSJournal::Due::PendingWin), 50);
  EXPECT_EQ(j.Owed(), 0);
}

// What the file keeps: every step's state, the expanding wild and the bonus's
// steps included (a free game read back without its wild paid a third of it).
TEST_F(Journal, EveryFieldSurvivesTheFile) {
  CSJournal inBonus;
  ASSERT_TRUE(inBonus.BetTaken({"lucky_farm", 200, 7, false, {}}));
  ASSERT_TRUE(inBonus.ResultDecided(40));
  ASSERT_TRUE(inBonus.BonusOwed("lucky_farm", 200, 4, 99));
  ASSERT_TRUE(inBonus.BonusStepTaken(3));
  ASSERT_TRUE(inBonus.BonusStepTaken(0));
  ASSERT_TRUE(inBonus.LevelRewardOwed(6, 1200));
  ASSERT_TRUE(inBonus.AlertDoubled(CSJournal::Due::LevelReward));
  CSJournal shown = inBonus;
  ASSERT_TRUE(shown.BonusShown(2500, 12, 3, true));
  CSJournal freeGame = shown;
  ASSERT_TRUE(freeGame.FreeGameStarted({"lucky_farm", 200, 12, 0, 0, 100, false}));
  ASSERT_TRUE(freeGame.FreeSpinTaken());
  ASSERT_TRUE(freeGame.BetTaken({"lucky_farm", 200, 101, true, {}}));
  ASSERT_TRUE(freeGame.ReelShown(2, {0, 12, 5}));
  for (const CSJournal& j : {inBonus, shown, freeGame}) {
    {
      CSJournalStore store(path);
      ASSERT_TRUE(store.Write({{1, 2, 3}, j}));
    }
    const CSJournalFile file = CSJournalStore(path).Read();
    ASSERT_TRUE(file.current);
    EXPECT_EQ(file.current->state, j);
  }
  EXPECT_TRUE(freeGame.freeGame()->expandWild);
  EXPECT_EQ(inBonus.bonus()->steps, (std::vector<int32_t>{3, 0}));
}

}  // namespace
}  // namespace slots
