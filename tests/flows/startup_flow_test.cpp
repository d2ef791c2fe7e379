// The start-up scene: the online services' signals fill the bar and the lobby
// follows, whether the services come up, fail their check or never answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "lobby/CSAlertWellcome.h"
#include "machines/MachineCatalog.h"
#include "machines/lucky_farm/CSLFLoading.h"
#include "machines/lucky_farm/CSLFProgressBar.h"
#include "online/CSFirebaseManager.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "online/LocalHttpServer.h"
#include "platform/Application.h"
#include "platform/Time.h"
#include "scenes/MachineScreen.h"
#include "scenes/Scenes.h"

namespace slots {
namespace {

using namespace std::chrono_literals;

// Where a test leaves an address and a timeout for the configuration fetch. SetUp and TearDown
// both delete it, so a server address written by one test can't steer the next one's fetch.
std::string ConfigFile() {
  return (std::filesystem::path(Application::persistentDataPath()) / "remote_config.json").string();
}

// Order matters in these tests: SetUp clears the settings and subscribes, the test then sets its
// environment variables or writes its configuration file, and only then calls Open(). The recorded
// signals and bar readings are checked after the scene has run.
class StartUp : public ::testing::Test {
 protected:
  // Everything a start-up could pick up from an earlier test is cleared first. Subscribing here,
  // before a game exists, means that even a signal raised in the first frame is recorded.
  void SetUp() override {
    CSSaveFile(SavePath()).Delete();  // and its backup: a fresh start
    std::filesystem::remove(ConfigFile());
    unsetenv("SLOTS_REMOTE_CONFIG_URL");
    unsetenv("SLOTS_DEPENDENCY_CHECK");
    // What the start-up scene hears, in order, with what the configuration read then.
    _handles[0] = CSFirebaseManager::CheckForDependenciesCompleted.Add(
        [this] { signals.push_back("dependencies"); });
    // The default is read inside the handler because only that proves the order: a read after the
    // test's frames would also pass if the defaults were registered late. The source is checked as
    // well as the value, so a fetched 2000 would not count.
    _handles[1] = CSFirebaseManager::FirebaseLoadedEvent.Add([this] {
      signals.push_back("loaded");
      const ConfigValue v =
          CSFirebaseRemoteConfig::instance->service().GetValue("config_auth_reward");
      rewardRegistered = v.source() == ConfigValue::Source::Default && v.longValue() == 2000;
    });
    // The task's result is ignored, so "fetched" means that the fetch has ended, not that it
    // worked: cancelled and timed-out fetches record it too.
    _handles[2] = CSFirebaseRemoteConfig::FetchConfigCompleted.Add(
        [this](const FetchTask&) { signals.push_back("fetched"); });
  }
  // The events are static and the handlers capture this fixture, so they must be removed before it
  // is destroyed. They go before the game does, which keeps signals raised during its destruction
  // out as well.
  void TearDown() override {
    CSFirebaseManager::CheckForDependenciesCompleted.Remove(_handles[0]);
    CSFirebaseManager::FirebaseLoadedEvent.Remove(_handles[1]);
    CSFirebaseRemoteConfig::FetchConfigCompleted.Remove(_handles[2]);
    game.reset();
    // A static that outlives the game; left changed, it would carry over into the next test's
    // loading screen.
    CSLFLoading::state = CSLoadingState::In;
    unsetenv("SLOTS_REMOTE_CONFIG_URL");
    unsetenv("SLOTS_DEPENDENCY_CHECK");
    std::filesystem::remove(ConfigFile());
  }

