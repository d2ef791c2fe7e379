// The Zombieland machine screen, "Zombieland": the shared machine screen
// (scenes/MachineScreen.h, which lists the shared object paths) with the design
// data of assets/machines/zombieland.json and the machine's own pieces:
//   Canvas/TopPanel/Settings  the settings button: opens Canvas/Settings
//   Canvas/BottomPanel/Gamble usable after a win (it never moves); opens the gamble
//   Canvas/StartAlert         three or more scatters: Ribbon, Title/Title, Board/Panel: Count
//                             ("Open 3 graves!"), Text, Layout/Collect (opens the graves)
//   Canvas/GravesAnchor/Graves
//                             the graves bonus, out of view above the screen until it
//                             slides in: Backdrop, Board (CSZLBonusGame): Title ("Graves
//                             left: 3"), Grave 0 .. Grave 4 (toggles; an opened one shows
//                             Open and holds Hand with Reward/Text)
//   Canvas/WinAlert           the graves' result: Board/Panel: Reward, Prize/FreeSpins/Text,
//                             Prize/Multiplier/Text, Layout/Collect, Layout/Double
//   Canvas/Gamble, GambleAlert the card gamble (scenes/GamblePanel.h)
// The top bar stays over the graves, moved down by half its height while they are in.
#include "scenes/AlertKit.h"
#include "scenes/Scenes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "machines/cards/CSCSGamble.h"
#include "machines/lucky_farm/CSLFBGAlertBoard.h"
#include "machines/zombieland/CSZLBGGrave.h"
#include "machines/zombieland/CSZLBGReward.h"
#include "machines/zombieland/CSZLBGStartAlert.h"
#include "machines/zombieland/CSZLBGWinAlert.h"
#include "machines/zombieland/CSZLBGZombieHand.h"
#include "machines/zombieland/CSZLBonusGame.h"
#include "machines/zombieland/CSZLBottomPanel.h"
#include "machines/zombieland/CSZLFreeGamePanel.h"
#include "machines/zombieland/CSZLLoading.h"
#include "machines/zombieland/CSZLReel.h"
#include "machines/zombieland/CSZLRules.h"
#include "machines/zombieland/CSZLSymbol.h"
#include "machines/zombieland/CSZLTopPanel.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Prefab.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "scenes/GamblePanel.h"
#include "scenes/MachineScenes.h"
#include "scenes/MachineScreen.h"
#include "scenes/SceneKit.h"
#include "scenes/ScreenFit.h"
#include "ui/CSSettingsPanel.h"

namespace slots {
namespace {

using namespace kit;

constexpr Vec2 kGrave{220, 260};
constexpr Vec2 kScreen{1920, 1080};

// The winning symbol's frame: one still picture over the symbol for the effect's
// life; the symbol swaps in its line's frame.
void RegisterFrameEffect() {
  PrefabLibrary::Current().Register("win_frame", [](GameObject* parent) {
    GameObject* go = GameObject::Create("win_frame", parent);
    go->transform().size({10, 10});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.duration = 1.0f;
    ps->main.startLifetime = MinMaxCurve::Const(1.0f);
    ps->main.startSpeed = MinMaxCurve::Const(0);
    ps->main.startSize = MinMaxCurve::Const(screen::kReels.x / 5 * screen::kReelScale);
    ps->main.startRotation = MinMaxCurve::Const(0);  // a frame stands upright
    ps->main.startColor = Color::White();
    ps->main.endColor = Color::Rgb(255, 255, 255, 0);
    ps->main.stopAction = ParticleSystem::StopAction::Destroy;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 1}};
    ps->shapeRadius = 0;
    ps->sprite = Assets::LoadSprite("zombieland/line_frame_1");
    return go;
  });
}

CSTopPanel* TopPanel(MachineScreen&, GameObject* top) {
  auto* panel = top->AddComponent<CSZLTopPanel>();
  Button* settings = MakeButton("Settings", top, "common/settings", {790, 2}, {84, 84});
  const Ref<CSZLTopPanel> ref(panel);
  settings->onClick.Add(ref, &CSZLTopPanel::OnSettings);
  return panel;
}

// The gamble button stands beside the bet; it only becomes usable or not.
CSBottomPanel* BottomPanel(MachineScreen& s, GameObject* bottom) {
  Button* gamble = MakeButton("Gamble", bottom, "common/gamble", {480, -8}, {220, 100});
  gamble->gameObject()->tag(CSBottomPanel::kGambleTag);
  gamble->interactable(false);
  auto* panel = bottom->AddComponent<CSZLBottomPanel>();
  panel->gambleButton = Ref<Button>(gamble);
  panel->reels = Ref<CSReels>(s.reelsController);
  const Ref<CSZLBottomPanel> ref(panel);
  gamble->onClick.Add(ref, &CSZLBottomPanel::OnGameble);
  return panel;
}

