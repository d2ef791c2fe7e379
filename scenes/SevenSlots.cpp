// The Classic Seven machine screen, "SevenSlots", built as a scene designer would
// lay it out on a 1920x1080 canvas, with its design data from
// assets/machines/classic_seven.json.
//
// Object paths (stable: tests and scripts tap them):
//   Services                  kept across scenes: settings (the save file), sound, timers
//   Canvas                    Canvas, CanvasScaler (1920x1080), ScreenFit (any window shape)
//     Background              the machine's backdrop; its free-spin picture while they run
//     Block 0, Block 1        the decorative pillars beside the reels, each with a sweeping Blick
//     PagedView               page 0: Content/Game (the logo); page 1: Content/FreeGame
//       Content/FreeGame      the free-spin panel (CSCSFreeGamePanel): FreeSpins/Text,
//                             Multiplier/Text ("X4"), Win/Text, TotalBet/Text
//     ReelsFrame              the golden frame
//       Reels                 the reels controller; Reel 0 .. Reel 4 once laid out, each
//                             with four Symbol children (rows 0..2 visible, 3 hidden)
//         Line                the pay-line picture
//     TopPanel
//       Lobby                 back to "GameLobby"
//       Coins                 the coin bank: Plate, Icon, Text
//       BuyCoins              opens Store
//       Experience            Icon, Level, Progress/Bar, Percent
//       Info                  opens Paytable
//     BottomPanel
//       Win/Text              the pending win
//       BetMinus, BetPlus     one bet step down, up
//       BetMax                the highest step
//       TotalBet/Text         the total bet
//       Spin                  tap: one spin; hold 1.1 s: autospin; tap again: stop
//       GambleSlot/Gamble     after a win slides up out of its slot; opens the gamble
//     Paytable                the dimmed overlay; Board (pages: scenes/Paytable.h), Board/Close
//     Store                   the coin store (scenes/StorePanel.h)
//       TopPanel/Menu, TopPanel/MenuPanel, Settings: the settings (scenes/StorePanel.h)
//     LevelUpAlert            Ribbon, Title/Title, Title/Stars, Board/Panel: Level, Reward,
//                             Layout/Collect, Layout/Double
//     RewardAlert             the total of a run of free spins, laid out as LevelUpAlert
//     WinAlert                three or more scatters: Ribbon, Title/Title, Board/Panel: Reward,
//                             Prize/FreeSpins/Text, Prize/Multiplier/Text, Prize/ExpandWild,
//                             Layout/Collect, Layout/Double
//     Gamble, GambleAlert     the card gamble (scenes/GamblePanel.h)
//     Effects                 particle templates; their copies fly here, over everything
#include "scenes/Scenes.h"

#include <string>

#include "core/CSGameSettings.h"
#include "core/CSSceneMusic.h"
#include "core/CSSoundManager.h"
#include "core/CSTimerManager.h"
#include "core/SoundClips.h"
#include "engine/CSExpandWild.h"
#include "engine/CSMachineData.h"
#include "engine/CSReel.h"
#include "engine/CSReelAutoSpin.h"
#include "engine/CSReelsAnimation.h"
#include "engine/CSSymbol.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSAlertWellcome.h"
#include "lobby/CSGameLobby.h"
#include "machines/CSLinePicture.h"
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
#include "machines/lucky_farm/CSLFProgressBar.h"
#include "online/CSAdMobManager.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSExperiencePanel.h"
#include "panels/CSFreeGamePanel.h"
#include "panels/CSInfo.h"
#include "panels/CSLevelUpAlert.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Prefab.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichLabel.h"
#include "scenes/ArtManifest.h"
#include "scenes/GamblePanel.h"
#include "scenes/Paytable.h"
#include "scenes/SceneKit.h"
#include "scenes/ScreenFit.h"
#include "scenes/StorePanel.h"
#include "store/CSGameStore.h"

