// The Lucky Farm machine screen, "LuckyFarm": the shared machine screen
// (scenes/MachineScreen.h, which lists the shared object paths) with the design
// data of assets/machines/lucky_farm.json and the machine's own pieces:
//   Canvas/StartAlert         three or more scatters: Ribbon, Title/Title, Board/Panel: Text,
//                             Layout/Start (opens the mill)
//   Canvas/BonusGame          the mill bonus game (CSLFBonusGame, CanvasGroup):
//     Mill                    the turning wheel (CSLFBGMill): Wheel, Slot 0 .. Slot n-1
//                             (CSLFBGReward: Icon, Text)
//     Arrow 0 .. Arrow 3      the fixed arrows (CSLFBGArrow): Glow
//     Counters                Coins/Text, Multiplier/Text, FreeSpins/Text, MillSpins,
//                             MillArrows, ExpandWild, Tutorial (the hint)
//     Spin                    one turn of the mill
//     Help                    opens MillInfo
//   Canvas/WinAlert           the mill's result: Board/Panel: Reward, Prize/FreeSpins/Text,
//                             Prize/Multiplier/Text, Prize/ExpandWild, Layout/Collect,
//                             Layout/Double
//   Canvas/MillInfo           the mill's rules (CSLFInfo): Board, Board/Close
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "machines/MachineCatalog.h"
#include "machines/lucky_farm/CSLFBGAlertBoard.h"
#include "machines/lucky_farm/CSLFBGArrow.h"
#include "machines/lucky_farm/CSLFBGMill.h"
#include "machines/lucky_farm/CSLFBGReward.h"
#include "machines/lucky_farm/CSLFBGStartAlert.h"
#include "machines/lucky_farm/CSLFBSWinAlert.h"
#include "machines/lucky_farm/CSLFBonusGame.h"
#include "machines/lucky_farm/CSLFBottomPanel.h"
#include "machines/lucky_farm/CSLFFreeGamePanel.h"
#include "machines/lucky_farm/CSLFInfo.h"
#include "machines/lucky_farm/CSLFLoading.h"
#include "machines/lucky_farm/CSLFReels.h"
#include "machines/lucky_farm/CSLFRules.h"
#include "machines/lucky_farm/CSLFSymbol.h"
#include "machines/lucky_farm/CSLFTopPanel.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/AlertKit.h"
#include "scenes/MachineScenes.h"
#include "scenes/MachineScreen.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenFit.h"

