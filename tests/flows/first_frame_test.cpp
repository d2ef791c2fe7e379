// A scene changed to during play is drawn first as it looks once its objects have
// started: never an unfinished frame (white tiles, blank labels, an open menu, a
// bet of 0) before its first update.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "HeadlessGame.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/ui/FrameSignature.h"

namespace slots {
namespace {

// Asks for a scene from inside a frame, as a tile or a back button does.
class SceneChange : public Component {
 public:
  std::string to;

 protected:
  void Update() override {
    if (!to.empty()) World::Current().LoadScene(std::exchange(to, {}));
  }
};

// The player's scenes (the developer's gallery, whose samples move from their first
// frame, is not one).
// Landscape and a phone held upright, whose layout is the screen's own.
TEST(FirstFrame, EverySceneIsDrawnFirstWithItsObjectsStartedAndLaidOut) {
  for (const auto& [w, h] : {std::pair{1280, 720}, {390, 844}})
    for (const char* scene : {"GameLobby", "SevenSlots", "LuckyFarm", "Zombieland",
                              "SevenSlotsLoading", "LuckyFarmLoading", "ZombielandLoading"}) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
      auto game = HeadlessGame::Open("GameLobby");
      game->pointer().SetScreenSize(w, h);
      ASSERT_TRUE(game->world().HasScene(scene));
      game->RunFor(1);
      game->world().Build(
          [&] { GameObject::Create("Changer")->AddComponent<SceneChange>()->to = scene; });
      game->Step();  // the frame that asks for the scene, which is built at its end
      ASSERT_EQ(game->world().activeScene(), scene);
      // What the window draws now, and after a frame in which no time passes: only
      // what the objects' start and first update do can tell them apart.
      const uint64_t first = FrameSignature(game->world());
      game->Step(0);
      EXPECT_EQ(first, FrameSignature(game->world())) << "the first frame drawn was unfinished";
    }
}

}  // namespace
}  // namespace slots