namespace slots {
namespace {

using namespace kit;

// The reel window at the art's own size (5 tiles of 240), scaled into the frame.
constexpr Vec2 kReels{1200, 720};
constexpr float kReelScale = 0.84f;
constexpr float kReelsY = -58;
constexpr float kTopY = 490;
constexpr float kBottomY = -470;
constexpr const char* kLoadingScene = "SevenSlotsLoading";

struct Screen {
  GameObject* canvas = nullptr;
  GameObject* reels = nullptr;
  GameObject* line = nullptr;
  GameObject* paged = nullptr;
  GameObject* freeGame = nullptr;
  GameObject* top = nullptr;
  GameObject* bottom = nullptr;
  GameObject* paytable = nullptr;
  GameObject* effects = nullptr;
  CSBankCoinPanel* coins = nullptr;
  CSExperiencePanel* xp = nullptr;
  CSCSTopPanel* topPanel = nullptr;
  CSCSBottomPanel* bottomPanel = nullptr;
  CSCSFreeGamePanel* freeGamePanel = nullptr;
  CSInfo* info = nullptr;
  CSGameStore* store = nullptr;
  CSLevelUpAlert* levelUp = nullptr;
  CSAlertRewardAnim* rewardAlert = nullptr;
  CSCSWinAlert* winAlert = nullptr;
  CSCSReels* reelsController = nullptr;
};

// The services every screen needs, kept across scenes; a later copy (another
// screen's) destroys itself and the first stays.
void BuildServices() {
  GameObject* services = GameObject::Create("Services");
  services->AddComponent<CSGameSettings>();  // reads the save file before anyone else
  auto* sound = services->AddComponent<CSSoundManager>();
  for (const std::string& name : SoundClips::Names())
    sound->sounds.push_back({name,
                             name == "reel_spin" || name.starts_with("music_"),
                             name.starts_with("music_") ? 0.6f : 1.0f,
                             {}});
  services->AddComponent<CSTimerManager>();
  // The double effect's switch and its advertisements.
  services->AddComponent<CSFirebaseRemoteConfig>();
  services->AddComponent<CSAdMobManager>();
  AddStoreServices(services);
}

// A particle template: never played itself, copied where an effect is wanted.
ParticleSystem* Effect(const std::string& name, GameObject* parent, std::string_view sprite,
                       float duration, int burst, Color from, Color to) {
  GameObject* go = Make(name, parent, {0, 0}, {10, 10});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.duration = duration;
  ps->main.playOnAwake = false;
  ps->main.startLifetime = MinMaxCurve::Between(duration * 0.5f, duration);
  ps->main.startSpeed = MinMaxCurve::Between(60, 220);
  ps->main.startSize = MinMaxCurve::Between(28, 56);
  ps->main.startColor = from;
  ps->main.endColor = to;
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, burst}};
  ps->shapeRadius = 20;
  ps->sprite = Assets::LoadSprite(sprite);
  return ps;
}

GameObject* BuildCanvas() {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight(0.5f);  // ScreenFit picks the side to match
  canvas->AddComponent<ScreenFit>();
  canvas->transform().size({1920, 1080});
  return canvas;
}

// A dark plate with a value on it and a caption above.
Label* ValuePlate(const std::string& name, GameObject* parent, const std::string& caption, Vec2 at,
                  Vec2 size) {
  GameObject* plate = Picture(name, parent, "common/value_plate", at, size);
  Text("Caption", plate, caption, {0, size.y / 2 + 16}, {size.x, 30}, 22, kDim);
  return Text("Text", plate, "0", {0, 2}, size - Vec2{24, 8}, 40, kGold);
}

// The effects the design data names for winning symbols, made fresh where a
// symbol wins: a burst of sparkles, and coins for the sevens.
GameObject* WinEffect(GameObject* parent, const char* name, std::string_view sprite, int burst,
                      Color from) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().size({10, 10});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.duration = 1.0f;
  ps->main.startLifetime = MinMaxCurve::Between(0.5f, 0.9f);
  ps->main.startSpeed = MinMaxCurve::Between(80, 200);
  ps->main.startSize = MinMaxCurve::Between(24, 48);
  ps->main.startColor = from;
  ps->main.endColor = Color::Rgb(255, 255, 255, 0);
  ps->main.stopAction = ParticleSystem::StopAction::Destroy;
  ps->rateOverTime = 12;
  ps->bursts = {{0.0f, burst}};
  ps->shapeRadius = 80;
  ps->sprite = Assets::LoadSprite(sprite);
  return go;
}

void RegisterWinEffects() {
  PrefabLibrary::Current().Register("win_sparkle", [](GameObject* parent) {
    return WinEffect(parent, "win_sparkle", "common/sparkle", 8, Color::White());
  });
  PrefabLibrary::Current().Register("win_coins", [](GameObject* parent) {
    return WinEffect(parent, "win_coins", "common/coin_particle", 10, Color::White());
  });
}