// A reward label: a sign above the hand with the reward's text, faded out.
Prefab RewardLabel(CSZLBGRewardTypes type, std::string text) {
  return [type, text](GameObject* parent) {
    GameObject* go = Picture("Reward", parent, "zombieland/reward_sign", {0, 150}, {200, 100});
    go->AddComponent<CanvasGroup>()->alpha(0);
    Text<RichLabel>("Text", go, text, {0, 4}, {180, 70}, 28, kGold);
    go->AddComponent<CSZLBGReward>()->type = type;
    return go;
  };
}

Prefab Hand(const CSZLHandDesign& design, const CSZLBonusDesign& bonus) {
  std::vector<Prefab> rewards;
  for (CSZLBGRewardTypes t : design.rewards)
    rewards.push_back(RewardLabel(t, bonus.labels[static_cast<size_t>(t)]));
  const CSAnimationData frames = design.animationData;
  return [frames, rewards](GameObject* parent) {
    GameObject* go = Picture("Hand", parent, frames.frames.front(), {0, 0}, kGrave);
    auto* hand = go->AddComponent<CSZLBGZombieHand>();
    hand->animationData = frames;
    hand->rewards = rewards;
    return go;
  };
}

CSZLBonusGame* BuildGraves(MachineScreen& s, const CSZLBonusDesign& design) {
  // Resting at 0 the board stands a screen above the middle, out of view; it
  // comes in to minus its height.
  GameObject* anchor = Make("GravesAnchor", s.canvas, {0, kScreen.y}, {10, 10});
  GameObject* graves = Make("Graves", anchor, {0, 0}, kScreen);
  // In portrait ScreenFit scales the board to the window's width; the anchor's travel
  // then grows with the taller canvas, so the parked board stays out of view above it
  // and still comes in to the middle.
  s.canvas->GetComponent<ScreenFit>()->arrange = [anchor = Ref<GameObject>(anchor),
                                                  graves = Ref<GameObject>(graves)](ScreenFit& fit,
                                                                                    bool portrait) {
    if (!anchor || !graves) return;
    if (!portrait) {
      graves->transform().localScale({1, 1, 1});
      return;
    }
    const float scale = anchor->transform().localScale().x;
    const float travel =
        std::max(kScreen.y, fit.gameObject()->transform().size().y / 2 + scale * kScreen.y / 2);
    const float a = travel / kScreen.y;
    fit.Place(anchor.get(), {0, travel}, a);
    graves->transform().localScale({scale / a, scale / a, 1});
  };
  // Takes every tap while in view, so nothing beneath moves during the bonus.
  Picture("Backdrop", graves, "zombieland/bonus_background", {0, 0}, {kScreen.x + 600, kScreen.y})
      ->GetComponent<Image>()
      ->raycastTarget = true;
  GameObject* board = Picture("Board", graves, "zombieland/graves_board", {0, -60}, {1500, 700});
  board->AddComponent<CanvasGroup>();
  auto* title = Text<RichLabel>("Title", board, "Graves left: 0", {0, 290}, {900, 80}, 52, kGold);

  std::vector<Prefab> hands;
  for (const CSZLHandDesign& h : design.hands) hands.push_back(Hand(h, design));
  auto* bonus = board->AddComponent<CSZLBonusGame>();
  const float gap = 1340.0f / static_cast<float>(design.graves);
  for (int32_t i = 0; i < design.graves; ++i) {
    const float x = gap * (static_cast<float>(i) - static_cast<float>(design.graves - 1) / 2);
    GameObject* grave =
        Make("Grave " + std::to_string(i), board, {x, -70 + (i % 2 == 0 ? -30.0f : 30.0f)}, kGrave);
    Image* closed = AddImage(grave, "zombieland/grave_closed", Color::White(), true);
    auto* toggle = grave->AddComponent<Toggle>();
    toggle->graphic = AddImage(Make("Open", grave, {0, 0}, kGrave), "zombieland/grave_opened");
    // The opened grave replaces the closed one; the closed picture still takes the taps.
    toggle->onValueChanged.Add(
        closed, [](Image& shut, bool open) { shut.color(open ? Color::Clear() : Color::White()); });
    auto* g = grave->AddComponent<CSZLBGGrave>();
    g->animations = hands;
    bonus->graves.emplace_back(g);
  }
  bonus->selectCount = Ref<RichLabel>(title);
  bonus->hud = Ref<GameObject>(s.top);
  bonus->game = Ref<GameObject>(graves);
  // Over the bottom bar and under the top bar, which stays in view over the graves.
  anchor->SetSiblingIndex(s.top->siblingIndex());
  s.bottom->SetSiblingIndex(anchor->siblingIndex());
  return bonus;
}

