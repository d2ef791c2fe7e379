// The game killed while a player plays: after every restart the balance is what
// the player had plus what was shown or owed, with whatever was still in flight
// played out from what the player had seen of it; never less, and nothing is paid
// twice. Two kinds of kill:
// - scripted rounds of each flow (spins, the gamble's pick, a level reward and the
//   video's double, the mill with the expanding wild and its free game, the
//   graves), killed at every write of every file they make, one kill each, and
//   between frames;
// - a seeded player on Classic Seven, killed at seeded frames and inside saves.
//
// The seeded moments come from a printed seed: SLOTS_KILL_SEED=<seed> replays a run,
// SLOTS_KILL_SEED=random draws a new one, and SLOTS_KILL_ROUNDS=<n> changes the
// number of rounds. By default the seed is fixed: a drawn one now and then never
// reaches the gamble within the rounds, which is no fault of the game's, and CI
// must not fail on luck.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "HeadlessGame.h"
#include "KillHarness.h"
#include "MachineFlow.h"
#include "SavedGame.h"
#include "core/CSGameManager.h"
#include "core/CSGameSettings.h"
#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSAppear.h"
#include "machines/CSFreeGameMultiplier.h"
#include "machines/CSSettle.h"
#include "machines/MachineCatalog.h"
#include "machines/cards/CSCard.h"
#include "machines/cards/CSZLGamble.h"
#include "machines/cards/CSZLGambleContent.h"
#include "machines/classic_seven/CSCSBottomPanel.h"
#include "machines/lucky_farm/CSLFBGMill.h"
#include "machines/lucky_farm/CSLFBonusGame.h"
#include "machines/lucky_farm/CSLFRules.h"
#include "machines/zombieland/CSZLBonusGame.h"
#include "machines/zombieland/CSZLRules.h"
#include "panels/CSBottomPanel.h"
#include "panels/CSFreeGamePanel.h"
#include "platform/Random.h"
#include "platform/ui/Button.h"

namespace slots {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 40;  // the same moments, fewer of them, under the sanitizers
constexpr int kFrameKills = 12;
#else
constexpr int kRounds = 200;
constexpr int kFrameKills = 40;  // per scripted flow, spread over its frames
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

// What the child tells after every frame and every write that commits a state.
struct Report {
  float coins;  // the balance on the save, and the rest of the record's witness
  float xp;
  int32_t level;
  uint8_t kind;      // 0 the end of a frame, 1 a journal write, 2 a completed save
  double owed;       // what is owed on top, as it stands
  uint8_t inFlight;  // something still to be played out (its win is not yet known)
  uint8_t reached;   // bit 0 spin, 1 level-up, 2 bonus alert, 3 free spins, 4 gamble
  float shownBonus;  // the coins a bonus game under way has shown
};

// The parts of a machine screen whose state the journal must match.
struct Screen {
  HeadlessGame* game = nullptr;
  CSReels* reels = nullptr;
  CSBottomPanel* bottom = nullptr;
  CSFreeGamePanel* freePanel = nullptr;
  CSZLGamble* gamble = nullptr;
  CSAlertRewardAnim* levelAlert = nullptr;
  CSAlertRewardAnim* rewardAlert = nullptr;
  CSAlertRewardAnim* gambleAlert = nullptr;
  CSAlertRewardAnim* winAlert = nullptr;
  CSLFBonusGame* mill = nullptr;
  CSZLBonusGame* graves = nullptr;
  const CSLFMillDesign* millDesign = nullptr;