void BuildReels(Screen& s, const CSMachineData& m) {
  GameObject* frame = Make("ReelsFrame", s.canvas, {0, kReelsY}, Vec2{1280, 800} * kReelScale);
  AddImage(frame, "common/reel_frame");
  Picture("ReelsBack", frame, "common/reel_background", {0, 0}, kReels * kReelScale);

  // Bottom-left pivot: reel c stands at x = tile * (c + 0.5), its rows from y = 0 up.
  GameObject* reels =
      Make("Reels", frame, {-kReels.x * kReelScale / 2, -kReels.y * kReelScale / 2}, kReels);
  reels->transform().pivot({0, 0});
  reels->transform().localScale({kReelScale, kReelScale, 1});
  reels->AddComponent<RectMask>();
  s.reels = reels;

  GameObject* line = Make("Line", reels, {0, 0}, kReels);
  line->transform().pivot({0, 0});
  AddImage(line, "", Color::Clear());
  auto* picture = line->AddComponent<CSLinePicture>();
  std::vector<CSLinePicture::Drawn> drawn;
  for (const CSLine& l : m.lines)
    drawn.push_back({l, ArtManifest::LineColor(l.sprite).value_or(kGold)});
  picture->Setup(std::move(drawn), {kReels.x / kGridColumns, kReels.y / kGridRows});
  s.line = line;

  // The templates every reel and symbol is copied from.
  const CSSymbolDesign design = CSSymbolDesign::Of(m);
  const Prefab symbol = [design](GameObject* parent) {
    GameObject* go = GameObject::Create("Symbol", parent);
    go->AddComponent<Image>()->raycastTarget = false;
    go->AddComponent<CSCSSymbol>(design);
    return go;
  };
  const CS2DBoolArray enabled = m.enabled;
  auto made = std::make_shared<int>(0);  // the reels are made in column order
  const Prefab reel = [symbol, enabled, made](GameObject* parent) {
    GameObject* go = GameObject::Create("Reel " + std::to_string((*made)++ % kGridColumns), parent);
    auto* r = go->AddComponent<CSReel>();
    r->symbol = symbol;
    r->symbolEnabled = enabled;
    return go;
  };
  auto* controller = reels->AddComponent<CSCSReels>();
  controller->reel = reel;
  controller->lines = m.lines;
  reels->AddComponent<CSReelsAnimation>();
  reels->AddComponent<CSExpandWild>();
  auto* autoSpin = reels->AddComponent<CSReelAutoSpin>();
  autoSpin->spinSprite = Assets::LoadSprite("common/stop");
  s.reelsController = controller;
}

void BuildPagedView(Screen& s) {
  const Vec2 size{1240, 170};
  GameObject* view = Make("PagedView", s.canvas, {0, 350}, size);
  view->AddComponent<RectMask>();
  GameObject* content = Make("Content", view, {0, 0}, size);
  GameObject* game = Make("Game", content, {0, 0}, size);
  Picture("Logo", game, "classic_seven/logo", {0, 0}, {464, 170});

  GameObject* free = Make("FreeGame", content, {0, 0}, size);
  Picture("Title", free, "common/title_free_spins", {0, 46}, {380, 77});
  GameObject* spins = Picture("FreeSpins", free, "common/free_spins_badge", {-470, 0}, {150, 150});
  Label* spinsText = Text("Text", spins, "0", {0, -4}, {120, 70}, 56);
  GameObject* mult = Picture("Multiplier", free, "common/multiplier_badge", {470, 0}, {150, 150});
  auto* multText = Text<RichLabel>("Text", mult, "X1", {0, -4}, {120, 70}, 50);
  Label* winText = ValuePlate("Win", free, "FREE SPINS WIN", {-130, -50}, {260, 60});
  Label* betText = ValuePlate("TotalBet", free, "BET", {170, -50}, {220, 60});
  auto* panel = free->AddComponent<CSCSFreeGamePanel>();
  panel->countDisplay = Ref<GameObject>(spins);
  panel->freeSpinsLabel = Ref<Label>(spinsText);
  panel->winLabel = Ref<Label>(winText);
  panel->multiplierObject = Ref<GameObject>(mult);
  panel->multiplierLabel = Ref<RichLabel>(multText);
  panel->totalBetLabel = Ref<Label>(betText);
  s.freeGame = free;
  s.freeGamePanel = panel;

  auto* pages = view->AddComponent<PagedScrollView>();
  pages->content = Ref<GameObject>(content);
  pages->draggable = false;  // the reels turn the pages
  pages->Layout();
  s.paged = view;
}

