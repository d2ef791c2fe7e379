// The game killed at seeded moments while a player spins, levels up, wins the
// bonus, plays free spins and gambles on Classic Seven: after every restart the
// balance is what the player had plus what was owed, with whatever was still in
// flight played out; never less, and nothing is paid twice.
//
// The moments come from a printed seed: SLOTS_KILL_SEED=<seed> replays a run,
// SLOTS_KILL_SEED=random draws a new one, and SLOTS_KILL_ROUNDS=<n> changes the
// number of rounds. By default the seed is fixed: a drawn one now and then never
// reaches the gamble within the rounds, which is no fault of the game's, and CI
// must not fail on luck.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSAppear.h"
#include "machines/CSSettle.h"
#include "machines/cards/CSZLGamble.h"
#include "machines/classic_seven/CSCSBottomPanel.h"
#include "machines/classic_seven/CSCSReels.h"
#include "panels/CSFreeGamePanel.h"
#include "platform/ui/Button.h"

namespace slots {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 40;  // the same moments, fewer of them, under the sanitizers
#else
constexpr int kRounds = 200;
#endif

constexpr const char* kSpin = "Canvas/BottomPanel/Spin";
constexpr const char* kGambleButton = "Canvas/BottomPanel/GambleSlot/Gamble";
const char* const kCollects[] = {
    "Notices/MessageBox/Board/OK",  // what the last kill paid, told at the start
    "Canvas/WinAlert/Board/Panel/Layout/Collect",
    "Canvas/LevelUpAlert/Board/Panel/Layout/Collect",
    "Canvas/RewardAlert/Board/Panel/Layout/Collect",
    "Canvas/GambleAlert/Board/Panel/Layout/Collect",
};
const char* const kAlerts[] = {"Notices/MessageBox", "Canvas/WinAlert", "Canvas/LevelUpAlert",
                               "Canvas/RewardAlert", "Canvas/GambleAlert"};

// What the child tells after every frame.
struct Report {
  float coins;  // the balance on the save, and the rest of the record's witness
  float xp;
  int32_t level;
  uint8_t kind;      // 0 the end of a frame, 1 a journal write, 2 a completed save
  double owed;       // what is owed on top, as it stands
  uint8_t inFlight;  // something still to be played out (its win is not yet known)
  uint8_t reached;   // bit 0 spin, 1 level-up, 2 bonus alert, 3 free spins, 4 gamble
};

struct Screen {
  HeadlessGame& game;
  CSCSReels* reels;
  CSCSBottomPanel* bottom;
  CSFreeGamePanel* freePanel;
  CSZLGamble* gamble;