  template <class T>
  T* Part(const char* path) const {
    GameObject* go = game->Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  explicit Screen(HeadlessGame& g) : game(&g) {
    reels = Part<CSReels>("Canvas/ReelsFrame/Reels");
    bottom = Part<CSBottomPanel>("Canvas/BottomPanel");
    freePanel = Part<CSFreeGamePanel>("Canvas/PagedView/Content/FreeGame");
    gamble = Part<CSZLGamble>("Canvas/Gamble");
    levelAlert = Part<CSAlertRewardAnim>("Canvas/LevelUpAlert");
    rewardAlert = Part<CSAlertRewardAnim>("Canvas/RewardAlert");
    gambleAlert = Part<CSAlertRewardAnim>("Canvas/GambleAlert");
    winAlert = Part<CSAlertRewardAnim>("Canvas/WinAlert");
    mill = Part<CSLFBonusGame>("Canvas/BonusGame");
    graves = Part<CSZLBonusGame>("Canvas/GravesAnchor/Graves/Board");
  }
  bool Active(const char* path) const {
    GameObject* go = game->Find(path);
    if (!go) return false;
    if (auto* box = go->GetComponent<CSAppear>()) return box->active();
    auto* alert = go->GetComponent<CSAlert>();
    return alert && alert->active();
  }
  // An alert on show whose reward is not yet paid.
  static bool Owing(const CSAlertRewardAnim* alert) {
    return alert && alert->active() && alert->paying;
  }
  float ShownBonus() const {
    if (mill && mill->active()) return static_cast<float>(mill->coins());
    if (graves && graves->enable()) return static_cast<float>(graves->coins);
    return 0;
  }
};

// The screen checked against the journal after every frame: what the player sees
// is what is kept. A mismatch ends the child with its case's status: 10-14 the
// bar, the gamble, the free game, the spin; 15-18 the level, free-game, gamble
// and bonus alerts; 19-22 the mill's and the graves' steps; 23 the expanding
// wild; 24 the gamble's pick; 25 the free game's multiplier.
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
  // A card picked and turned: the stake is what the pick decided, from that frame.
  if (CSZLGambleContent* deal = gambleOpen ? s.gamble->content() : nullptr;
      deal && deal->decided() && deal->card(0)) {
    for (size_t i = 1; i < deal->cardCount(); ++i)
      if (deal->card(i) && deal->card(i)->flip()) {
        const bool won =
            CSZLGambleContent::Wins(deal->card(0)->cardValue(), deal->card(i)->cardValue());
        if (j.gamble() != (won ? 2 * s.gamble->bet() : 0)) _exit(24);
      }
  }
  // Each alert's reward, doubled or not, is what is owed for it.
  if (Screen::Owing(s.levelAlert) &&
      (!j.levelReward() || j.levelReward()->coins != s.levelAlert->reward()))
    _exit(15);
  if (Screen::Owing(s.rewardAlert) && j.rewardOwed() != s.rewardAlert->reward()) _exit(16);
  if (Screen::Owing(s.gambleAlert) && j.gamble() != s.gambleAlert->reward()) _exit(17);
  if (Screen::Owing(s.winAlert) && (!j.bonus() || j.bonus()->coins != s.winAlert->reward()))
    _exit(18);
  // A bonus game under way: its journaled steps make what the screen shows.
  if (s.mill && s.mill->active() && !s.mill->running() && s.millDesign) {
    if (j.bonus() && j.bonus()->scatters > 0) {
      CSLFBonusCounters c;
      CSLFRules::Open(c, CSLFRules::SettingsForScatter(j.bonus()->scatters));
      for (const int32_t stop : j.bonus()->steps) CSLFRules::Turn(c, *s.millDesign, stop);
      if (c != s.mill->counters()) _exit(20);
    } else if (s.mill->millSpins() > 0) {
      _exit(19);
    }
  }
  if (s.graves && s.graves->enable()) {
    if (!j.bonus() || j.bonus()->scatters == 0) _exit(21);
    CSZLBonusResult r = CSZLRules::Start();
    for (const int32_t step : j.bonus()->steps)
      CSZLRules::AddReward(r, static_cast<CSZLBGRewardTypes>(step));
    if (r != s.graves->result()) _exit(22);
  }
  // The free game's expanding wild and multiplier are kept with it.
  if (s.reels->freeGame() && CSGameManager::expandWild && !j.freeGame()->expandWild) _exit(23);
  if (s.reels->freeGame() &&
      CSMultipliedWin(1, j.freeGame()->multiplier) != s.freePanel->winMultiplier())
    _exit(25);
}

// The child's side: what it tells and when.
struct Child {
  int tell = -1;
  CSGameSettings* settings = nullptr;
  const Screen* screen = nullptr;
  uint8_t reached = 0;
};
Child g_child;

Report Committed(const CSGameSettings& settings, uint8_t kind) {
  const CSJournal& j = settings.journal;
  Report r{settings.data.coins,
           settings.data.xp,
           settings.data.level,
           kind,
           j.Owed(),
           0,
           g_child.reached,
           g_child.screen ? g_child.screen->ShownBonus() : 0.0f};
  r.inFlight = j.spin() || (j.bonus() && (j.bonus()->scatters > 0 || j.bonus()->freeSpins > 0)) ||
               (j.freeGame() && j.freeGame()->spinsLeft > 0);
  return r;
}

// At every write step: a journal written whole and a save in place are states the
// player may come back to, told before the kill that may follow.
void AtWrite(int step) {
  if (!g_child.settings) return;
  if (step == static_cast<int>(CSSaveFile::Step::Replaced))
    kill::Tell(g_child.tell, Committed(*g_child.settings, 2));
  if (step == 10 + static_cast<int>(CSJournalStore::Step::Written))
    kill::Tell(g_child.tell, Committed(*g_child.settings, 1));
}

// At every frame's end: the screen matches the journal, which is on disk.
void AtFrame() {
  if (!g_child.settings || !g_child.screen) return;
  Check(*g_child.screen, g_child.settings->journal);
  g_child.settings->FlushJournal();  // as the frame's end does: what it shows is kept
  kill::Tell(g_child.tell, Committed(*g_child.settings, 0));
}

// The parent's side: the next start, checked against what the child told.
struct Restart {
  int playedOut = 0;  // restarts that played something out
  double totalPlayedOut = 0;
};

void CheckRestart(const std::string& scene, const std::vector<Report>& reports, uint64_t seed,
                  const std::string& where, Restart& tally) {
  ASSERT_FALSE(reports.empty()) << where;
  const uint64_t before = LastSettlement().serial;
  auto game = HeadlessGame::Open(scene, seed);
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
  for (int i = 0; i < static_cast<int>(reports.size()); ++i) {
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
  // A bonus game under way goes on from what it showed: never less.
  EXPECT_GE(settled.playedOut + 0.5f, last.shownBonus)
      << where << ": the bonus game had shown " << last.shownBonus;
  tally.playedOut += settled.playedOut > 0;
  tally.totalPlayedOut += settled.playedOut;
  // Nothing is paid twice: a start that follows pays nothing more.
  const float coins = CSGameSettings::instance->coins();
  game.reset();
  game = HeadlessGame::Open(scene, seed + 1);
  EXPECT_EQ(CSGameSettings::instance->coins(), coins) << where << ": paid again";
}

// ---- the seeded player on Classic Seven

// The child: opens the machine on the save, plays by a seeded policy and is killed
// at frame `killAt`, right after telling the frame's state, or inside a save from
// then on (its `stepsOn`-th write step, when not -1).
[[noreturn]] void Play(uint64_t seed, int killAt, int stepsOn, int tell) {
  auto game = HeadlessGame::Open("SevenSlots", seed);
  std::mt19937_64 rng(seed);
  const Screen s(*game);
  auto* bottom = dynamic_cast<CSCSBottomPanel*>(s.bottom);
  if (!s.reels || !bottom || !s.freePanel || !CSGameSettings::instance) _exit(30);
  g_child = {tell, CSGameSettings::instance, &s, 0};
  kill::Moments::Install(kill::Moments::Kind::None, -1, AtWrite, AtFrame);
  uint8_t& reached = g_child.reached;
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
        if (bottom->showGamble() && gambleButton->interactable() && rng() % 4 != 0) {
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
    game->Step();  // checks and tells at its end
    if (s.Active("Canvas/LevelUpAlert")) reached |= 2;
    if (s.Active("Canvas/WinAlert")) reached |= 4;
    if (s.reels->freeGame()) reached |= 8;
    if (frame == killAt) {
      if (stepsOn < 0) kill::Die();
      kill::Moments::Install(kill::Moments::Kind::Write, stepsOn, AtWrite, AtFrame);
    }
    if (frame > killAt + 1200) kill::Die();  // no save came: the frame's end will do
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
  int insideSaves = 0;
  Restart tally;

  for (int round = 0; round < Rounds(); ++round) {
    const uint64_t roundSeed = rng();
    const int killAt = static_cast<int>(30 + rng() % 1200);
    // Half the rounds die inside a save: one of its four steps, in one of the next few.
    const int stepsOn = rng() % 2 ? static_cast<int>(rng() % 12) : -1;
    const std::string where = "round " + std::to_string(round) + " of seed " +
                              std::to_string(seed) + " (kill at frame " + std::to_string(killAt) +
                              (stepsOn < 0 ? "" : ", write step " + std::to_string(stepsOn)) + ")";
    const kill::Ended ended = kill::Run([&](int tell) { Play(roundSeed, killAt, stepsOn, tell); });
    const std::vector<Report> reports = ended.Records<Report>();
    ASSERT_TRUE(ended.killed()) << where << ": the child " << ended.how() << " after "
                                << reports.size() << " reports";
    ASSERT_FALSE(reports.empty()) << where;
    reached |= reports.back().reached;
    insideSaves += stepsOn >= 0;
    ASSERT_NO_FATAL_FAILURE(CheckRestart("SevenSlots", reports, roundSeed + 1, where, tally));
    if (HasFailure()) break;
  }
  std::cout << "reached: spins " << !!(reached & 1) << ", level-ups " << !!(reached & 2)
            << ", bonus alerts " << !!(reached & 4) << ", free spins " << !!(reached & 8)
            << ", gamble " << !!(reached & 16) << "; " << insideSaves << " kills inside a save; "
            << tally.playedOut << " restarts played out a spin or free spins ("
            << tally.totalPlayedOut << " coins)\n";
  // The fewer rounds under the sanitizers may miss a part; 200 rounds reach them all.
  if (Rounds() >= 200) {
    EXPECT_EQ(reached, 31) << "every part of the game was reached";
  }
}

// ---- scripted flows, killed at every write

// Grids that pay nothing on any machine, and three of a kind on the middle line of
// Classic Seven, Lucky Farm and Zombieland.
using grids::kCherries;
using grids::kCows;
using grids::kNothing;
using grids::kZombies;

// A scripted player: plain steps that wait for what they need; a step that cannot
// go on ends the child with status 40 (the flow is broken, not the journal).
struct Player {
  HeadlessGame& game;
  const Screen& s;

  void Need(bool ok) const {
    if (!ok) _exit(40);
  }
  void Until(const std::function<bool()>& done, double seconds) const {
    Need(game.RunUntil(done, seconds));
  }
  void Tap(const std::string& path) const { Need(game.Tap(path)); }
  // A spin whose draws are all made by 2.7 s lands on `grid`.
  void SpinTo(const Grid& grid) const {
    Until([&] { return s.reels->enable(); }, 10);
    Tap(kSpin);
    Land(game, *s.reels, grid);
  }
  // Waits until the alert can be collected, doubles it by the video when asked,
  // and collects it.
  void Collect(const char* alert, bool doubled = false) const {
    Until([&] { return s.Active(alert); }, 15);
    game.RunFor(2.5);
    if (doubled) {
      Tap(std::string(alert) + "/Board/Panel/Layout/Double");
      game.RunFor(16);  // the rewarded video runs to its end and pays
    }
    Tap(std::string(alert) + "/Board/Panel/Layout/Collect");
    game.RunFor(1.5);
  }
  void FreeGameToItsEnd() const {
    Until([&] { return s.reels->freeGame(); }, 3);
    Until([&] { return !s.reels->freeGame(); }, 120);
  }
};

struct Flow {
  const char* name;
  const char* scene;
  CSGameData start;
  void (*play)(const Player&);
};

CSGameData Record(float coins, int32_t rewardAlertCount, float xp = 0) {
  CSGameData d;
  d.coins = coins;
  d.rewardAlertCount = rewardAlertCount;  // the alert that offers the video's double
  d.xp = xp;
  return d;
}

const Flow kFlows[] = {
    {"spins", "SevenSlots", Record(10000, 0),
     [](const Player& p) {
       p.SpinTo(kCherries);
       p.SpinTo(kNothing);
       p.SpinTo(kCherries);
       p.SpinTo(kNothing);
     }},
    {"a level reward doubled by the video", "SevenSlots", Record(10000, 2, 9950),
     [](const Player& p) {
       p.SpinTo(kNothing);
       p.Collect("Canvas/LevelUpAlert", true);
       p.SpinTo(kNothing);
     }},
    {"the gamble's picks and its alert doubled", "SevenSlots", Record(10000, 2),
     [](const Player& p) {
       p.SpinTo(kCherries);
       p.game.RunFor(0.4);
       p.Tap(kGambleButton);
       auto dealt = [&] { return p.s.gamble->content() && p.s.gamble->content()->enable(); };
       p.Until(dealt, 3);
       // An ace beats any first card: the pick wins.
       p.Need(p.s.gamble->content()->card(2) != nullptr);
       p.s.gamble->content()->card(2)->cardValue(CSCardValue(CSSuit::Spade, CSRank::Ace));
       CSZLGambleContent* deal = p.s.gamble->content();
       p.Tap("Canvas/Gamble/Board/Cards/Deal/Card 2");
       p.Until([&] { return p.s.gamble->content() != deal; }, 3);
       p.Until(dealt, 3);
       p.Tap("Canvas/Gamble/Board/Collect");
       p.Collect("Canvas/GambleAlert", true);
       p.SpinTo(kCherries);
       p.game.RunFor(0.4);
       p.Tap(kGambleButton);
       p.Until(dealt, 3);
       // The dealer's ace beats every pick but a tie: this one loses.
       p.s.gamble->content()->card(0)->cardValue(CSCardValue(CSSuit::Spade, CSRank::Ace));
       p.s.gamble->content()->card(1)->cardValue(CSCardValue(CSSuit::Heart, CSRank::Two));
       p.Tap("Canvas/Gamble/Board/Cards/Deal/Card 1");
       p.game.RunFor(3);
       p.SpinTo(kNothing);
     }},
    {"the free spins and their total doubled", "SevenSlots", Record(10000, 1),
     [](const Player& p) {
       p.SpinTo(TopScatters(kCherries));
       p.Collect("Canvas/WinAlert");
       p.FreeGameToItsEnd();
       p.Collect("Canvas/RewardAlert", true);
     }},
    {"the bonus alert doubled and its free spins at twice the multiplier", "SevenSlots",
     Record(10000, 2),
     [](const Player& p) {
       p.SpinTo(TopScatters(kCherries));
       p.Collect("Canvas/WinAlert", true);
       p.FreeGameToItsEnd();
       p.Collect("Canvas/RewardAlert");
     }},
    {"the mill with the expanding wild and its free game", "LuckyFarm", Record(100000, 0),
     [](const Player& p) {
       p.SpinTo(TopScatters(kCows));
       p.Until([&] { return p.s.Active("Canvas/StartAlert"); }, 10);
       p.game.RunFor(2.0);
       p.Tap("Canvas/StartAlert/Board/Panel/Layout/Start");
       p.game.RunFor(0.5);
       p.Need(p.s.mill->active());
       CSLFBGMill* mill = p.game.Find("Canvas/BonusGame/Mill")->GetComponent<CSLFBGMill>();
       const auto types = mill->SlotTypes();
       uint64_t turn = 0;
       for (const CSLFBGRewardTypes want :
            {CSLFBGRewardTypes::ExpandWild, CSLFBGRewardTypes::Multiplier_1,
             CSLFBGRewardTypes::Coins_500}) {
         const auto slot =
             static_cast<uint64_t>(std::find(types.begin(), types.end(), want) - types.begin());
         p.Need(slot < types.size());
         const auto n = static_cast<uint64_t>(types.size());
         const auto raw = static_cast<uint32_t>(((slot << 32) + n - 1) / n);
         Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<uint32_t>{raw}));
         p.Tap("Canvas/BonusGame/Spin");
         Random::InitState(++turn);  // seeded again: every run of the flow draws alike
         p.Until([&] { return !p.s.mill->running(); }, 4);
       }
       p.Need(CSGameManager::expandWild);
       p.Collect("Canvas/WinAlert");
       p.FreeGameToItsEnd();
       p.Collect("Canvas/RewardAlert");
     }},
    {"the graves and their free game", "Zombieland", Record(100000, 0),
     [](const Player& p) {
       p.SpinTo(TopScatters(kZombies));
       p.Until([&] { return p.s.Active("Canvas/StartAlert"); }, 10);
       p.game.RunFor(2.5);
       p.Tap("Canvas/StartAlert/Board/Panel/Layout/Collect");
       p.Until([&] { return p.s.graves->enable(); }, 3);
       for (int grave : {0, 2, 4}) {
         p.Tap("Canvas/GravesAnchor/Graves/Board/Grave " + std::to_string(grave));
         p.game.RunFor(1.0);
       }
       p.Collect("Canvas/WinAlert");
       p.FreeGameToItsEnd();
       p.Collect("Canvas/RewardAlert");
     }},
};

// The child of a scripted flow: killed at the moment given, or told to the end
// (and then how many writes and frames the flow made: the last report's coins
// and xp carry them).
[[noreturn]] void PlayFlow(const Flow& flow, kill::Moments::Kind kind, int64_t at, int tell) {
  auto game = HeadlessGame::Open(flow.scene);
  Screen s(*game);
  if (!s.reels || !s.bottom || !s.freePanel || !CSGameSettings::instance) _exit(30);
  CSLFMillDesign millDesign;
  if (s.mill) {
    const CSMachineLoad load = MachineCatalog::Load("lucky_farm");
    if (!load) _exit(31);
    const CSLFMillLoad read = CSLFRules::ReadMill(*load);
    if (!read) _exit(32);
    millDesign = *read;
    s.millDesign = &millDesign;
  }
  g_child = {tell, CSGameSettings::instance, &s, 0};
  game->RunFor(1.1);  // the screen settles before play starts
  kill::Moments::Install(kind, at, AtWrite, AtFrame);
  flow.play(Player{*game, s});
  game->RunFor(0.5);
  const int64_t writes = kill::Moments::writes(), frames = kill::Moments::frames();
  kill::Moments::Uninstall();
  Report counts{};
  counts.kind = 255;
  counts.owed = static_cast<double>(writes);
  counts.coins = static_cast<float>(frames);
  kill::Tell(tell, counts);
  _exit(0);
}

void PrintTo(const Flow& flow, std::ostream* out) {
  *out << flow.name;
}

class KillFlow : public ::testing::TestWithParam<Flow> {};

TEST_P(KillFlow, EveryWriteAndFrameKilledPaysWhatWasShownAndOwedOnce) {
  const Flow& flow = GetParam();
  auto reset = [&] {
    CSSaveFile(SavePath()).Delete();
    std::filesystem::remove(SavePath() + ".journal");
    ASSERT_TRUE(CSSaveFile(SavePath()).Save(flow.start));
  };
  ASSERT_NO_FATAL_FAILURE(reset());
  // A whole run first: how many writes and frames the flow makes.
  const kill::Ended whole =
      kill::Run([&](int tell) { PlayFlow(flow, kill::Moments::Kind::None, -1, tell); });
  const std::vector<Report> told = whole.Records<Report>();
  ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0)
      << flow.name << ": the whole run " << whole.how();
  ASSERT_FALSE(told.empty());
  ASSERT_EQ(told.back().kind, 255);
  const auto writes = static_cast<int64_t>(told.back().owed);
  const auto frames = static_cast<int64_t>(told.back().coins);
  ASSERT_GT(writes, 0);
  std::vector<std::pair<kill::Moments::Kind, int64_t>> moments;
  for (int64_t w = 0; w < writes; ++w) moments.emplace_back(kill::Moments::Kind::Write, w);
  const int64_t stride = std::max<int64_t>(1, frames / kFrameKills);
  for (int64_t f = stride / 2; f < frames; f += stride)
    moments.emplace_back(kill::Moments::Kind::Frame, f);