void BuildTopPanel(Screen& s) {
  GameObject* top = Make("TopPanel", s.canvas, {0, kTopY}, {1920, 100});
  AddImage(top, "common/top_bar");
  Button* lobby = MakeButton("Lobby", top, "common/lobby", {-890, 2}, {84, 84});

  GameObject* coins = Make("Coins", top, {-520, 2}, {360, 76});
  Picture("Plate", coins, "common/value_plate", {20, 0}, {320, 70});
  GameObject* coinIcon = Picture("Icon", coins, "common/coin", {-150, 0}, {84, 84});
  Label* coinText = Text("Text", coins, "0", {30, 2}, {260, 60}, 42, kGold);
  Button* buy = MakeButton("BuyCoins", top, "common/buy_coins", {-200, 2}, {220, 82});

  GameObject* xp = Make("Experience", top, {330, 2}, {560, 80});
  GameObject* progress = Picture("Progress", xp, "common/progress_bar_back", {40, 0}, {460, 40});
  GameObject* bar = Picture("Bar", progress, "common/progress_bar_fill", {-230, 0}, {460, 40});
  bar->transform().pivot({0, 0.5f});
  GameObject* xpIcon = Picture("Icon", xp, "common/xp_star", {-230, 0}, {92, 92});
  Label* level = Text("Level", xp, "1", {-230, -3}, {80, 50}, 34, Color::Rgb(90, 40, 0));
  Label* percent = Text("Percent", xp, "0.0%", {40, 1}, {300, 36}, 26);
  Button* info = MakeButton("Info", top, "common/info", {890, 2}, {84, 84});

  auto* bank = coins->AddComponent<CSBankCoinPanel>();
  bank->text = Ref<Label>(coinText);
  bank->coinIcon = Ref<GameObject>(coinIcon);
  bank->particle = Ref<ParticleSystem>(Effect("CoinParticle", s.effects, "common/coin_particle",
                                              1.0f, 14, Color::White(), Color::White()));
  bank->formatText = true;

  auto* experience = xp->AddComponent<CSExperiencePanel>();
  experience->progress = Ref<GameObject>(progress);
  experience->bar = Ref<GameObject>(bar);
  experience->icon = Ref<GameObject>(xpIcon);
  experience->levelText = Ref<Label>(level);
  experience->percentText = Ref<Label>(percent);
  experience->particle = Ref<ParticleSystem>(Effect("XpParticle", s.effects, "common/sparkle", 0.8f,
                                                    10, kGold, Color::Rgb(255, 255, 255, 0)));
  // Level 1 takes 10,000 coins of bets (100 spins at the smallest bet); each
  // level asks 30% more of the root, so the thresholds grow with its square.
  experience->power = 100;
  experience->increasePercent = 0.3f;

  auto* panel = top->AddComponent<CSCSTopPanel>();
  panel->coinPanel = Ref<CSBankCoinPanel>(bank);
  panel->xpPanel = Ref<CSExperiencePanel>(experience);
  const Ref<CSCSTopPanel> ref(panel);
  lobby->onClick.Add([ref] {
    if (ref) ref->OnLobby(kLoadingScene);
  });
  buy->onClick.Add([ref] {
    if (ref) ref->OnBuyCoins();
  });
  info->onClick.Add([ref] {
    if (ref) ref->OnInfo();
  });
  s.top = top;
  s.coins = bank;
  s.xp = experience;
  s.topPanel = panel;
}

void BuildBottomPanel(Screen& s, const CSMachineData& m) {
  GameObject* bottom = Make("BottomPanel", s.canvas, {0, kBottomY}, {1920, 140});
  AddImage(bottom, "common/bottom_bar");
  Label* win = ValuePlate("Win", bottom, "WIN", {-640, -8}, {340, 74});
  Button* minus = MakeButton("BetMinus", bottom, "common/bet_minus", {-340, -8}, {90, 90});
  Label* bet = ValuePlate("TotalBet", bottom, "TOTAL BET", {-150, -8}, {260, 74});
  Button* plus = MakeButton("BetPlus", bottom, "common/bet_plus", {40, -8}, {90, 90});
  Button* max = MakeButton("BetMax", bottom, "common/bet_max", {250, -8}, {200, 96});
  Button* spin = MakeButton("Spin", bottom, "common/spin", {760, 40}, {210, 210});
  // The gamble button rests inside its slot, hidden below the slot's edge until a win.
  GameObject* slot = Make("GambleSlot", bottom, {480, -8}, {230, 110});
  slot->AddComponent<RectMask>();
  Button* gamble = MakeButton("Gamble", slot, "common/gamble", {0, 0}, {220, 100});
  gamble->gameObject()->tag(CSBottomPanel::kGambleTag);

  auto* panel = bottom->AddComponent<CSCSBottomPanel>();
  panel->coins = Ref<CSBankCoinPanel>(s.coins);
  panel->xp = Ref<CSExperiencePanel>(s.xp);
  panel->spinButton = Ref<Button>(spin);
  panel->betLabel = Ref<Label>(bet);
  panel->winLabel = Ref<Label>(win);
  panel->minBet = m.minBet.value_or(100);
  panel->maxStep = m.maxStep.value_or(10);
  panel->gamble = Ref<Button>(gamble);
  panel->reels = Ref<CSReels>(s.reelsController);
  const Ref<CSCSBottomPanel> ref(panel);
  gamble->onClick.Add([ref] {
    if (ref) ref->OnGamble();
  });
  minus->onClick.Add([ref] {
    if (ref) ref->OnChangeMultipiler(-1);
  });
  plus->onClick.Add([ref] {
    if (ref) ref->OnChangeMultipiler(1);
  });
  max->onClick.Add([ref] {
    if (ref) ref->OnBetMax();
  });
  const Ref<CSCSReels> reels(s.reelsController);
  spin->onClick.Add([reels] {
    if (reels) reels->Spin();
  });
  s.bottom = bottom;
  s.bottomPanel = panel;
}

