// The level reward under a kill at every write of every file its flow makes, and
// between its frames: a bet that reaches level 2, the level-up alert, its reward
// doubled by the video or not, collected. After the next start the reward of a
// level reached is paid once, single or doubled as the player last saw it: paid
// before the kill, or owed and offered again and paid when collected; a level not
// reached pays nothing. The spin that brought the level is the kill flows' to
// check; here what its settlement paid is taken out of the balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "HeadlessGame.h"
#include "KillHarness.h"
#include "MachineFlow.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "lobby/CSAlertRewardAnim.h"
#include "machines/CSSettle.h"
#include "panels/CSLevelUpAlert.h"
#include "platform/ui/Button.h"

namespace slots {
namespace {

namespace fs = std::filesystem;
using kill::Moments;
using T = CSSymbolType;

constexpr float kStart = 10000;
constexpr float kBet = 100;
constexpr const char* kAlert = "Canvas/LevelUpAlert";
constexpr const char* kCollect = "Canvas/LevelUpAlert/Board/Panel/Layout/Collect";
constexpr const char* kDouble = "Canvas/LevelUpAlert/Board/Panel/Layout/Double";
constexpr const char* kNotice = "Notices/MessageBox/Board/OK";
constexpr Grid kNothing = {{{T::Symbol_3, T::Symbol_4, T::Symbol_5},
                            {T::Symbol_6, T::Symbol_7, T::Symbol_8},
                            {T::Symbol_9, T::Symbol_10, T::Symbol_11},
                            {T::Symbol_3, T::Symbol_4, T::Symbol_5},
                            {T::Symbol_6, T::Symbol_7, T::Symbol_8}}};

const float kReward = CSLevelUpAlert::RewardFor(2);

// 50 points short of level 2, the alert's double on offer.
void PutTheSave() {
  for (const auto& e : fs::directory_iterator(Application::persistentDataPath()))
    if (e.path().filename().string().starts_with("settings.")) fs::remove_all(e.path());
  CSGameData d;
  d.coins = kStart;
  d.xp = 9950;
  d.rewardAlertCount = 2;
  ASSERT_TRUE(CSSaveFile(SavePath()).Save(d));
}

CSAlertRewardAnim* Alert(HeadlessGame& g) {
  GameObject* go = g.Find(kAlert);
  return go ? go->GetComponent<CSAlertRewardAnim>() : nullptr;
}

// What the child tells after every frame: the reward its alert shows.
struct Shown {
  float reward;
};

struct Counts {
  int64_t writes = 0, frames = 0;
  float coins = 0;
};

struct Flow {
  const char* name;
  bool doubled;
};

int g_tell = -1;
HeadlessGame* g_game = nullptr;

[[noreturn]] void Play(const Flow& flow, Moments::Kind kind, int64_t at, int tell) {
  g_tell = tell;
  auto game = HeadlessGame::Open("SevenSlots");
  g_game = game.get();
  game->RunFor(1.1);
  Moments::Install(kind, at, nullptr, [] {
    // Told at the end of each frame, after the journal's write: what the player sees.
    const CSAlertRewardAnim* alert = Alert(*g_game);
    kill::Tell(g_tell, Shown{alert && alert->active() ? alert->reward() : 0.0f});
  });
  auto* reels = game->Find("Canvas/ReelsFrame/Reels")->GetComponent<CSReels>();
  game->Tap("Canvas/BottomPanel/Spin");
  game->RunFor(2.7);
  for (int32_t c = 0; c < 5; ++c)
    for (int32_t r = 0; r < 3; ++r)
      reels->CellToSymbol({c, r})->SetType(
          kNothing[static_cast<size_t>(c)][static_cast<size_t>(r)]);
  game->RunUntil([&] { return Alert(*game) && Alert(*game)->active(); }, 15);
  game->RunFor(2.5);
  if (flow.doubled) {
    game->Tap(kDouble);
    game->RunFor(16);  // the rewarded video runs to its end
  }
  game->Tap(kCollect);
  game->RunFor(1.5);
  const Counts counts{Moments::writes(), Moments::frames(), CSGameSettings::instance->coins()};
  Moments::Uninstall();
  kill::Tell(tell, counts);
  _exit(0);
}

class LevelRewardKill : public ::testing::TestWithParam<Flow> {
 protected:
  // The game started again on what the child left. `shown` is the last reward the
  // child's alert showed (0: none on show).
  void Restart(const std::string& where, float shown) {
    const uint64_t settled = LastSettlement().serial;
    auto game = HeadlessGame::Open("SevenSlots");
    game->RunFor(1.1);
    CSGameSettings& s = *CSGameSettings::instance;
    // What settling the interrupted spin paid is the spin's, not the level's.
    const float spin = LastSettlement().serial != settled ? LastSettlement().paid : 0.0f;
    // The level comes with the bet's points, saved after the bet.
    const float before = kStart - kBet + spin;
    const bool paid = s.ledger.Applied(CSCoinReason::Reward, CSLedger::LevelKey(2));
    const auto& owed = s.journal.levelReward();
    if (s.level() == 1) {
      EXPECT_FALSE(paid || owed) << where << ": no level, no reward";
      EXPECT_TRUE(s.coins() == kStart || s.coins() == before)
          << where << ": " << s.coins() << ", the bet neither taken nor settled";
      return;
    }
    ASSERT_EQ(s.level(), 2) << where;
    ASSERT_NE(paid, owed.has_value()) << where << ": paid or owed, never both or neither";
    const float reward = paid ? s.coins() - before : owed->coins;
    EXPECT_TRUE(reward == kReward || reward == 2 * kReward) << where << ": " << reward;
    EXPECT_GE(reward, shown) << where << ": less than the alert showed";
    if (owed) {
      EXPECT_EQ(s.coins(), before) << where;
      // Offered again, behind the settlement's notice if there is one.
      for (int i = 0; i < 2 && !(Alert(*game) && Alert(*game)->active()); ++i) {
        game->Tap(kNotice);
        game->RunFor(1.0);
      }
      ASSERT_TRUE(game->RunUntil([&] { return Alert(*game)->active(); }, 5)) << where;
      game->RunFor(2.5);
      ASSERT_TRUE(game->Tap(kCollect)) << where;
      game->RunFor(1.5);
    }
    EXPECT_EQ(s.coins(), before + reward) << where;
    EXPECT_FALSE(s.journal.levelReward()) << where;
    game.reset();
    game = HeadlessGame::Open("SevenSlots");  // nothing more at a start after it
    game->RunFor(1.1);
    EXPECT_EQ(CSGameSettings::instance->coins(), before + reward) << where << ", once";
    EXPECT_FALSE(Alert(*game)->active()) << where << ": offered once";
  }
};

TEST_P(LevelRewardKill, AtEveryWriteAndBetweenFramesPaysTheRewardOnce) {
  const Flow& flow = GetParam();
  PutTheSave();
  const kill::Ended whole = kill::Run([&](int tell) { Play(flow, Moments::Kind::None, -1, tell); });
  ASSERT_FALSE(whole.killed()) << whole.how();
  // The rewards shown frame by frame, then the counts.
  const size_t mark = whole.told.size() - sizeof(Counts);
  Counts all;
  std::memcpy(&all, whole.told.data() + mark, sizeof all);
  ASSERT_GT(all.writes, 0);
  RecordProperty("writes", static_cast<int>(all.writes));
  RecordProperty("frames", static_cast<int>(all.frames));
  EXPECT_EQ(all.coins, kStart - kBet + (flow.doubled ? 2 : 1) * kReward) << "the untouched run";

  auto lastShown = [](const kill::Ended& ended) {
    const auto shown = ended.Records<Shown>();
    return shown.empty() ? 0.0f : shown.back().reward;
  };
  for (int64_t at = 0; at < all.writes; ++at) {
    PutTheSave();
    const kill::Ended ended =
        kill::Run([&](int tell) { Play(flow, Moments::Kind::Write, at, tell); });
    ASSERT_TRUE(ended.killed()) << "write " << at << ": " << ended.how();
    Restart("killed at write " + std::to_string(at), lastShown(ended));
  }
  // About sixty frames spread over the flow (the video alone is 16 s of them).
  for (int64_t at = 0; at < all.frames; at += std::max<int64_t>(1, all.frames / 60)) {
    PutTheSave();
    const kill::Ended ended =
        kill::Run([&](int tell) { Play(flow, Moments::Kind::Frame, at, tell); });
    ASSERT_TRUE(ended.killed()) << "frame " << at << ": " << ended.how();
    Restart("killed after frame " + std::to_string(at), lastShown(ended));
  }
}

INSTANTIATE_TEST_SUITE_P(Level, LevelRewardKill,
                         ::testing::Values(Flow{"collected", false},
                                           Flow{"doubled_by_the_video", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace slots
