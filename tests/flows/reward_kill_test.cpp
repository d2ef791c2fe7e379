// The lobby's free coins under a kill at every write of every file the flow makes,
// and between its frames: after the next start (and the flow taken again where it
// is offered again) the balance is what it was plus the reward, paid once, and the
// reward is no longer offered.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "HeadlessGame.h"
#include "KillHarness.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "core/CSTimerManager.h"
#include "flows/NoSignInOffer.h"
#include "lobby/CSBonusWheel.h"
#include "lobby/CSLobbyPresent.h"
#include "machines/lucky_farm/CSLFLoading.h"
#include "platform/ui/Button.h"
#include "scenes/Scenes.h"

namespace slots {
namespace {

namespace fs = std::filesystem;
using kill::Moments;

constexpr float kStart = 1000;
constexpr const char* kDailyCollect = "Canvas/DailyReward/Collect";
constexpr const char* kWheelCollect = "Canvas/WheelAlert/Board/Panel/Layout/Collect";

// The player's game before the flow: welcome bonus taken, everything on offer.
void PutTheSave() {
  for (const auto& e : fs::directory_iterator(Application::persistentDataPath()))
    if (e.path().filename().string().starts_with("settings.")) fs::remove_all(e.path());
  DeviceClock::Set(HeadlessGame::DefaultStart());
  CSGameData d;
  d.installDate = HeadlessGame::DefaultStart() - TimeSpan::FromHours(24 * 3 + 1);
  d.coins = kStart;
  d.firstLunch = 2;
  ASSERT_TRUE(CSSaveFile(SavePath()).Save(d));
}

std::unique_ptr<HeadlessGame> Launch() {
  auto game = std::make_unique<HeadlessGame>();
  DeviceClock::Set(HeadlessGame::DefaultStart());
  RegisterScenes(game->world());
  game->world().LoadScene("GameLobby");
  WithoutSignInOffer();
  game->RunFor(2.0);
  return game;
}

struct Flow {
  const char* name;
  std::function<void(HeadlessGame&)> play;
  std::function<bool(HeadlessGame&)> offered;
};

const Flow kFlows[] = {
    {"daily card",
     [](HeadlessGame& g) {
       g.Tap(kDailyCollect);
       g.RunFor(1.5);
     },
     [](HeadlessGame& g) {
       auto* b = g.Find(kDailyCollect)->GetComponent<Button>();
       return b && b->interactable();
     }},
    {"present",
     [](HeadlessGame& g) {
       g.Tap("Canvas/Present/Box");
       g.RunFor(1.0);
     },
     [](HeadlessGame& g) {
       auto* p = g.Find("Canvas/Present")->GetComponent<CSLobbyPresent>();
       return p && p->active();
     }},
    {"wheel",
     [](HeadlessGame& g) {
       g.Tap("Canvas/WheelButton");
       g.RunFor(0.6);
       g.Tap("Canvas/Wheel/Content/Spin");
       g.RunFor(6.0);
       g.Tap(kWheelCollect);
       g.RunFor(2.0);
     },
     [](HeadlessGame& g) {
       auto* w = g.Find("Canvas/WheelButton")->GetComponent<CSLobbyWheel>();
       return w && w->enable();
     }},
};

struct Counts {
  int64_t writes = 0, frames = 0;
  float coins = 0;
};

// The child: the game on the save, the flow, killed at its moment (or not).
[[noreturn]] void Play(const Flow& flow, Moments::Kind kind, int64_t at, int tell) {
  auto game = Launch();
  Moments::Install(kind, at, nullptr, nullptr);
  flow.play(*game);
  kill::Tell(tell, Counts{Moments::writes(), Moments::frames(), CSGameSettings::instance->coins()});
  _exit(0);
}

class RewardKill : public ::testing::TestWithParam<Flow> {
 protected:
  void TearDown() override { CSLFLoading::state = CSLoadingState::In; }

  // The game started again on what the child left, the flow taken again if it is
  // offered: the balance must be the untouched run's.
  void Restart(const std::string& where, float expected) {
    auto game = Launch();
    const Flow& flow = GetParam();
    if (flow.offered(*game)) flow.play(*game);
    EXPECT_FALSE(flow.offered(*game)) << where;
    EXPECT_EQ(CSGameSettings::instance->coins(), expected) << where;
    EXPECT_TRUE(CSGameSettings::instance->ledger.owed().empty()) << where;
    game.reset();
    auto again = Launch();  // nothing more is paid by a start after it
    EXPECT_EQ(CSGameSettings::instance->coins(), expected) << where << ", once";
    EXPECT_FALSE(flow.offered(*again)) << where;
  }
};

TEST_P(RewardKill, AtEveryWriteAndBetweenFramesPaysOnce) {
  const Flow& flow = GetParam();
  PutTheSave();
  const kill::Ended whole = kill::Run([&](int tell) { Play(flow, Moments::Kind::None, -1, tell); });
  ASSERT_FALSE(whole.killed()) << whole.how();
  const auto counts = whole.Records<Counts>();
  ASSERT_EQ(counts.size(), 1u) << whole.how();
  const Counts all = counts[0];
  ASSERT_GT(all.writes, 0);
  ASSERT_GT(all.coins, kStart) << "the flow pays";
  RecordProperty("writes", static_cast<int>(all.writes));

  for (int64_t at = 0; at < all.writes; ++at) {
    PutTheSave();
    const kill::Ended ended =
        kill::Run([&](int tell) { Play(flow, Moments::Kind::Write, at, tell); });
    ASSERT_TRUE(ended.killed()) << "write " << at << ": " << ended.how();
    Restart("killed at write " + std::to_string(at), all.coins);
  }
  // Every frame of a short flow; of the wheel's long turn, one in five.
  const int64_t stride = all.frames > 200 ? 5 : 1;
  for (int64_t at = 0; at < all.frames; at += stride) {
    PutTheSave();
    const kill::Ended ended =
        kill::Run([&](int tell) { Play(flow, Moments::Kind::Frame, at, tell); });
    ASSERT_TRUE(ended.killed()) << "frame " << at << ": " << ended.how();
    Restart("killed after frame " + std::to_string(at), all.coins);
  }
}

INSTANTIATE_TEST_SUITE_P(Lobby, RewardKill, ::testing::ValuesIn(kFlows), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

}  // namespace
}  // namespace slots