// A full-screen overlay whose own picture is the dimmed backdrop (it takes every
// tap while open) with a "Board" in the middle; both fade, the board also scales.
GameObject* Overlay(const std::string& name, GameObject* parent, Vec2 board, std::string_view art) {
  GameObject* overlay = Make(name, parent, {0, 0}, {4000, 4000});
  AddImage(overlay, "", Color::Rgb(8, 2, 20, 0), true);
  overlay->AddComponent<CanvasGroup>();
  GameObject* b = Picture("Board", overlay, art, {0, 0}, board);
  b->AddComponent<CanvasGroup>()->alpha(0);
  b->transform().localScale({0, 0, 1});
  return overlay;
}

void BuildPaytable(Screen& s, const CSMachineData& m) {
  const Vec2 board{1560, 940};
  GameObject* overlay = Overlay("Paytable", s.canvas, board, "common/panel");
  GameObject* b = overlay->Find("Board");
  BuildPaytablePages(b, board - Vec2{60, 60}, m);
  Button* close =
      MakeButton("Close", b, "common/close", {board.x / 2 - 50, board.y / 2 - 50}, {88, 88});
  auto* info = overlay->AddComponent<CSInfo>();
  info->board = Ref<GameObject>(b);
  info->duration = 0.35f;
  const Ref<CSInfo> ref(info);
  close->onClick.Add([ref] {
    if (ref) ref->OnClose();
  });
  s.paytable = overlay;
  s.info = info;
  s.topPanel->info = Ref<CSInfo>(info);
}

void BuildStore(Screen& s) {
  s.store = BuildStorePanel(s.canvas, s.coins);
  s.topPanel->store = Ref<CSGameStore>(s.store);
}

// Lays its active children out side by side, centred: Collect alone, or Collect
// and Double when the alert offers the double.
class ButtonRow : public Component {
 public:
  float spacing = 20;

 protected:
  void LateUpdate() override {
    GameObject* row = gameObject();
    float width = 0;
    int shown = 0;
    for (size_t i = 0; i < row->childCount(); ++i)
      if (row->child(i)->activeSelf()) {
        width += row->child(i)->transform().size().x;
        ++shown;
      }
    if (shown == 0) return;
    float x = -(width + spacing * static_cast<float>(shown - 1)) / 2;
    for (size_t i = 0; i < row->childCount(); ++i) {
      Transform& t = row->child(i)->transform();
      if (!row->child(i)->activeSelf()) continue;
      t.localPosition({x + t.size().x / 2, t.localPosition().y, 0});
      x += t.size().x + spacing;
    }
  }
};

// A celebration alert: dimmed backdrop, a ribbon that unrolls, a title that rises
// into "Title" and a board that drops into "Board" with the reward, Collect and
// (after an advertisement) Double on its Layout.
struct AlertParts {
  GameObject* root;
  GameObject* ribbon;
  GameObject* title;
  GameObject* board;
  GameObject* panel;  // the sliding board
  RichLabel* reward;
  Button* collect;
  Button* doubleButton;
};