  bool Active(const char* path) const {
    GameObject* go = game.Find(path);
    if (!go) return false;
    if (auto* box = go->GetComponent<CSAppear>()) return box->active();
    auto* alert = go->GetComponent<CSAlert>();
    return alert && alert->active();
  }
};

// The screen checked against the journal: what the player sees is what is kept.
// A mismatch ends the child with status 10 + the case.
void Check(const Screen& s, const CSJournal& j) {
  const bool gambleOpen = s.gamble && s.gamble->enable();
  if (!gambleOpen && j.gamble() == 0 && j.pendingWin() != s.bottom->win()) _exit(10);
  // A pick decides the stake at once, before the deal shows it: doubled or gone.
  if (gambleOpen && j.gamble() != s.gamble->bet() && j.gamble() != 2 * s.gamble->bet() &&
      j.gamble() != 0)
    _exit(11);
  if (s.reels->freeGame() && (!j.freeGame() || j.freeGame()->win != s.freePanel->win())) {
    // Free spins start from the bonus alert's collect, in the same frame.
    if (!j.freeGame()) _exit(12);
    _exit(13);
  }
  if (!s.reels->enable() && !s.reels->freeGame() && !j.spin()) _exit(14);
}

// A kill inside a save: at the `save`-th step of the saves from frame killAt on.
struct InSave {
  bool armed = false;
  int steps = -1;  // -1: at the end of frame killAt
  int report = -1;
  const CSGameSettings* settings = nullptr;
  uint8_t reached = 0;
};
InSave g_inSave;

Report Committed(const CSGameSettings& settings, uint8_t kind) {
  const CSJournal& j = settings.journal;
  Report r{settings.data.coins, settings.data.xp, settings.data.level, kind, j.Owed(), 0,
           g_inSave.reached};
  r.inFlight = j.spin() || (j.bonus() && (j.bonus()->scatters > 0 || j.bonus()->freeSpins > 0)) ||
               (j.freeGame() && j.freeGame()->spinsLeft > 0);
  return r;
}

// Every save that completes is a state the player may come back to: it is told,
// and at the chosen step the child dies (after telling, if the save had completed).
void AtSaveStep(CSSaveFile::Step step) {
  InSave& k = g_inSave;
  if (step == CSSaveFile::Step::Replaced && k.settings) {
    const Report r = Committed(*k.settings, 2);
    if (::write(k.report, &r, sizeof r) != sizeof r) _exit(21);
  }
  if (k.armed && k.steps-- == 0) ::raise(SIGKILL);
}

// The child: opens the machine on the save, plays by a seeded policy and is killed
// at frame `killAt`, right after telling the frame's state, or inside a save from
// then on (`stepsOn`, when not -1).
[[noreturn]] void Play(uint64_t seed, int killAt, int stepsOn, int report) {
  auto game = HeadlessGame::Open("SevenSlots", seed);
  std::mt19937_64 rng(seed);
  Screen s{*game, game->Find("Canvas/ReelsFrame/Reels")->GetComponent<CSCSReels>(),
           game->Find("Canvas/BottomPanel")->GetComponent<CSCSBottomPanel>(),
           game->Find("Canvas/PagedView/Content/FreeGame")->GetComponent<CSFreeGamePanel>(),
           game->Find("Canvas/Gamble") ? game->Find("Canvas/Gamble")->GetComponent<CSZLGamble>()
                                       : nullptr};
  if (!s.reels || !s.bottom || !s.freePanel || !CSGameSettings::instance) _exit(20);
  CSGameSettings& settings = *CSGameSettings::instance;
  g_inSave = {false, stepsOn, report, &settings, 0};
  CSSaveFile::stepHook = AtSaveStep;
  // A journal write commits what goes with the save on disk: told as well.
  CSGameSettings::journalHook = [](const CSGameSettings& s) {
    const Report r = Committed(s, 1);
    if (::write(g_inSave.report, &r, sizeof r) != sizeof r) _exit(21);
  };
  uint8_t reached = 0;
  int scatterAt = -1;  // the frame at which a spin's fourth reel shows three scatters
  for (int frame = 0;; ++frame) {
    const bool busy = [&] {
      for (const char* a : kAlerts)
        if (s.Active(a)) return true;
      return s.gamble && s.gamble->enable();
    }();
    if (frame % 20 == 0) {  // a player's pace: a decision every third of a second
      bool acted = false;
      for (const char* c : kCollects)
        if (!acted && game->Find(c) && game->Find(c)->activeInHierarchy() && rng() % 2)
          acted = game->Tap(c);
      if (!acted && s.gamble && s.gamble->enable()) {
        if (rng() % 3 == 0)
          game->Tap("Canvas/Gamble/Board/Collect");
        else
          game->Tap("Canvas/Gamble/Board/Cards/Deal/Card " + std::to_string(1 + rng() % 4));
        reached |= 16;
      } else if (!acted && !busy && s.reels->enable() && !s.reels->freeGame()) {
        auto* gambleButton = game->Find(kGambleButton)->GetComponent<Button>();
        if (s.bottom->showGamble() && gambleButton->interactable() && rng() % 4 != 0) {
          game->Tap(kGambleButton);
        } else if (game->Tap(kSpin) && !s.reels->enable()) {
          reached |= 1;
          if (rng() % 4 == 0) scatterAt = frame + 165;  // 2.75 s: the draws are made
        }
      }
    }
    if (frame == scatterAt)
      for (int32_t row = 0; row < 3; ++row)
        s.reels->CellToSymbol({3, row})->SetType(CSSymbolType::SymbolScatter);
    game->Step();
    if (s.Active("Canvas/LevelUpAlert")) reached |= 2;
    if (s.Active("Canvas/WinAlert")) reached |= 4;
    if (s.reels->freeGame()) reached |= 8;
    Check(s, settings.journal);
    g_inSave.reached = reached;
    settings.FlushJournal();  // as the frame's end does: what it shows is kept
    const Report r = Committed(settings, 0);
    if (::write(report, &r, sizeof r) != sizeof r) _exit(21);
    if (frame == killAt) {
      if (stepsOn < 0) ::raise(SIGKILL);
      g_inSave.armed = true;
    }
    if (frame > killAt + 1200) ::raise(SIGKILL);  // no save came: the frame's end will do
  }
}

uint64_t Seed() {
  const char* s = std::getenv("SLOTS_KILL_SEED");
  if (!s) return 20261225;  // reaches every part in 200 rounds
  if (std::string_view(s) == "random") return std::random_device{}();
  return std::strtoull(s, nullptr, 10);
}
int Rounds() {
  if (const char* s = std::getenv("SLOTS_KILL_ROUNDS")) return std::atoi(s);
  return kRounds;
}

TEST(KillResume, EveryRestartPaysWhatWasShownAndOwedOnce) {
  CSSaveFile(SavePath()).Delete();
  CSGameData start;
  start.coins = 2000000;
  start.classicSevenBetStep = 10;  // 1,000 a spin: levels come every few spins
  ASSERT_TRUE(CSSaveFile(SavePath()).Save(start));

  const uint64_t seed = Seed();
  std::cout << "kill seed " << seed << " (SLOTS_KILL_SEED=" << seed << " replays it), " << Rounds()
            << " rounds\n";
  RecordProperty("seed", std::to_string(seed));
  std::mt19937_64 rng(seed);
  uint8_t reached = 0;
  int playedOut = 0, insideSaves = 0;
  double totalPlayedOut = 0;

  for (int round = 0; round < Rounds(); ++round) {
    const uint64_t roundSeed = rng();
    const int killAt = static_cast<int>(30 + rng() % 1200);
    // Half the rounds die inside a save: one of its four steps, in one of the next few.
    const int stepsOn = rng() % 2 ? static_cast<int>(rng() % 12) : -1;
    const std::string where = "round " + std::to_string(round) + " of seed " +
                              std::to_string(seed) + " (kill at frame " + std::to_string(killAt) +
                              (stepsOn < 0 ? "" : ", save step " + std::to_string(stepsOn)) + ")";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      Play(roundSeed, killAt, stepsOn, fds[1]);
    }
    ::close(fds[1]);
    std::vector<Report> reports;
    Report r{};
    while (::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) reports.push_back(r);
    ::close(fds[0]);
    const int frames = static_cast<int>(reports.size());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << where << ": the child stopped with status "
        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << " after " << frames << " frames";
    ASSERT_FALSE(reports.empty()) << where;
    reached |= reports.back().reached;
    insideSaves += stepsOn >= 0;

    // The next start: it settles what was in flight as it loads.
    const uint64_t before = LastSettlement().serial;
    auto game = HeadlessGame::Open("SevenSlots", roundSeed + 1);
    ASSERT_NE(CSGameSettings::instance, nullptr);
    const CSSettlement settled =
        LastSettlement().serial != before ? LastSettlement() : CSSettlement{};
    const CSJournal& j = CSGameSettings::instance->journal;
    const double still = j.levelReward() ? j.levelReward()->coins : 0.0;
    // The record as the kill left it (before the settlement's credit) is one the
    // child told of: the last one whose balance, experience and level it has, and
    // no older than the last state both files held.
    const CSGameData& d = CSGameSettings::instance->data;
    const float disk = d.coins - settled.paid;
    int match = -1, committed = -1;
    for (int i = 0; i < frames; ++i) {
      const Report& x = reports[static_cast<size_t>(i)];
      if (x.kind != 1) committed = i;
      if (std::abs(x.coins - disk) <= 0.5f && x.xp == d.xp && x.level == d.level) match = i;
    }
    ASSERT_GE(match, 0) << where << ": the balance " << disk << " is none the player had";
    EXPECT_GE(match, committed) << where << ": an older state came back";
    const Report& last = reports[static_cast<size_t>(match)];
    // What was owed is paid (the level reward is offered again), and only what was
    // still in flight is played out.
    EXPECT_NEAR(settled.paid - settled.playedOut + still, last.owed, 0.5 + 1e-6 * last.owed)
        << where << ": had " << last.coins << " and " << last.owed << " owed; paid " << settled.paid
        << " of which " << settled.playedOut << " played out, " << still << " still owed";
    EXPECT_GE(settled.playedOut, 0) << where;
    if (!last.inFlight) {
      EXPECT_EQ(settled.playedOut, 0) << where << ": nothing was in flight";
    }
    playedOut += settled.playedOut > 0;
    totalPlayedOut += settled.playedOut;
    // Nothing is paid twice: a start that follows pays nothing more.
    const float coins = CSGameSettings::instance->coins();
    game.reset();
    game = HeadlessGame::Open("SevenSlots", roundSeed + 2);
    EXPECT_EQ(CSGameSettings::instance->coins(), coins) << where << ": paid again";
    game.reset();
    if (HasFailure()) break;
  }
  std::cout << "reached: spins " << !!(reached & 1) << ", level-ups " << !!(reached & 2)
            << ", bonus alerts " << !!(reached & 4) << ", free spins " << !!(reached & 8)
            << ", gamble " << !!(reached & 16) << "; " << insideSaves << " kills inside a save; "
            << playedOut << " restarts played out a spin or free spins (" << totalPlayedOut
            << " coins)\n";
  // The fewer rounds under the sanitizers may miss a part; 200 rounds reach them all.
  if (Rounds() >= 200) {
    EXPECT_EQ(reached, 31) << "every part of the game was reached";
  }
}

}  // namespace
}  // namespace slots