  void Open() {
    game = std::make_unique<HeadlessGame>();
    RegisterScenes(game->world());
    // Deliberately not the 60 that the first test expects, so that the check can only pass if
    // start-up sets the rate itself.
    Time::targetFrameRate(30);
    game->world().LoadScene(kFirstScene);
    bar = game->Find("Canvas/Progress")->GetComponent<CSLFProgressBar>();
  }
  // Frames until the lobby opens, noting the bar on each; false when it never does.
  bool RunToLobby(double maxSeconds) {
    // The scene is checked before the bar is read: the bar belongs to the start-up scene, so its
    // pointer must not be used once the lobby is active. The last entry in fills is therefore the
    // reading of the last frame seen before the lobby.
    return game->RunUntil(
        [&] {
          if (game->world().activeScene() == "GameLobby") return true;
          fills.push_back(bar->value());
          return false;
        },
        maxSeconds);
  }
  // Blocks (bounded) until the configuration's download has ended, as a device would wait.
  void WaitForTheFetch() {
    // Looks for "loaded" as the latest signal, so call this straight after Open(), before frames
    // have run that could add "fetched".
    ASSERT_TRUE(game->RunUntil([&] { return !signals.empty() && signals.back() == "loaded"; }, 3));
    // These five seconds are real time, spent while no frames run, unlike the game seconds given
    // to RunUntil. Waiting here keeps the network's speed out of the time limits that follow.
    ASSERT_TRUE(CSFirebaseRemoteConfig::instance->service().WaitForDownloads(5s));
  }
  // Call only once the lobby is active. The two seconds give the welcome alert time to open; the
  // returned reward tells which configuration the lobby used, 20000 being its own and anything
  // else a served one.
  float Welcome() {
    game->RunFor(2.0);
    auto* alert = game->Find("Canvas/WelcomeAlert")->GetComponent<CSAlertWellcome>();
    EXPECT_TRUE(alert->active());
    return alert->reward();
  }

  std::unique_ptr<HeadlessGame> game;
  // Owned by the start-up scene and set by Open(); valid only until the lobby replaces that scene.
  CSLFProgressBar* bar = nullptr;
  std::vector<std::string> signals;
  std::vector<float> fills;
  bool rewardRegistered = false;