AlertParts AlertLayout(const std::string& name, GameObject* parent, std::string_view titleArt) {
  AlertParts a{};
  a.root = Make(name, parent, {0, 0}, {4000, 4000});
  AddImage(a.root, "", Color::Rgb(0, 0, 0, 0), true);
  a.ribbon = Picture("Ribbon", a.root, "common/alert_ribbon", {0, 170}, {900, 180});
  a.title = Make("Title", a.root, {0, 190}, {640, 130});
  Picture("Title", a.title, titleArt, {0, 0}, {640, 130});
  a.board = Make("Board", a.root, {0, -90}, {640, 330});
  a.panel = Picture("Panel", a.board, "common/board", {0, 0}, {640, 320});
  a.reward = Text<RichLabel>("Reward", a.panel, "", {0, 60}, {560, 90}, 64, kGold);
  GameObject* layout = Make("Layout", a.panel, {0, -80}, {600, 120});
  a.collect = MakeButton("Collect", layout, "common/collect", {0, 0}, {270, 99});
  a.doubleButton = MakeButton("Double", layout, "common/double", {145, 0}, {270, 99});
  layout->AddComponent<ButtonRow>();
  a.root->AddComponent<CanvasGroup>();
  a.board->AddComponent<CanvasGroup>();
  return a;
}

template <class A>
A* WireAlert(const AlertParts& a, Screen& s) {
  auto* alert = a.root->AddComponent<A>();
  alert->ribbon = Ref<GameObject>(a.ribbon);
  alert->title = Ref<GameObject>(a.title);
  alert->board = Ref<GameObject>(a.board);
  alert->canvas = Ref<CanvasGroup>(a.root->GetComponent<CanvasGroup>());
  alert->innerCanvas = Ref<CanvasGroup>(a.board->GetComponent<CanvasGroup>());
  alert->coinPanel = Ref<CSBankCoinPanel>(s.coins);
  alert->rewardLabel = Ref<RichLabel>(a.reward);
  const Ref<A> ref(alert);
  a.collect->onClick.Add([ref] {
    if (ref) ref->OnCollect();
  });
  a.doubleButton->onClick.Add([ref] {
    if (ref) ref->OnDouble();
  });
  return alert;
}

void BuildAlerts(Screen& s) {
  {
    AlertParts a = AlertLayout("LevelUpAlert", s.canvas, "common/title_level_up");
    GameObject* stars = Make("Stars", a.title, {0, 0}, {640, 130});
    const Vec3 at[] = {{-300, 20}, {300, 20}, {-220, 90}, {220, 90}, {-360, -40}, {360, -40}};
    for (size_t i = 0; i < std::size(at); ++i) {
      GameObject* star = Picture("Star " + std::to_string(i), stars, "common/xp_star",
                                 {at[i].x, at[i].y}, {70, 70}, Color::White());
      star->transform().localRotation(static_cast<float>(i) * 25.0f - 60.0f);
    }
    Text("LevelUp Text", a.title, "YOU REACHED LEVEL", {0, -105}, {600, 44}, 30, kText);
    // The new level tops the board; the reward and the buttons sit below it.
    a.board->transform().localPosition({0, -150, 0});
    Label* level = Text("Level", a.panel, "1", {0, 100}, {300, 90}, 80, kGold);
    a.reward->transform().localPosition({0, 15, 0});
    a.panel->Find("Layout")->transform().localPosition({0, -95, 0});
    auto* alert = WireAlert<CSLevelUpAlert>(a, s);
    alert->level = Ref<Label>(level);
    s.levelUp = alert;
    s.xp->alert = Ref<CSLevelUpAlert>(alert);
  }
  {
    AlertParts a = AlertLayout("RewardAlert", s.canvas, "common/title_total_win");
    s.rewardAlert = WireAlert<CSAlertRewardAnim>(a, s);
  }
}

// The scatter bonus: the coins roll up above what the free spins bring.
void BuildWinAlert(Screen& s) {
  AlertParts a = AlertLayout("WinAlert", s.canvas, "common/title_you_win");
  a.board->transform().localPosition({0, -130, 0});
  a.board->transform().size({700, 440});
  a.panel->transform().size({700, 430});
  a.reward->transform().localPosition({0, 135, 0});
  a.panel->Find("Layout")->transform().localPosition({0, -140, 0});
  GameObject* prize = Make("Prize", a.panel, {0, 20}, {640, 130});
  GameObject* spins = Picture("FreeSpins", prize, "common/free_spins_badge", {-110, 0}, {120, 120});
  auto* spinsText = Text<RichLabel>("Text", spins, "0", {0, -4}, {100, 60}, 48);
  Text("Caption", spins, "FREE SPINS", {0, -78}, {220, 30}, 22, kDim);
  GameObject* mult = Picture("Multiplier", prize, "common/multiplier_badge", {110, 0}, {120, 120});
  auto* multText = Text<RichLabel>("Text", mult, "X0", {0, -4}, {100, 60}, 44);
  Text("Caption", mult, "MULTIPLIER", {0, -78}, {220, 30}, 22, kDim);
  GameObject* wild = Picture("ExpandWild", prize, "common/expand_wild_badge", {0, 0}, {120, 120});
  auto* board = prize->AddComponent<CSLFBGAlertBoard>();
  board->freeSpinsObject = Ref<GameObject>(spins);
  board->freeSpinsLabel = Ref<RichLabel>(spinsText);
  board->multiplierObject = Ref<GameObject>(mult);
  board->multiplierLabel = Ref<RichLabel>(multText);
  board->expandWildObject = Ref<GameObject>(wild);
  board->expandWild(false);
  auto* alert = WireAlert<CSCSWinAlert>(a, s);
  alert->boardScript = Ref<CSLFBGAlertBoard>(board);
  s.winAlert = alert;
}

