// The lobby until the full one: the balance, the way to the machines and, on
// the first launch, the welcome bonus.
#include "lobby/CSAlertWellcome.h"
#include "lobby/CSGameLobby.h"
#include "machines/lucky_farm/CSLFLoading.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "scenes/MachineScreen.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenFit.h"

namespace slots {
namespace {

using namespace kit;

//   Canvas/Coins (CSBankCoinPanel): Plate, Icon, Text; Canvas/Board: Title, Text,
//   SevenSlots (button); Canvas/WelcomeAlert (CSAlertWellcome): .../Layout/Collect.
void BuildGameLobby() {
  BuildServices();
  GameObject* canvas = BuildCanvas();
  GameObject* effects = Make("Effects", nullptr, {0, 0}, {10, 10});
  GameObject* background =
      Picture("Background", canvas, "classic_seven/background", {0, 0}, {1920, 1080});
  GameObject* coins = Make("Coins", canvas, {0, 400}, {360, 76});
  Picture("Plate", coins, "common/value_plate", {20, 0}, {320, 70});
  GameObject* coinIcon = Picture("Icon", coins, "common/coin", {-150, 0}, {84, 84});
  Label* coinText = Text("Text", coins, "0", {30, 2}, {260, 60}, 42, kGold);
  auto* bank = coins->AddComponent<CSBankCoinPanel>();
  bank->text = Ref<Label>(coinText);
  bank->coinIcon = Ref<GameObject>(coinIcon);
  bank->particle = Ref<ParticleSystem>(Effect("CoinParticle", effects, "common/coin_particle", 1.0f,
                                              14, Color::White(), Color::White()));

  GameObject* board = Picture("Board", canvas, "common/panel", {0, -40}, {1000, 620});
  Text("Title", board, "LOBBY", {0, 200}, {900, 90}, 70, kGold);
  Text("Text", board, "The lobby comes in a later update.", {0, 60}, {900, 60}, 40);
  Button* seven = MakeButton("SevenSlots", board, "common/play", {-200, -140}, {320, 124});
  Text("Caption", seven->gameObject(), "CLASSIC SEVEN", {0, -90}, {360, 40}, 30, kGold);
  seven->onClick.Add([] {
    CSLFLoading::state = CSLoadingState::In;
    World::Current().LoadScene("SevenSlotsLoading");
  });
  Button* farm = MakeButton("LuckyFarm", board, "common/play", {200, -140}, {320, 124});
  Text("Caption", farm->gameObject(), "LUCKY FARM", {0, -90}, {360, 40}, 30, kGold);
  farm->onClick.Add([] {
    CSLFLoading::state = CSLoadingState::In;
    World::Current().LoadScene("LuckyFarmLoading");
  });

  AlertParts a = AlertLayout("WelcomeAlert", canvas, "common/title_welcome");
  auto* welcome = WireAlert<CSAlertWellcome>(a, bank);
  auto* lobby = canvas->AddComponent<CSGameLobby>();
  lobby->wellcomeAlert = Ref<CSAlertWellcome>(welcome);
  // 200 spins at the smallest bet: enough to find the bonus once or twice.
  lobby->wellcomeBonus = 20000;
  effects->SetParent(canvas);
  canvas->GetComponent<ScreenFit>()->cover = {Ref<GameObject>(background)};
}

}  // namespace

void RegisterGameLobby(World& world) {
  world.RegisterScene("GameLobby", {[] { BuildGameLobby(); }, {}});
}

}  // namespace slots