 private:
  // Kept in the order of subscription: TearDown pairs each index with the same event.
  EventHandle _handles[3];
};

TEST_F(StartUp, SignalsInOrderFillTheBarAndTheLobbyFollowsTheFetch) {
  Open();
  game->Step();
  EXPECT_EQ(Time::targetFrameRate(), 60);
  ASSERT_TRUE(RunToLobby(10));
  EXPECT_EQ(signals, (std::vector<std::string>{"dependencies", "loaded", "fetched"}));
  EXPECT_TRUE(rewardRegistered) << "the defaults are registered before the loaded signal";
  ASSERT_FALSE(fills.empty());
  // Equal neighbours pass, since the bar may rest between signals; only a step backwards fails.
  for (size_t i = 1; i < fills.size(); ++i) ASSERT_GE(fills[i], fills[i - 1]) << "frame " << i;
  EXPECT_FLOAT_EQ(fills.back(), 1.0f) << "full when the lobby opens";
  EXPECT_TRUE(game->Logged("Fetch canceled.")) << "no address: the fetch fails at once";
  EXPECT_TRUE(game->Find("Services")) << "the services outlive the start-up scene";
}

TEST_F(StartUp, AFailedDependencyCheckGoesOnToTheLobbyWithTheBuiltInValues) {
  setenv("SLOTS_DEPENDENCY_CHECK", "missing", 1);
  Open();
  ASSERT_TRUE(RunToLobby(5));
  // Not even "dependencies" is recorded, so that signal stands for a check that passed, not merely
  // one that ended.
  EXPECT_TRUE(signals.empty()) << "no service started, no fetch";
  EXPECT_TRUE(game->Logged("Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_TRUE(game->Logged(
      "start-up: online services unavailable (UnavailableMissing); going on with the built-in "
      "configuration"));
  EXPECT_FLOAT_EQ(fills.back(), 1.0f);
  EXPECT_EQ(Welcome(), 20000.0f) << "the lobby's own welcome bonus";
}

TEST_F(StartUp, AServedValueReachesTheLobby) {
  // Declared before Open() so that it is listening when the fetch starts, and in scope until the
  // test's last check.
  LocalHttpServer server({200, R"({"config_welcome_bonus": 55555})"});
  setenv("SLOTS_REMOTE_CONFIG_URL", server.url().c_str(), 1);
  Open();
  WaitForTheFetch();
  ASSERT_TRUE(RunToLobby(5));
  EXPECT_EQ(server.requests(), 1) << "one fetch a launch";
  EXPECT_TRUE(game->Logged("Fetch completed successfully!"));
  EXPECT_EQ(Welcome(), 55555.0f);
}

TEST_F(StartUp, AFetchThatTimesOutStillLeadsToTheLobby) {
  LocalHttpServer server({200, "", "", /*silent=*/true});
  // The file is used here rather than the environment variable because it can carry a timeout too.
  // Half a second ends the fetch well inside the five that WaitForTheFetch allows.
  std::ofstream(ConfigFile()) << R"({"url": ")" << server.url() << R"(", "timeout_seconds": 0.5})";
  Open();
  WaitForTheFetch();
  ASSERT_TRUE(RunToLobby(5));
  EXPECT_EQ(signals.back(), "fetched");
  EXPECT_TRUE(game->Logged("Fetch failed for unknown reason"));
  EXPECT_EQ(Welcome(), 20000.0f);
}

TEST_F(StartUp, ServicesThatNeverFinishAreGivenUpOn) {
  LocalHttpServer server({200, "", "", /*silent=*/true});
  // A timeout of 60 s lies far beyond the 20 s limit of start-up, so it is start-up that gives up
  // and not the fetch that fails.
  std::ofstream(ConfigFile()) << R"({"url": ")" << server.url() << R"(", "timeout_seconds": 60})";
  Open();
  // WaitForTheFetch would not do here: its wait for the download would run out after five seconds
  // and fail the test.
  ASSERT_TRUE(game->RunUntil([&] { return !signals.empty() && signals.back() == "loaded"; }, 3));
  game->RunFor(19);
  EXPECT_EQ(game->world().activeScene(), kFirstScene) << "still waiting for the fetch";
  // 19 s already waited plus up to 3 more makes 22, enough to cross the 20 s limit.
  ASSERT_TRUE(RunToLobby(3));
  EXPECT_TRUE(game->Logged(
      "start-up: the online services did not finish in 20 s; going on with the configuration "
      "as it stands"));
}

// Machine loading screens go through the scene manager made at start-up; every
// machine is in the game, so each opens its machine.
TEST_F(StartUp, EachMachinesLoadingScreenOpensItThroughTheSceneManager) {
  Open();
  ASSERT_TRUE(RunToLobby(5));
  for (const std::string machine : {"LuckyFarm", "Zombieland"}) {
    // Set back before each load, because the screen before this one may have left the static in
    // another state.
    CSLFLoading::state = CSLoadingState::In;
    game->world().LoadScene(machine + "Loading");
    EXPECT_TRUE(game->RunUntil([&] { return game->world().activeScene() == machine; }, 3))
        << machine;
    EXPECT_EQ(game->Find("Canvas/ComingSoon"), nullptr);
  }
  EXPECT_TRUE(game->Logged("completed")) << "through the scene manager";
}

// A tile of a machine still to come opens a loading screen that says so.
TEST_F(StartUp, AMachineNotInTheGameSaysItIsComingAndLeadsBackToTheLobby) {
  Open();
  ASSERT_TRUE(RunToLobby(5));
  // Only "FourthLoading" is registered below, never "Fourth", so the loading screen asks for a
  // scene that doesn't exist.
  MachineRow fourth;
  fourth.title = "The fourth machine";
  fourth.scene = "Fourth";
  fourth.art = "lucky_farm";
  // The row is captured by value, as the builder is kept and runs when the scene is loaded.
  game->world().RegisterScene("FourthLoading", {[fourth] {
                                                  BuildMachineLoading(fourth, [](GameObject* go) {
                                                    return go->AddComponent<CSLFLoading>();
                                                  });
                                                },
                                                {}});
  CSLFLoading::state = CSLoadingState::In;
  game->world().LoadScene("FourthLoading");
  game->RunFor(0.5);
  EXPECT_FALSE(game->Find("Canvas/ComingSoon")->activeSelf()) << "hidden until the load is asked";
  // Makes 1.5 s in all: the board is still hidden at 0.5 s and must be up by now.
  game->RunFor(1.0);
  EXPECT_EQ(game->world().activeScene(), "FourthLoading");
  // Stricter than activeSelf: its parents must be active too, so the board is really on screen for
  // the tap below.
  ASSERT_TRUE(game->Find("Canvas/ComingSoon")->activeInHierarchy());
  EXPECT_TRUE(game->Logged("loading: no scene Fourth"));
  ASSERT_TRUE(game->Tap("Canvas/ComingSoon/Board/Lobby"));
  EXPECT_TRUE(game->RunUntil([&] { return game->world().activeScene() == "GameLobby"; }, 3));
}

}  // namespace
}  // namespace slots