// Pillars either side of the reels, a glint sweeping over each.
void BuildBlocks(Screen& s, GameObject* background) {
  for (int i = 0; i < 2; ++i) {
    const float x = (i == 0 ? -1.0f : 1.0f) * 750;
    const Vec2 size{250, 540};
    GameObject* block = Picture("Block " + std::to_string(i), s.canvas, "classic_seven/tile",
                                {x, kReelsY}, size, Color::White());
    block->AddComponent<RectMask>();
    GameObject* blick = Picture("Blick", block, "common/shine", {0, 100 + size.y / 2}, {260, 140},
                                Color::Rgb(255, 255, 255, 0.7f));
    block->AddComponent<CSCSBlock>()->blick = Ref<GameObject>(blick);
    // Drawn behind the reels frame and the bars, over the backdrop.
    block->SetSiblingIndex(background->siblingIndex() + 1);
  }
}

void BuildSevenSlots() {
  const CSMachineLoad load = CSMachineData::LoadMachine("classic_seven");
  if (!load) {
    Debug::LogError(load.error);
    return;
  }
  const CSMachineData& m = *load.data;
  BuildServices();
  RegisterWinEffects();
  Screen s;
  s.canvas = BuildCanvas();
  GameObject* background =
      Picture("Background", s.canvas, "classic_seven/background", {0, 0}, {1920, 1080});
  BuildPagedView(s);
  BuildReels(s, m);
  // Effects are drawn over the bars and copied under this object.
  s.effects = Make("Effects", nullptr, {0, 0}, {10, 10});
  BuildTopPanel(s);
  BuildBottomPanel(s, m);
  BuildPaytable(s, m);
  BuildStore(s);
  BuildSettingsPanels(s.canvas, s.top, {790, 2});
  s.canvas->AddComponent<CSSceneMusic>()->track = "music_classic_seven";
  BuildAlerts(s);
  BuildWinAlert(s);
  BuildBlocks(s, background);
  {
    GamblePanel gamble = BuildGamblePanel(s.canvas, s.bottomPanel, s.coins);
    s.bottomPanel->gambleGame = Ref<CSCSGamble>(gamble.gamble);
  }
  s.effects->SetParent(s.canvas);

  auto* fit = s.canvas->GetComponent<ScreenFit>();
  fit->top.push_back({Ref<GameObject>(s.top), 50});
  fit->bottom.push_back({Ref<GameObject>(s.bottom), 70});
  fit->fullWidth = {Ref<GameObject>(s.top), Ref<GameObject>(s.bottom)};
  fit->cover = {Ref<GameObject>(background)};

  CSCSReels* reels = s.reelsController;
  reels->basePanel = Ref<CSBottomPanel>(s.bottomPanel);
  reels->topPanel = Ref<CSTopPanel>(s.topPanel);
  reels->freeGamePanel = Ref<CSFreeGamePanel>(s.freeGamePanel);
  reels->pageView = Ref<PagedScrollView>(s.paged->GetComponent<PagedScrollView>());
  reels->rewardAlert = Ref<CSAlertRewardAnim>(s.rewardAlert);
  reels->alert = Ref<CSCSWinAlert>(s.winAlert);
  s.winAlert->reels = Ref<CSReels>(reels);

  auto* picture = background->AddComponent<CSCSFreeGameInterface>();
  picture->freeGameSprite = Assets::LoadSprite("classic_seven/background_free");
  picture->reels = Ref<CSReels>(reels);
}