CSZLBGStartAlert* BuildStartAlert(MachineScreen& s) {
  AlertParts a = AlertLayout("StartAlert", s.canvas, "common/title_bonus_game");
  a.reward->gameObject()->SetActive(false);
  a.doubleButton->gameObject()->SetActive(false);
  Label* count = Text("Count", a.panel, "Open 3 graves!", {0, 95}, {560, 70}, 52, kGold);
  Text("Text", a.panel, "The dead hold coins, free spins and multipliers.", {0, 20}, {520, 80}, 28,
       kText)
      ->wrap = true;
  auto* alert = a.root->AddComponent<CSZLBGStartAlert>();
  alert->countLabel = Ref<Label>(count);
  alert->ribbon = Ref<GameObject>(a.ribbon);
  alert->title = Ref<GameObject>(a.title);
  alert->board = Ref<GameObject>(a.board);
  alert->canvas = Ref<CanvasGroup>(a.root->GetComponent<CanvasGroup>());
  alert->innerCanvas = Ref<CanvasGroup>(a.board->GetComponent<CanvasGroup>());
  const Ref<CSZLBGStartAlert> ref(alert);
  a.collect->onClick.Add(ref, &CSZLBGStartAlert::OnCollect);
  return alert;
}

void Own(MachineScreen& s, const CSZLBonusDesign& design) {
  auto* top = static_cast<CSZLTopPanel*>(s.topPanel);
  BindInfo(s, top);
  top->settings = Ref<CSSettingsPanel>(s.settings);
  static_cast<CSZLTopPanel*>(s.topPanel)->settings = Ref<CSSettingsPanel>(s.settings);
  auto* reels = static_cast<CSZLReel*>(s.reelsController);
  auto* bottom = static_cast<CSZLBottomPanel*>(s.bottomPanel);
  RegisterFrameEffect();

  CSZLBonusGame* bonus = BuildGraves(s, design);
  CSZLBGStartAlert* start = BuildStartAlert(s);
  start->bonusGame = Ref<CSZLBonusGame>(bonus);
  start->reels = Ref<CSReels>(reels);
  reels->alert = Ref<CSZLBGStartAlert>(start);

  BonusWinAlertParts win = BonusWinAlertLayout("WinAlert", s.canvas);
  win.board->expandWild(false);
  auto* alert = WireAlert<CSZLBGWinAlert>(win.alert, s.coins);
  alert->boardScript = Ref<CSLFBGAlertBoard>(win.board);
  alert->bonusGame = Ref<CSZLBonusGame>(bonus);
  alert->reels = Ref<CSReels>(reels);
  bonus->alert = Ref<CSZLBGWinAlert>(alert);

  GamblePanel gamble = BuildGamblePanel(s.canvas, bottom, s.coins);
  bottom->gamble = Ref<CSZLGamble>(gamble.gamble);
}

void BuildZombieland() {
  const CSZLBonusDesignLoad load = CSZLRules::LoadDesign();
  if (!load) {
    Debug::LogError(load.error());
    return;
  }
  const auto design = std::make_shared<const CSZLBonusDesign>(*load);
  std::vector<Sprite> frames;
  for (const std::string& name : design->lineFrames) frames.push_back(Assets::LoadSprite(name));

  MachineScreenDesign d;
  d.machine = "zombieland";
  d.reels = [](MachineScreen&, GameObject* go) { return go->AddComponent<CSZLReel>(); };
  d.symbol = [frames](GameObject* go, const CSSymbolDesign& symbols) {
    go->AddComponent<CSZLSymbol>(symbols)->paylineFrameTextures = frames;
  };
  d.topPanel = TopPanel;
  d.bottomPanel = BottomPanel;
  d.freeGamePanel = [](MachineScreen&, GameObject* go) {
    return go->AddComponent<CSZLFreeGamePanel>();
  };
  d.own = [design](MachineScreen& s) { Own(s, *design); };
  BuildMachineScreen(d);
}

[[maybe_unused]] const bool kScenes = AddMachineScenes(
    "zombieland", {BuildZombieland, [](GameObject* go) {
                     return static_cast<CSLFLoading*>(go->AddComponent<CSZLLoading>());
                   }});

}  // namespace

}  // namespace slots