  Restart tally;
  for (const auto& [kind, at] : moments) {
    ASSERT_NO_FATAL_FAILURE(reset());
    const std::string where =
        std::string(flow.name) + ": killed at " +
        (kind == kill::Moments::Kind::Write ? "write " : "the end of frame ") + std::to_string(at) +
        " of " + std::to_string(kind == kill::Moments::Kind::Write ? writes : frames);
    const kill::Ended ended = kill::Run([&](int tell) { PlayFlow(flow, kind, at, tell); });
    std::vector<Report> reports = ended.Records<Report>();
    ASSERT_TRUE(ended.killed()) << where << ": the child " << ended.how();
    if (reports.empty()) {  // killed before the first frame's end: the record as it started
      reports.push_back(Report{flow.start.coins, flow.start.xp, flow.start.level, 0, 0, 0, 0, 0});
    }
    ASSERT_NO_FATAL_FAILURE(CheckRestart(flow.scene, reports, 77, where, tally));
    if (HasFailure()) break;
  }
  std::cout << flow.name << ": " << writes << " writes and " << frames << " frames, "
            << moments.size() << " kills; " << tally.playedOut << " restarts played out ("
            << tally.totalPlayedOut << " coins)\n";
  RecordProperty("kills", static_cast<int>(moments.size()));
}

INSTANTIATE_TEST_SUITE_P(Flows, KillFlow, ::testing::ValuesIn(kFlows),
                         [](const ::testing::TestParamInfo<Flow>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c)))
                               name += *c;
                             else if (!name.empty() && name.back() != '_')
                               name += '_';
                           return name;
                         });

}  // namespace
}  // namespace slots