namespace slots {
namespace {

using namespace kit;

// Between the top and bottom bars, which stay over the bonus game.
constexpr Vec2 kMillAt{-330, 10};
constexpr float kWheel = 640;        // the wheel's diameter
constexpr float kSlotRadius = 289;   // the bumps of the wheel's ring
constexpr float kArrowRadius = 385;  // the arrows stand outside the ring

// What a slot shows: its picture and its amount.
struct SlotLook {
  const char* sprite;
  const char* text;
};
SlotLook LookOf(CSLFBGRewardTypes type) {
  switch (type) {
    case CSLFBGRewardTypes::Coins_500:
      return {"lucky_farm/reward_coins", "500"};
    case CSLFBGRewardTypes::Coins_1000:
      return {"lucky_farm/reward_coins", "1000"};
    case CSLFBGRewardTypes::Coins_2000:
      return {"lucky_farm/reward_coins", "2000"};
    case CSLFBGRewardTypes::Coins_3000:
      return {"lucky_farm/reward_coins", "3000"};
    case CSLFBGRewardTypes::FreeSpins_2:
      return {"lucky_farm/reward_free_spins", "+2"};
    case CSLFBGRewardTypes::FreeSpins_5:
      return {"lucky_farm/reward_free_spins", "+5"};
    case CSLFBGRewardTypes::FreeSpins_10:
      return {"lucky_farm/reward_free_spins", "+10"};
    case CSLFBGRewardTypes::Multiplier_1:
      return {"lucky_farm/reward_multiplier", "X+1"};
    case CSLFBGRewardTypes::Multiplier_2:
      return {"lucky_farm/reward_multiplier", "X+2"};
    case CSLFBGRewardTypes::MillSpins_1:
      return {"lucky_farm/reward_mill_spin", "+1"};
    case CSLFBGRewardTypes::MillArrow_1:
      return {"lucky_farm/reward_mill_arrow", "+1"};
    case CSLFBGRewardTypes::ExpandWild:
      return {"lucky_farm/reward_expand_wild", "WILD"};
  }
  return {"lucky_farm/reward_coins", ""};
}

// Slot k stands at 90 - k * 360/n degrees (clockwise from the top); arrow i
// over slot 3i when the wheel is at rest.
Vec2 OnCircle(float degrees, float radius) {
  const float a = degrees * std::numbers::pi_v<float> / 180.0f;
  return {radius * std::cos(a), radius * std::sin(a)};
}

CSLFBGMill* BuildMill(GameObject* game, const CSLFMillDesign& design) {
  Picture("MillBody", game, "lucky_farm/mill_body", kMillAt + Vec2{0, -110}, {440, 568});
  GameObject* millObject = Make("Mill", game, kMillAt, {kWheel, kWheel});
  Picture("Wheel", millObject, "lucky_farm/mill_wheel", {0, 0}, {kWheel, kWheel});
  auto* mill = millObject->AddComponent<CSLFBGMill>();
  const auto n = static_cast<float>(design.slots.size());
  for (size_t k = 0; k < design.slots.size(); ++k) {
    const float degrees = 90.0f - static_cast<float>(k) * 360.0f / n;
    GameObject* slot = Picture("Slot " + std::to_string(k), millObject, "lucky_farm/mill_slot",
                               OnCircle(degrees, kSlotRadius), {92, 92});
    // Upright at the top: the slot turns with its place on the ring.
    slot->transform().localRotation(degrees - 90.0f);
    const SlotLook look = LookOf(design.slots[k]);
    Picture("Icon", slot, look.sprite, {0, 11}, {54, 54});
    Text("Text", slot, look.text, {0, -26}, {90, 28}, 24, Color::Rgb(90, 40, 0));
    slot->AddComponent<CSLFBGReward>()->type = design.slots[k];
    mill->rewards.emplace_back(slot);
  }
  for (int32_t i = 0; i < design.arrows; ++i) {
    const float degrees = 90.0f - static_cast<float>(3 * i) * 360.0f / n;
    GameObject* arrow = Make("Arrow " + std::to_string(i), game,
                             kMillAt + OnCircle(degrees, kArrowRadius), {80, 104});
    // Pointing at the wheel's centre.
    arrow->transform().localRotation(degrees - 90.0f);
    GameObject* glow = Picture("Glow", arrow, "lucky_farm/mill_arrow_glow", {0, 0}, {112, 136},
                               Color{1.0f, 0.9504018f, 0.0f, 0.0f});
    AddImage(arrow, "lucky_farm/mill_arrow");
    arrow->AddComponent<CSLFBGArrow>()->glow = Ref<GameObject>(glow);
    arrow->SetActive(i == 0);
    mill->arrows.emplace_back(arrow);
  }
  return mill;
}

// A counter on the right of the mill: a picture, the number on it, a caption.
Label* Counter(const std::string& name, GameObject* parent, std::string_view sprite,
               const std::string& caption, Vec2 at, GameObject** object) {
  GameObject* go = Picture(name, parent, sprite, at, {130, 130});
  Text("Caption", go, caption, {0, -86}, {240, 30}, 24, kDim);
  *object = go;
  return Text("Text", go, "0", {0, -2}, {120, 60}, 44, kText);
}

CSLFBonusGame* BuildBonusGame(MachineScreen& s, const CSLFMillDesign& design) {
  GameObject* game = Make("BonusGame", s.canvas, {0, 0}, {1920, 1080});
  AddImage(game, "lucky_farm/bonus_background", Color::White(), true)->opaque = true;
  game->AddComponent<CanvasGroup>();
  Picture("Title", game, "common/title_bonus_game", {480, 355}, {500, 102});
  CSLFBGMill* mill = BuildMill(game, design);

  GameObject* counters = Picture("Counters", game, "common/panel", {480, 40}, {640, 500});
  GameObject *coins, *mult, *spins, *wild;
  Label* coinText =
      Counter("Coins", counters, "lucky_farm/reward_coins", "COINS", {-210, 130}, &coins);
  Label* multText =
      Counter("Multiplier", counters, "common/multiplier_badge", "MULTIPLIER", {0, 130}, &mult);
  Label* spinsText =
      Counter("FreeSpins", counters, "common/free_spins_badge", "FREE SPINS", {210, 130}, &spins);
  wild = Picture("ExpandWild", counters, "common/expand_wild_badge", {0, -60}, {110, 110});
  Text("Caption", wild, "EXPANDING WILD", {0, -74}, {280, 30}, 24, kDim);
  Label* millSpins =
      Text("MillSpins", counters, "Mill \nSpins: 0", {-200, -60}, {220, 100}, 34, kGold);
  millSpins->wrap = true;
  Label* millArrows =
      Text("MillArrows", counters, "Mill \nArrows: 1", {200, -60}, {220, 100}, 34, kGold);
  millArrows->wrap = true;
  for (GameObject* go : {coins, mult, spins, wild}) go->SetActive(false);

  Button* spin = MakeButton("Spin", game, "lucky_farm/mill_spin_button", {480, -305}, {170, 170});
  GameObject* tutorial = Text("Tutorial", counters, "Every arrow wins the reward it points at",
                              {0, -195}, {580, 40}, 24, kText)
                             ->gameObject();
  Button* help = MakeButton("Help", game, "common/info", {850, 355}, {84, 84});

  auto* bonus = game->AddComponent<CSLFBonusGame>();
  bonus->mill = Ref<CSLFBGMill>(mill);
  bonus->tutorial = Ref<GameObject>(tutorial);
  bonus->coinLabel = Ref<Label>(coinText);
  bonus->coinEnable = Ref<GameObject>(coins);
  bonus->multiplierLabel = Ref<Label>(multText);
  bonus->multilierEnable = Ref<GameObject>(mult);
  bonus->freeSpinsLabel = Ref<Label>(spinsText);
  bonus->freeSpinsEnable = Ref<GameObject>(spins);
  bonus->millSpinLabel = Ref<Label>(millSpins);
  bonus->millArrowsLabel = Ref<Label>(millArrows);
  bonus->expandWildObject = Ref<GameObject>(wild);
  bonus->coinPanel = Ref<CSBankCoinPanel>(s.coins);
  const Ref<CSLFBonusGame> ref(bonus);
  spin->onClick.Add(ref, &CSLFBonusGame::OnSpin);

  // The mill's rules, over the bonus game.
  GameObject* overlay = Overlay("MillInfo", s.canvas, {1100, 700}, "common/panel");
  GameObject* board = overlay->Find("Board");
  Text("Title", board, "THE MILL", {0, 270}, {900, 80}, 60, kGold);
  const char* rules[] = {
      "Every turn pays the reward under each arrow.",
      "Coins are paid when you collect.",
      "Free spins and the multiplier play on the reels.",
      "A mill spin turns the mill once more.",
      "An arrow joins this very turn, up to four.",
      "The expanding wild grows over its reel in the free spins.",
  };
  for (size_t i = 0; i < std::size(rules); ++i)
    Text("Rule " + std::to_string(i), board, rules[i], {0, 160 - 70 * static_cast<float>(i)},
         {1000, 50}, 32, kText);
  Button* close = MakeButton("Close", board, "common/close", {500, 300}, {88, 88});
  auto* info = overlay->AddComponent<CSLFInfo>();
  info->board = Ref<GameObject>(board);
  info->duration = 0.35f;
  const Ref<CSLFInfo> infoRef(info);
  help->onClick.Add(infoRef, [](CSLFInfo& i) { i.Appear(); });
  close->onClick.Add(infoRef, &CSLFInfo::OnClose);
  return bonus;
}

CSLFBGStartAlert* BuildStartAlert(MachineScreen& s) {
  AlertParts a = AlertLayout("StartAlert", s.canvas, "common/title_bonus_game");
  // The start alert has no reward to double: its one button starts the mill.
  a.doubleButton->gameObject()->SetActive(false);
  a.collect->gameObject()->SetActive(false);
  a.reward->text("");
  // Inside the board's frame (at 48 it ran onto the rim).
  Text("Text", a.panel, "THE MILL IS TURNING!", {0, 60}, {560, 70}, 40, kGold);
  Button* start = MakeButton("Start", a.panel->Find("Layout"), "common/start", {0, 0}, {270, 99});
  auto* alert = a.root->AddComponent<CSLFBGStartAlert>();
  alert->ribbon = Ref<GameObject>(a.ribbon);
  alert->title = Ref<GameObject>(a.title);
  alert->board = Ref<GameObject>(a.board);
  alert->canvas = Ref<CanvasGroup>(a.root->GetComponent<CanvasGroup>());
  alert->innerCanvas = Ref<CanvasGroup>(a.board->GetComponent<CanvasGroup>());
  const Ref<CSLFBGStartAlert> ref(alert);
  start->onClick.Add(ref, &CSLFBGStartAlert::OnStart);
  return alert;
}

// Upright, the mill's pieces side by side would shrink to a stamp: the title, the mill
// with its arrows, the counters and Spin stand in a column under the top bar instead, the
// backdrop over the whole window.
void ArrangeMillUpright(ScreenFit& fit, GameObject* game) {
  auto height = [](const std::vector<ScreenFit::Pin>& pins) {
    return pins.empty() || !pins[0].object ? 0.0f : pins[0].object->transform().size().y;
  };
  const float hi = fit.safeMax().y - height(fit.top), lo = fit.safeMin().y;
  const float width = fit.safeMax().x - fit.safeMin().x;
  constexpr Vec2 kColumn{900, 1780};
  const float scale =
      std::min({1.2f, (width - 40) / kColumn.x, std::max(0.1f, hi - lo - 40) / kColumn.y});
  const Vec2 at{(fit.safeMin().x + fit.safeMax().x) / 2, (hi + lo) / 2};
  fit.Place(game, at, scale);
  // Covering the canvas from the column's middle, off the canvas's own.
  const Vec2 canvas = fit.gameObject()->transform().size();
  game->transform().size({(std::max(canvas.x, canvas.y * 16 / 9) + 2 * std::abs(at.x)) / scale,
                          (std::max(canvas.y, canvas.x * 9 / 16) + 2 * std::abs(at.y)) / scale});
  // Top to bottom from the column's top, 890 units above its middle.
  constexpr Vec2 kMillUpright{0, 371};
  const Vec2 by = kMillUpright - kMillAt;
  for (size_t i = 0; i < game->childCount(); ++i) {
    GameObject* go = game->child(i);
    const std::string& name = go->name();
    const Vec3 at = go->transform().localPosition();
    if (name == "Title")
      fit.Place(go, {0, 839});
    else if (name == "Help")
      fit.Place(go, {370, 839});
    else if (name == "Counters")
      fit.Place(go, {0, -356});
    else if (name == "Spin")
      fit.Place(go, {0, -731});
    else if (name == "Mill" || name == "MillBody" || name.rfind("Arrow ", 0) == 0)
      fit.Place(go, Vec2{at.x, at.y} + by);
  }
}

void Own(MachineScreen& s, const CSLFMillDesign& design) {
  BindInfo(s, static_cast<CSLFTopPanel*>(s.topPanel));
  auto* reels = static_cast<CSLFReels*>(s.reelsController);
  CSLFBGStartAlert* start = BuildStartAlert(s);
  CSLFBonusGame* game = BuildBonusGame(s, design);
  start->bonusGame = Ref<CSLFBonusGame>(game);
  reels->alert = Ref<CSLFBGStartAlert>(start);

  BonusWinAlertParts win = BonusWinAlertLayout("WinAlert", s.canvas);
  auto* alert = WireAlert<CSLFBSWinAlert>(win.alert, s.coins);
  alert->boardScript = Ref<CSLFBGAlertBoard>(win.board);
  alert->bonusGame = Ref<CSLFBonusGame>(game);
  alert->reels = Ref<CSReels>(reels);
  alert->payOnLeaving = true;
  game->alert = Ref<CSLFBSWinAlert>(alert);
  // The top bar stays over the mill: the balance in view, the way to the lobby open. The
  // bottom bar lies beneath it: no reel spin can be pressed while the mill is on.
  game->gameObject()->SetSiblingIndex(s.top->siblingIndex());
  s.bottom->SetSiblingIndex(game->gameObject()->siblingIndex());
  // Its backdrop reaches the window's edges at any shape, as the screen's own does.
  auto* fit = s.canvas->GetComponent<ScreenFit>();
  fit->cover.push_back(Ref<GameObject>(game->gameObject()));
  fit->arrange = [layer = Ref<GameObject>(game->gameObject())](ScreenFit& f, bool portrait) {
    if (portrait && layer) ArrangeMillUpright(f, layer.get());
  };
}

void BuildLuckyFarm() {
  // The mill is checked before anything is built: broken design data leaves the
  // scene empty with one message naming the file and the field.
  const CSMachineLoad load = MachineCatalog::Load("lucky_farm");
  if (!load) {
    Debug::LogError(load.error());
    return;
  }
  const CSLFMillLoad mill = CSLFRules::ReadMill(*load);
  if (!mill) {
    Debug::LogError(mill.error());
    return;
  }
  MachineScreenDesign d;
  d.machine = "lucky_farm";
  d.reels = [](MachineScreen&, GameObject* go) { return go->AddComponent<CSLFReels>(); };
  d.symbol = [](GameObject* go, const CSSymbolDesign& design) {
    go->AddComponent<CSLFSymbol>(design);
  };
  d.topPanel = [](MachineScreen&, GameObject* go) { return go->AddComponent<CSLFTopPanel>(); };
  d.bottomPanel = [](MachineScreen&, GameObject* go) {
    return go->AddComponent<CSLFBottomPanel>();
  };
  d.freeGamePanel = [](MachineScreen&, GameObject* go) {
    return go->AddComponent<CSLFFreeGamePanel>();
  };
  const CSLFMillDesign design = *mill;
  d.own = [design](MachineScreen& s) { Own(s, design); };
  BuildMachineScreen(d);
}

[[maybe_unused]] const bool kScenes = AddMachineScenes(
    "lucky_farm", {BuildLuckyFarm, [](GameObject* go) { return go->AddComponent<CSLFLoading>(); }});

}  // namespace

}  // namespace slots
