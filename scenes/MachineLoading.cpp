// The loading scenes between the lobby and each machine, both ways: the
// machine's backdrop and logo and a bar that fills. A machine that is not in
// the game yet says so on its loading screen and offers the way back.
//
// Object paths: Canvas/Background, Canvas/Logo, Canvas/Caption,
//   Canvas/Progress (CSLFProgressBar): Bar, Text; Canvas/Loading (the loading
//   screen); Canvas/ComingSoon: Board/Title, Board/Text, Board/Lobby.
#include <string>

#include "machines/classic_seven/CSCSLoading.h"
#include "machines/lucky_farm/CSLFLoading.h"
#include "machines/lucky_farm/CSLFProgressBar.h"
#include "machines/zombieland/CSZLLoading.h"
#include "platform/World.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenFit.h"
#include "scenes/ScreenParts.h"

namespace slots {
namespace {

using namespace kit;

template <class L>
void BuildMachineLoading(const std::string& art, const std::string& title) {
  GameObject* canvas = BuildCanvas();
  GameObject* background = Picture("Background", canvas, art + "/background", {0, 0}, {1920, 1080});
  canvas->GetComponent<ScreenFit>()->cover = {Ref<GameObject>(background)};
  Picture("Logo", canvas, art + "/logo", {0, 120}, {696, 255});
  Text("Caption", canvas, "LOADING", {0, -120}, {600, 60}, 44, kGold);
  CSLFProgressBar* bar = BuildProgressBar(canvas, -200);

  GameObject* soon = Make("ComingSoon", canvas, {0, 0}, {4000, 4000});
  AddImage(soon, "", kShade, true);  // nothing beneath takes a tap
  GameObject* board = Picture("Board", soon, "common/panel", {0, -20}, {960, 500});
  Text("Title", board, "COMING SOON", {0, 150}, {860, 90}, 70, kGold);
  Text("Text", board, title + " is on its way.", {0, 50}, {860, 56}, 38);
  Text("More", board, "It opens here in a coming update.", {0, -5}, {860, 56}, 34, kDim);
  // OK leads back to the lobby.
  Button* lobby = MakeButton("Lobby", board, "common/ok", {0, -140}, {264, 115});

  GameObject* go = GameObject::Create("Loading", canvas);
  auto* loading = go->AddComponent<L>();
  loading->progressBar = Ref<CSLFProgressBar>(bar);
  loading->comingSoon = Ref<GameObject>(soon);
  const Ref<CSLFLoading> ref(loading);
  lobby->onClick.Add([ref] {
    if (ref) ref->OnBack();
  });
}

}  // namespace

void RegisterMachineLoadings(World& world) {
  world.RegisterScene(
      "SevenSlotsLoading",
      {[] { BuildMachineLoading<CSCSLoading>("classic_seven", "Classic Seven"); }, {}});
  world.RegisterScene("LuckyFarmLoading",
                      {[] { BuildMachineLoading<CSLFLoading>("lucky_farm", "Lucky Farm"); }, {}});
  world.RegisterScene("ZombielandLoading",
                      {[] { BuildMachineLoading<CSZLLoading>("zombieland", "Zombieland"); }, {}});
}

}  // namespace slots
