// The Classic Seven machine screen, "SevenSlots": the shared machine screen
// (scenes/MachineScreen.h, which lists the shared object paths) with the design
// data of assets/machines/classic_seven.json and the machine's own pieces:
//   Canvas/Background         its free-spin picture while they run
//   Canvas/Block 0, Block 1   the decorative pillars beside the reels, each with a sweeping Blick
//                             (left out in portrait: the reels take the window's width)
//   Canvas/BottomPanel/GambleSlot/Gamble
//                             after a win slides up out of its slot; opens the gamble
//   Canvas/WinAlert           three or more scatters: Ribbon, Title/Title, Board/Panel: Reward,
//                             Prize/FreeSpins/Text, Prize/Multiplier/Text, Prize/ExpandWild,
//                             Layout/Collect, Layout/Double
//   Canvas/Gamble, GambleAlert the card gamble (scenes/GamblePanel.h)
#include "scenes/AlertKit.h"
#include "scenes/Scenes.h"

#include <string>

#include "machines/cards/CSCSGamble.h"
#include "machines/classic_seven/CSCSBlock.h"
#include "machines/classic_seven/CSCSBottomPanel.h"
#include "machines/classic_seven/CSCSFreeGameInterface.h"
#include "machines/classic_seven/CSCSFreeGamePanel.h"
#include "machines/classic_seven/CSCSLoading.h"
#include "machines/classic_seven/CSCSReels.h"
#include "machines/classic_seven/CSCSSymbol.h"
#include "machines/classic_seven/CSCSTopPanel.h"
#include "machines/classic_seven/CSCSWinAlert.h"
#include "machines/lucky_farm/CSLFBGAlertBoard.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "platform/ui/RectMask.h"
#include "scenes/GamblePanel.h"
#include "scenes/MachineScenes.h"
#include "scenes/MachineScreen.h"
#include "scenes/SceneKit.h"
#include "scenes/ScreenFit.h"

namespace slots {
namespace {

using namespace kit;

// Pillars either side of the reels, a glint sweeping over each.
void BuildBlocks(MachineScreen& s) {
  for (int i = 0; i < 2; ++i) {
    const float x = (i == 0 ? -1.0f : 1.0f) * 750;
    const Vec2 size{250, 540};
    GameObject* block = Picture("Block " + std::to_string(i), s.canvas, "classic_seven/tile",
                                {x, screen::kReelsY}, size, Color::White());
    block->AddComponent<RectMask>();
    GameObject* blick = Picture("Blick", block, "common/shine", {0, 100 + size.y / 2}, {260, 140},
                                Color::Rgb(255, 255, 255, 0.7f));
    block->AddComponent<CSCSBlock>()->blick = Ref<GameObject>(blick);
    // Drawn behind the reels frame and the bars, over the backdrop.
    block->SetSiblingIndex(s.background->siblingIndex() + 1);
    s.canvas->GetComponent<ScreenFit>()->landscapeOnly.push_back(Ref<GameObject>(block));
  }
}

// The gamble button rests inside its slot, hidden below the slot's edge until a win.
CSBottomPanel* BottomPanel(MachineScreen& s, GameObject* bottom) {
  GameObject* slot = Make("GambleSlot", bottom, {480, -8}, {230, 110});
  slot->AddComponent<RectMask>();
  Button* gamble = MakeButton("Gamble", slot, "common/gamble", {0, 0}, {220, 100});
  gamble->gameObject()->tag(CSBottomPanel::kGambleTag);
  auto* panel = bottom->AddComponent<CSCSBottomPanel>();
  panel->gamble = Ref<Button>(gamble);
  panel->reels = Ref<CSReels>(s.reelsController);
  const Ref<CSCSBottomPanel> ref(panel);
  gamble->onClick.Add(ref, &CSCSBottomPanel::OnGamble);
  return panel;
}

void Own(MachineScreen& s) {
  BindInfo(s, static_cast<CSCSTopPanel*>(s.topPanel));
  auto* reels = static_cast<CSCSReels*>(s.reelsController);
  auto* bottom = static_cast<CSCSBottomPanel*>(s.bottomPanel);

  BonusWinAlertParts win = BonusWinAlertLayout("WinAlert", s.canvas);
  auto* alert = WireAlert<CSCSWinAlert>(win.alert, s.coins);
  alert->boardScript = Ref<CSLFBGAlertBoard>(win.board);
  alert->reels = Ref<CSReels>(reels);
  alert->payOnLeaving = true;
  reels->alert = Ref<CSCSWinAlert>(alert);

  BuildBlocks(s);
  GamblePanel gamble = BuildGamblePanel(s.canvas, bottom, s.coins);
  bottom->gambleGame = Ref<CSCSGamble>(gamble.gamble);

  auto* picture = s.background->AddComponent<CSCSFreeGameInterface>();
  picture->freeGameSprite = Assets::LoadSprite("classic_seven/background_free");
  picture->reels = Ref<CSReels>(reels);
}

void BuildSevenSlots() {
  MachineScreenDesign d;
  d.machine = "classic_seven";
  d.reels = [](MachineScreen&, GameObject* go) { return go->AddComponent<CSCSReels>(); };
  d.symbol = [](GameObject* go, const CSSymbolDesign& design) {
    go->AddComponent<CSCSSymbol>(design);
  };
  d.topPanel = [](MachineScreen&, GameObject* go) { return go->AddComponent<CSCSTopPanel>(); };
  d.bottomPanel = BottomPanel;
  d.freeGamePanel = [](MachineScreen&, GameObject* go) {
    return go->AddComponent<CSCSFreeGamePanel>();
  };
  d.own = Own;
  BuildMachineScreen(d);
}

[[maybe_unused]] const bool kScenes = AddMachineScenes(
    "classic_seven", {BuildSevenSlots, [](GameObject* go) {
                        return static_cast<CSLFLoading*>(go->AddComponent<CSCSLoading>());
                      }});

}  // namespace

}  // namespace slots
