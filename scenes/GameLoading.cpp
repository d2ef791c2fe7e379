// The start-up scene, "GameLoading": the long-lived services are made here,
// the online services start while the bar fills, and the lobby follows.
//
// Object paths: Services; Canvas/Background, Canvas/Logo, Canvas/Caption,
//   Canvas/Progress (CSLFProgressBar): Bar, Text; Canvas/Loading (CSGameLoading).
#include "lobby/CSGameLoading.h"
#include "machines/lucky_farm/CSLFProgressBar.h"
#include "platform/World.h"
#include "scenes/MachineScreen.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenFit.h"

namespace slots {
namespace {

using namespace kit;

void BuildGameLoading() {
  BuildServices();
  GameObject* canvas = BuildCanvas();
  GameObject* background = Picture("Background", canvas, "lobby/background", {0, 0}, {1920, 1080});
  canvas->GetComponent<ScreenFit>()->cover = {Ref<GameObject>(background)};
  Picture("Logo", canvas, "lobby/logo", {0, 140}, {900, 330});
  Text("Caption", canvas, "LOADING", {0, -150}, {600, 60}, 44, kGold);
  CSLFProgressBar* bar = BuildProgressBar(canvas, -230);
  GameObject* go = GameObject::Create("Loading", canvas);
  go->AddComponent<CSGameLoading>()->progressBar = Ref<CSLFProgressBar>(bar);
}

}  // namespace

void RegisterGameLoading(World& world) {
  world.RegisterScene(kFirstScene, {[] { BuildGameLoading(); }, {}});
}

}  // namespace slots
