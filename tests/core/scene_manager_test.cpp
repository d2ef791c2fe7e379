// The background scene load: the release of unused assets fills the first half
// of the progress, the scene's own loading the second.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessGame.h"
#include "core/CSGameManager.h"
#include "core/CSSceneManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace slots {
namespace {

class SceneManagerLoad : public ::testing::Test {
 protected:
  // Both scenes are registered before the manager is built. The order of registration sets the
  // build index that the load by number uses, so a scene added in front of these two would shift
  // it.
  void SetUp() override {
    // Six pictures: the scene's half of the progress moves over two frames.
    game.world().RegisterScene("Target", {[] { GameObject::Create("Built"); },
                                          {"common/coin", "common/spin", "common/stop", "common/ok",
                                           "common/info", "common/close"}});
    game.world().RegisterScene("Other", {[] { GameObject::Create("Other"); }, {}});
    game.world().Build(
        [&] { manager = GameObject::Create("Services")->AddComponent<CSSceneManager>(); });
  }
  // Builds a callback that captures the fixture, so it must not be called after the test has
  // ended. Each call appends its progress value, and only calls with completed set are counted.
  CSSceneManager::ProgressCallback Record() {
    return [this](float p, bool completed) {
      progress.push_back(p);
      if (completed) ++completions;
    };
  }

  HeadlessGame game;
  CSSceneManager* manager = nullptr;
  std::vector<float> progress;
  int completions = 0;
};

TEST_F(SceneManagerLoad, ProgressRisesThroughTheHalvesAndTheSceneReplacesTheCurrentOne) {
  manager->LoadScene("Target", Record());
  EXPECT_TRUE(game.RunUntil([&] { return game.world().activeScene() == "Target"; }, 1));
  EXPECT_TRUE(game.Find("Built"));
  EXPECT_TRUE(game.Find("Services")) << "the manager's object survives the change";
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress[0], 0);
  EXPECT_FLOAT_EQ(progress[1], 0.5f) << "released, the scene load not yet started";
  // Starts at 1 because each value is compared with the one before it. Equal neighbours are
  // allowed, as a load may report the same progress twice.
  for (size_t i = 1; i < progress.size(); ++i) {
    EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_LE(progress[i], 1.0f);
  }
  EXPECT_EQ(completions, 0) << "the callback never says completed; it is cleared instead";
  EXPECT_FALSE(manager->loading());
  EXPECT_TRUE(game.Logged("completed"));
  // The count is taken once the load is over, so a single late call in the next half second would
  // show.
  const size_t calls = progress.size();
  game.RunFor(0.5);
  EXPECT_EQ(progress.size(), calls);
}

TEST_F(SceneManagerLoad, ASecondRequestWhileLoadingIsDroppedAndALaterOneRuns) {
  manager->LoadScene("Target", Record());
  // This callback fails the test if it is ever called, which catches a request that is queued as
  // well as one that replaces the running load.
  manager->LoadScene("Other", [](float, bool) { ADD_FAILURE() << "dropped request called"; });
  ASSERT_TRUE(game.RunUntil([&] { return !manager->loading(); }, 1));
  game.Step();
  EXPECT_EQ(game.world().activeScene(), "Target");
  manager->LoadScene(1, nullptr);  // by build index: "Other" was registered second
  EXPECT_TRUE(game.RunUntil([&] { return game.world().activeScene() == "Other"; }, 1));
}

TEST_F(SceneManagerLoad, ASceneNotInTheGameIsIgnored) {
  manager->LoadScene("Nowhere", Record());
  EXPECT_FALSE(manager->loading());
  game.RunFor(0.5);
  EXPECT_TRUE(progress.empty());
  manager->LoadScene("Other", Record());  // and the manager is free for the next one
  EXPECT_TRUE(game.RunUntil([&] { return game.world().activeScene() == "Other"; }, 1));
}

TEST_F(SceneManagerLoad, TheShortestLoadHoldsTheNewSceneBack) {
  manager->minsec(0.9f);
  manager->LoadScene("Other", Record());
  // The minimum is 0.9 seconds, so at 0.85 the load reports 1.0 while the old scene is still
  // active. The next wait allows 0.2 more, so the change has to come by about 1.05.
  game.RunFor(0.85);
  EXPECT_NE(game.world().activeScene(), "Other");
  EXPECT_FLOAT_EQ(progress.back(), 1.0f) << "loaded, waiting";
  EXPECT_TRUE(game.RunUntil([&] { return game.world().activeScene() == "Other"; }, 0.2));
}

TEST(GameManager, RunsAtSixtyFramesASecondFromItsCreation) {
  HeadlessGame game;
  // A different rate is set first, so the 60 read afterwards must come from building the manager.
  // No frame is stepped in between.
  Time::targetFrameRate(30);
  game.world().Build([] { GameObject::Create("Services")->AddComponent<CSGameManager>(); });
  EXPECT_EQ(Time::targetFrameRate(), 60);
}

}  // namespace
}  // namespace slots