// Until the full lobby: the balance, the way to the machine and, on the first
// launch, the welcome bonus.
//   Canvas/Coins (CSBankCoinPanel): Plate, Icon, Text; Canvas/Board: Title, Text,
//   SevenSlots (button); Canvas/WelcomeAlert (CSAlertWellcome): .../Layout/Collect.
void BuildGameLobby() {
  BuildServices();
  Screen s;
  s.canvas = BuildCanvas();
  s.effects = Make("Effects", nullptr, {0, 0}, {10, 10});
  GameObject* background =
      Picture("Background", s.canvas, "classic_seven/background", {0, 0}, {1920, 1080});
  GameObject* coins = Make("Coins", s.canvas, {0, 400}, {360, 76});
  Picture("Plate", coins, "common/value_plate", {20, 0}, {320, 70});
  GameObject* coinIcon = Picture("Icon", coins, "common/coin", {-150, 0}, {84, 84});
  Label* coinText = Text("Text", coins, "0", {30, 2}, {260, 60}, 42, kGold);
  s.coins = coins->AddComponent<CSBankCoinPanel>();
  s.coins->text = Ref<Label>(coinText);
  s.coins->coinIcon = Ref<GameObject>(coinIcon);
  s.coins->particle = Ref<ParticleSystem>(Effect("CoinParticle", s.effects, "common/coin_particle",
                                                 1.0f, 14, Color::White(), Color::White()));

  GameObject* board = Picture("Board", s.canvas, "common/panel", {0, -40}, {1000, 620});
  Text("Title", board, "LOBBY", {0, 200}, {900, 90}, 70, kGold);
  Text("Text", board, "The lobby comes in a later update.", {0, 60}, {900, 60}, 40);
  Button* back = MakeButton("SevenSlots", board, "common/play", {0, -140}, {320, 124});
  back->onClick.Add([] {
    CSLFLoading::state = CSLoadingState::In;
    World::Current().LoadScene(kLoadingScene);
  });

  AlertParts a = AlertLayout("WelcomeAlert", s.canvas, "common/title_welcome");
  auto* welcome = WireAlert<CSAlertWellcome>(a, s);
  auto* lobby = s.canvas->AddComponent<CSGameLobby>();
  lobby->wellcomeAlert = Ref<CSAlertWellcome>(welcome);
  // 200 spins at the smallest bet: enough to find the bonus once or twice.
  lobby->wellcomeBonus = 20000;
  Button* buy = MakeButton("BuyCoins", s.canvas, "common/buy_coins", {330, 400}, {220, 82});
  CSGameStore* store = BuildStorePanel(s.canvas, s.coins);
  buy->onClick.Add([ref = Ref<CSGameStore>(store)] {
    if (ref) ref->Appear();
  });
  BuildSettingsPanels(s.canvas, s.canvas, {860, 470});
  s.canvas->AddComponent<CSSceneMusic>()->track = "music_lobby";
  s.effects->SetParent(s.canvas);
  s.canvas->GetComponent<ScreenFit>()->cover = {Ref<GameObject>(background)};
}

// Between the lobby and the machine, both ways: the logo and a bar that fills.
//   Canvas/Background, Canvas/Logo, Canvas/Progress (CSLFProgressBar): Bar, Text;
//   Canvas/Loading (CSCSLoading).
void BuildSevenSlotsLoading() {
  GameObject* canvas = BuildCanvas();
  GameObject* background =
      Picture("Background", canvas, "classic_seven/background", {0, 0}, {1920, 1080});
  canvas->GetComponent<ScreenFit>()->cover = {Ref<GameObject>(background)};
  Picture("Logo", canvas, "classic_seven/logo", {0, 120}, {696, 255});
  GameObject* progress =
      Picture("Progress", canvas, "common/progress_bar_back", {0, -200}, {900, 60});
  progress->AddComponent<RectMask>();
  GameObject* fill = Picture("Bar", progress, "common/progress_bar_fill", {0, 0}, {900, 60});
  Label* percent = Text("Text", progress, "0.0%", {0, 1}, {400, 50}, 34);
  auto* bar = progress->AddComponent<CSLFProgressBar>();
  bar->bar = Ref<GameObject>(fill);
  bar->text = Ref<Label>(percent);
  bar->value(0);
  Text("Caption", canvas, "LOADING", {0, -120}, {600, 60}, 44, kGold);
  GameObject* loading = GameObject::Create("Loading", canvas);
  loading->AddComponent<CSCSLoading>()->progressBar = Ref<CSLFProgressBar>(bar);
}

}  // namespace

void RegisterSevenSlots(World& world) {
  world.RegisterScene("SevenSlots", {[] { BuildSevenSlots(); }, {}});
  world.RegisterScene("GameLobby", {[] { BuildGameLobby(); }, {}});
  world.RegisterScene(kLoadingScene, {[] { BuildSevenSlotsLoading(); }, {}});
}

}  // namespace slots
