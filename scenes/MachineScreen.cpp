/*
 * Builds a machine's playing screen, its loading screen and the canvas and services they stand on.
 * BuildMachineScreen checks the catalog row, the art pack and the design data, then runs a chain
 * of steps that pass one MachineScreen `s` along. Each step stores what it made in `s` and later
 * steps read it without a null check, so the order is fixed: reels and top bar before the bottom
 * bar, bottom bar before the paytable, top bar before the store and the alerts. Machine hooks are
 * called between these steps, and the reels get their panels at the end.
 */
#include "scenes/MachineScreen.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CSGameManager.h"
#include "core/CSGameSettings.h"
#include "core/CSSceneManager.h"
#include "core/CSSceneMusic.h"
#include "core/CSSoundManager.h"
#include "core/CSTimerManager.h"
#include "core/SoundClips.h"
#include "engine/CSExpandWild.h"
#include "engine/CSReel.h"
#include "engine/CSReelAutoSpin.h"
#include "engine/CSReels.h"
#include "engine/CSReelsAnimation.h"
#include "engine/CSSymbol.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSGlowAnimation.h"
#include "machines/CSLinePicture.h"
#include "machines/MachineCatalog.h"
#include "machines/lucky_farm/CSLFBGAlertBoard.h"
#include "machines/lucky_farm/CSLFFreeGamePanel.h"
#include "machines/lucky_farm/CSLFLoading.h"
#include "machines/lucky_farm/CSLFProgressBar.h"
#include "online/CSAdMobManager.h"
#include "online/CSFacebookManager.h"
#include "online/CSFirebaseAuth.h"
#include "online/CSFirebaseManager.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "panels/CSExperiencePanel.h"
#include "panels/CSInfo.h"
#include "panels/CSLevelUpAlert.h"
#include "panels/CSTopPanel.h"
#include "panels/CSWinCelebration.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Packs.h"
#include "platform/Particles.h"
#include "platform/Prefab.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/RectMask.h"
#include "scenes/AlertKit.h"
#include "scenes/ArtManifest.h"
#include "scenes/AuthPanels.h"
#include "scenes/Paytable.h"
#include "scenes/ScreenFit.h"
#include "scenes/StorePanel.h"
#include "store/CSGameStore.h"

namespace slots {

using namespace kit;
using namespace screen;

void BuildServices() {
  GameObject* services = GameObject::Create("Services");
  services->AddComponent<CSGameSettings>();  // reads the save file before anyone else
  auto* sound = services->AddComponent<CSSoundManager>();
  for (const std::string& name : SoundClips::Names())
    sound->sounds.push_back({name,
                             name == "reel_spin" || name.starts_with("music_"),
                             name.starts_with("music_") ? 0.6f : 1.0f,
                             {}});
  services->AddComponent<CSTimerManager>();  // rebuilds the stored timers from the save
  // A scene change lasts as long as a loading screen's fill, so the fill is seen.
  services->AddComponent<CSSceneManager>()->minsec(CSLFLoading::kFill);
  services->AddComponent<CSGameManager>();
  services->AddComponent<CSFirebaseRemoteConfig>();
  services->AddComponent<CSFacebookManager>();
  services->AddComponent<CSFirebaseAuth>();
  services->AddComponent<CSFirebaseManager>();
  services->AddComponent<CSAdMobManager>();
  AddStoreServices(services);
  BuildNotices();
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

Label* ValuePlate(const std::string& name, GameObject* parent, const std::string& caption, Vec2 at,
                  Vec2 size) {
  GameObject* plate = Picture(name, parent, "common/value_plate", at, size);
  // The caption's centre is 16 above the plate's top edge: on a plate 74 high that is 37 + 16 =
  // 53, so the 30-high caption ends 1 above the plate.
  Text("Caption", plate, caption, {0, size.y / 2 + 16}, {size.x, 30}, 22, kDim);
  return Text("Text", plate, "0", {0, 2}, size - Vec2{24, 8}, 40, kGold);
}

CSLFProgressBar* BuildProgressBar(GameObject* parent, float y) {
  GameObject* progress = Picture("Progress", parent, "common/progress_bar_back", {0, y}, {900, 60});
  // The fill is as large as the track and slides along it, so the mask must cut off the part that
  // lies outside.
  progress->AddComponent<RectMask>();
  GameObject* fill = Picture("Bar", progress, "common/progress_bar_fill", {0, 0}, {900, 60});
  Label* percent = Text("Text", progress, "0.0%", {0, 1}, {400, 50}, 34);
  auto* bar = progress->AddComponent<CSLFProgressBar>();
  bar->bar = Ref<GameObject>(fill);
  bar->text = Ref<Label>(percent);
  bar->value(0);
  return bar;
}

void BuildMachineLoading(const MachineRow& row,
                         const std::function<CSLFLoading*(GameObject*)>& add) {
  const std::string& folder = row.art;
  const std::string& title = row.title;
  Packs::Request(folder);  // comes down while the bar fills
  GameObject* canvas = BuildCanvas();
  GameObject* background =
      Picture("Background", canvas, folder + "/background", {0, 0}, {1920, 1080});
  canvas->GetComponent<ScreenFit>()->cover = {Ref<GameObject>(background)};
  Picture("Logo", canvas, folder + "/logo", {0, 120}, {696, 255});
  CSLFProgressBar* bar = BuildProgressBar(canvas, -200);
  Text("Caption", canvas, "LOADING", {0, -120}, {600, 60}, 44, kGold);

  // Made after the logo and the bar, so it lies over them, and far larger than the 1920x1080
  // canvas, so it still reaches the edges when the window has another shape.
  GameObject* soon = Make("ComingSoon", canvas, {0, 0}, {4000, 4000});
  AddImage(soon, "", kShade, true);  // nothing beneath takes a tap
  GameObject* board = Picture("Board", soon, "common/panel", {0, -20}, {960, 500});
  Text("Title", board, "COMING SOON", {0, 150}, {860, 90}, 70, kGold);
  Text("Text", board, title + " is on its way.", {0, 50}, {860, 56}, 38);
  Text("More", board, "It opens here in a coming update.", {0, -5}, {860, 56}, 34, kDim);
  // OK leads back to the lobby.
  Button* lobby = MakeButton("Lobby", board, "common/ok", {0, -140}, {264, 115});

  GameObject* go = GameObject::Create("Loading", canvas);
  CSLFLoading* loading = add(go);
  loading->machineScene = row.scene;
  loading->progressBar = Ref<CSLFProgressBar>(bar);
  loading->comingSoon = Ref<GameObject>(soon);
  const Ref<CSLFLoading> ref(loading);
  lobby->onClick.Add(ref, &CSLFLoading::OnBack);
}

namespace {

// The effects the design data names for winning symbols, made fresh where a
// symbol wins: a burst of sparkles, and coins for the big ones.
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
  // Each win makes a new copy, so a copy removes itself when it has played out; otherwise they
  // would pile up under the parent.
  ps->main.stopAction = ParticleSystem::StopAction::Destroy;
  ps->rateOverTime = 12;
  // Together with the steady rate, a sparkle gives 8 at once plus about 12 over its one second,
  // some 20 particles; coins give about 22.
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

void BuildReels(MachineScreen& s, const MachineScreenDesign& d) {
  const CSMachineData& m = *s.data;
  // At scale 0.84 the frame is 1075.2 x 672 and the window 1008 x 604.8, which leaves a border of
  // 33.6 on each side.
  GameObject* frame = Make("ReelsFrame", s.canvas, {0, kReelsY}, Vec2{1280, 800} * kReelScale);
  AddImage(frame, "common/reel_frame");
  Picture("ReelsBack", frame, "common/reel_background", {0, 0}, kReels * kReelScale);

  // Bottom-left pivot: reel c stands at x = tile * (c + 0.5), its rows from y = 0 up.
  GameObject* reels =
      Make("Reels", frame, {-kReels.x * kReelScale / 2, -kReels.y * kReelScale / 2}, kReels);
  reels->transform().pivot({0, 0});
  // Everything inside is laid out at the art's own size and shrunk once here: a 240 tile shows at
  // 201.6, and code that places reels or symbols works in unscaled units.
  reels->transform().localScale({kReelScale, kReelScale, 1});
  // Each reel holds one symbol more than the three visible rows; the mask hides it.
  reels->AddComponent<RectMask>();
  s.reels = reels;

  GameObject* line = Make("Line", reels, {0, 0}, kReels);
  line->transform().pivot({0, 0});
  AddImage(line, "", Color::Clear());
  auto* picture = line->AddComponent<CSLinePicture>();
  std::vector<CSLinePicture::Drawn> drawn;
  for (const CSLine& l : m.lines)
    drawn.push_back({l, ArtManifest::LineColor(l.sprite).value_or(kGold)});
  // The cell size comes from the unscaled window, 1200 / 5 = 240 wide, because the line picture is
  // a child of the scaled Reels object.
  picture->Setup(std::move(drawn), {kReels.x / kGridColumns, kReels.y / kGridRows});
  s.line = line;

  // The templates every reel and symbol is copied from.
  const CSSymbolDesign symbolDesign = CSSymbolDesign::Of(m);
  // Captures copies of the design and the hook, since a reel may call this after BuildReels has
  // returned and `d` belongs to the caller. The Image is added before the hook runs, so the
  // machine's component can find it on its object.
  const Prefab symbol = [symbolDesign, add = d.symbol](GameObject* parent) {
    GameObject* go = GameObject::Create("Symbol", parent);
    go->AddComponent<Image>()->raycastTarget = false;
    add(go, symbolDesign);
    return go;
  };
  const CS2DBoolArray enabled = m.enabled;
  // Shared by pointer so that copies of the template go on counting together; with a plain
  // captured int each copy would count alone. With five columns the remainder names a sixth reel
  // Reel 0 again, so a fresh set of reels gets the same names.
  auto made = std::make_shared<int>(0);  // the reels are made in column order
  const Prefab reel = [symbol, enabled, made](GameObject* parent) {
    GameObject* go = GameObject::Create("Reel " + std::to_string((*made)++ % kGridColumns), parent);
    auto* r = go->AddComponent<CSReel>();
    r->symbol = symbol;
    r->symbolEnabled = enabled;
    return go;
  };
  // The paged view is already in `s` here, and so are the reels and line objects; the bars,
  // effects and store are still null. The hook must return a component, and its templates and
  // lines are set only after that.
  CSReels* controller = d.reels(s, reels);
  controller->reel = reel;
  controller->lines = m.lines;
  controller->machineName = m.name;  // journals its spins, to settle them after a kill
  reels->AddComponent<CSReelsAnimation>();
  reels->AddComponent<CSExpandWild>();
  auto* autoSpin = reels->AddComponent<CSReelAutoSpin>();
  autoSpin->spinSprite = Assets::LoadSprite("common/stop");
  s.reelsController = controller;
}

void BuildPagedView(MachineScreen& s, const MachineScreenDesign& d) {
  const Vec2 size{1240, 170};
  GameObject* view = Make("PagedView", s.canvas, {0, 350}, size);
  view->AddComponent<RectMask>();
  GameObject* content = Make("Content", view, {0, 0}, size);
  GameObject* game = Make("Game", content, {0, 0}, size);
  Picture("Logo", game, s.art + "/logo", {0, 0}, {464, 170});

  GameObject* free = Make("FreeGame", content, {0, 0}, size);
  Picture("Title", free, "common/title_free_spins", {0, 46}, {380, 77});
  GameObject* spins = Picture("FreeSpins", free, "common/free_spins_badge", {-470, 0}, {150, 150});
  Label* spinsText = Text("Text", spins, "0", {0, -4}, {120, 70}, 56);
  GameObject* mult = Picture("Multiplier", free, "common/multiplier_badge", {470, 0}, {150, 150});
  auto* multText = Text<RichLabel>("Text", mult, "X1", {0, -4}, {120, 70}, 50);
  Label* winText = ValuePlate("Win", free, "FREE SPINS WIN", {-130, -50}, {260, 60});
  // This is the first machine hook to run, before the one for the reels. Of `s` it may use data,
  // row, art, canvas and background; the rest is null, `s.freeGame` too, so the page comes as its
  // argument.
  CSZLFreeGamePanel* panel = d.freeGamePanel(s, free);
  panel->countDisplay = Ref<GameObject>(spins);
  panel->freeSpinsLabel = Ref<Label>(spinsText);
  panel->winLabel = Ref<Label>(winText);
  panel->multiplierObject = Ref<GameObject>(mult);
  panel->multiplierLabel = Ref<RichLabel>(multText);
  if (auto* withBet = dynamic_cast<CSLFFreeGamePanel*>(panel))
    withBet->totalBetLabel = Ref<Label>(ValuePlate("TotalBet", free, "BET", {170, -50}, {220, 60}));
  s.freeGame = free;
  s.freeGamePanel = panel;

  auto* pages = view->AddComponent<PagedScrollView>();
  pages->content = Ref<GameObject>(content);
  pages->draggable = false;  // the reels turn the pages
  pages->Layout();
  s.paged = view;
}

void BuildTopPanel(MachineScreen& s, const MachineScreenDesign& d) {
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
  // The pivot on the left edge, at -230 in a track 460 wide, keeps that edge in place when the
  // bar's width or scale changes, so it fills to the right.
  bar->transform().pivot({0, 0.5f});
  GameObject* xpIcon = Picture("Icon", xp, "common/xp_star", {-230, 0}, {92, 92});
  Label* level = Text("Level", xp, "1", {-230, -3}, {80, 50}, 34, Color::Rgb(90, 40, 0));
  Label* percent = Text("Percent", xp, "0.0%", {40, 1}, {300, 36}, 26);
  s.infoButton = MakeButton("Info", top, "common/info", {890, 2}, {84, 84});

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
  s.top = top;
  s.coins = bank;
  experience->journaled = true;
  s.xp = experience;

  // `s.top`, `s.coins`, `s.xp` and `s.infoButton` are filled before the hook, so the machine can
  // use them; `s.topPanel` and the panel's own coin and xp references follow after it.
  CSTopPanel* panel = d.topPanel(s, top);
  panel->coinPanel = Ref<CSBankCoinPanel>(bank);
  panel->xpPanel = Ref<CSExperiencePanel>(experience);
  const Ref<CSTopPanel> ref(panel);
  // The scene is captured by value because `s` is a local of BuildMachineScreen and is gone when a
  // tap comes.
  lobby->onClick.Add(ref, [scene = s.row->loadingScene](CSTopPanel& p) { p.OnLobby(scene); });
  buy->onClick.Add(ref, &CSTopPanel::OnBuyCoins);
  s.topPanel = panel;
}

void BuildBottomPanel(MachineScreen& s, const MachineScreenDesign& d) {
  const CSMachineData& m = *s.data;
  GameObject* bottom = Make("BottomPanel", s.canvas, {0, kBottomY}, {1920, 140});
  AddImage(bottom, "common/bottom_bar");
  Label* win = ValuePlate("Win", bottom, "WIN", {-640, -8}, {340, 74});
  Button* minus = MakeButton("BetMinus", bottom, "common/bet_minus", {-340, -8}, {90, 90});
  Label* bet = ValuePlate("TotalBet", bottom, "TOTAL BET", {-150, -8}, {260, 74});
  Button* plus = MakeButton("BetPlus", bottom, "common/bet_plus", {40, -8}, {90, 90});
  Button* max = MakeButton("BetMax", bottom, "common/bet_max", {250, -8}, {200, 96});
  Button* spin = MakeButton("Spin", bottom, "common/spin", {760, 40}, {210, 210});
  s.bottom = bottom;

  // The hook gets the bar with its buttons made and `s.bottom` set, but before the builder has put
  // any reference, bet limit or click handler in place.
  CSBottomPanel* panel = d.bottomPanel(s, bottom);
  panel->coins = Ref<CSBankCoinPanel>(s.coins);
  panel->xp = Ref<CSExperiencePanel>(s.xp);
  panel->spinButton = Ref<Button>(spin);
  panel->betLabel = Ref<Label>(bet);
  panel->winLabel = Ref<Label>(win);
  panel->minBet = m.MinBet();
  panel->maxStep = m.MaxStep();
  panel->savedStep = s.row->betStep;
  const Ref<CSBottomPanel> ref(panel);
  minus->onClick.Add(ref, [](CSBottomPanel& t) { t.OnChangeMultipiler(-1); });
  plus->onClick.Add(ref, [](CSBottomPanel& t) { t.OnChangeMultipiler(1); });
  max->onClick.Add(ref, &CSBottomPanel::OnBetMax);
  const Ref<CSReels> reels(s.reelsController);
  // Spin goes straight to the reels controller and not through the panel, so BuildReels must have
  // run first.
  spin->onClick.Add(reels, &CSReels::Spin);
  panel->journaled = true;
  s.bottomPanel = panel;
}

void BuildPaytable(MachineScreen& s) {
  const Vec2 board{1560, 940};
  GameObject* overlay = Overlay("Paytable", s.canvas, board, "common/panel");
  GameObject* b = overlay->Find("Board");
  // The pages get 1560 x 940 less 60 each way, 1500 x 880, a margin of 30 all round. The bottom
  // panel is passed in, so it must be built already.
  BuildPaytablePages(b, board - Vec2{60, 60}, *s.data, s.bottomPanel);
  // Made after the pages so it lies on top of them. Its centre is 50 in from the corner and it is
  // 88 wide, which leaves 6 to the board's edge.
  Button* close =
      MakeButton("Close", b, "common/close", {board.x / 2 - 50, board.y / 2 - 50}, {88, 88});
  auto* info = overlay->AddComponent<CSInfo>();
  info->board = Ref<GameObject>(b);
  info->duration = 0.35f;
  const Ref<CSInfo> ref(info);
  close->onClick.Add(ref, &CSInfo::OnClose);
  s.paytable = overlay;
  s.info = info;
}

void BuildStore(MachineScreen& s) {
  // Needs the coin bank from the top bar, and WireStore needs the top panel, so both must exist.
  s.store = BuildStorePanel(s.canvas, s.coins);
  WireStore(s.topPanel, s.store);
  // Left of the machines' own top-bar buttons (Zombieland's settings at 790, Info at 890).
  s.settings = BuildSettingsPanels(s.canvas, s.top, {690, 2});
  BuildAuthPanels(s.canvas, s.settings, s.coins);
}

// Builds two alerts from one shared layout, then shifts its pieces to make room for extra labels.
// The level-up alert is tied to the experience panel here; the reward alert is tied to the reels
// later, by WireFreeGameTotal.
void BuildAlerts(MachineScreen& s) {
  {
    AlertParts a = AlertLayout("LevelUpAlert", s.canvas, "common/title_level_up");
    GameObject* stars = Make("Stars", a.title, {0, 0}, {640, 130});
    const Vec3 at[] = {{-300, 20}, {300, 20}, {-220, 90}, {220, 90}, {-360, -40}, {360, -40}};
    for (size_t i = 0; i < std::size(at); ++i) {
      GameObject* star = Picture("Star " + std::to_string(i), stars, "common/xp_star",
                                 {at[i].x, at[i].y}, {70, 70}, Color::White());
      // Each star is turned 25 further than the one before, from -60 for the first to 65 for the
      // sixth.
      star->transform().localRotation(static_cast<float>(i) * 25.0f - 60.0f);
    }
    Text("LevelUp Text", a.title, "YOU REACHED LEVEL", {0, -105}, {600, 44}, 30, kText);
    // The new level tops the board; the reward and the buttons sit below it.
    a.board->transform().localPosition({0, -150, 0});
    Label* level = Text("Level", a.panel, "1", {0, 100}, {300, 90}, 80, kGold);
    a.reward->transform().localPosition({0, 15, 0});
    a.panel->Find("Layout")->transform().localPosition({0, -95, 0});
    auto* alert = WireAlert<CSLevelUpAlert>(a, s.coins);
    alert->level = Ref<Label>(level);
    s.levelUp = alert;
    s.xp->alert = Ref<CSLevelUpAlert>(alert);
  }
  {
    AlertParts a = AlertLayout("RewardAlert", s.canvas, "common/title_total_win");
    s.rewardAlert = WireAlert<CSAlertRewardAnim>(a, s.coins);
    s.rewardAlert->payOnLeaving = true;  // a free game's total, won
    // What the free game was: its spins and multiplier, above the total.
    a.reward->transform().localPosition({0, 40, 0});
    Label* summary = Text("Summary", a.panel, "", {0, 118}, {600, 70}, 28, kText);
    summary->wrap = true;
    s.reelsController->freeGameSummary = Ref<Label>(summary);
  }
}

// Over everything of the machine: the title of the tier, the amount counting up
// and coins raining; a tap anywhere skips, then closes.
void BuildCelebration(MachineScreen& s) {
  GameObject* root = Make("Celebration", s.canvas, {0, 0}, {4000, 4000});
  Modal(root);
  // This image fills the root and takes taps, which gives the Button on the same object something
  // to be hit on anywhere on the screen.
  AddImage(root, "", Color::Rgb(0, 0, 0, 0.6f), true);
  root->AddComponent<CanvasGroup>();
  Image* title = AddImage(Make("Title", root, {0, 200}, {1000, 325}), "common/big_win_title",
                          Color::White(), false);
  title->preserveAspect = true;
  auto* amount = Text<RichLabel>("Amount", root, "", {0, -60}, {1400, 150}, 120, kGold);
  // On a canvas 1080 high, 560 is 20 above the top edge at 540, so the coins start out of sight
  // and fall in.
  GameObject* shower = Make("Coins", root, {0, 560}, {10, 10});
  auto* coins = shower->AddComponent<ParticleSystem>();
  coins->main.duration = 1;
  coins->main.loop = true;
  coins->main.playOnAwake = false;
  coins->main.startLifetime = MinMaxCurve::Between(2.2f, 3.0f);
  coins->main.startSpeed = MinMaxCurve::Between(40, 260);
  coins->main.startSize = MinMaxCurve::Between(40, 80);
  coins->main.gravity = 420;
  // At 70 a second, each living 2.2 to 3.0 seconds, about 180 coins would be alive at once, so
  // once the shower is full this cap is what limits it.
  coins->main.maxParticles = 160;
  coins->main.endColor = Color::White();
  coins->rateOverTime = 70;
  coins->shapeRadius = 900;
  coins->spreadDegrees = 120;
  coins->sprite = Assets::LoadSprite("common/coin_particle");
  auto* celebration = root->AddComponent<CSWinCelebration>();
  celebration->title = Ref<Image>(title);
  celebration->amount = Ref<RichLabel>(amount);
  celebration->coins = Ref<ParticleSystem>(coins);
  root->AddComponent<Button>()->onClick.Add(celebration, &CSWinCelebration::OnTap);
  s.reelsController->celebration = Ref<CSWinCelebration>(celebration);
}

}  // namespace

void WireStore(CSTopPanel* top, CSGameStore* store) {
  top->BuyCoinsEvent.Add(store, &CSGameStore::Appear);
  top->OutOfCoinsEvent.Add(store, &CSGameStore::AppearOutOfCoins);
}

void WireFreeGameTotal(CSReels* reels, CSAlertRewardAnim* alert) {
  reels->FreeGameTotalEvent.Add(alert,
                                [](CSAlertRewardAnim& a, const CSReels::FreeGameTotal& total) {
                                  // Both flags are set before AppearWithReward, so the alert opens
                                  // with those of this total and not with what an earlier free
                                  // game left in it.
                                  a.paying = total.paying;
                                  a.doubled = total.doubled;
                                  a.AppearWithReward(total.win, {});
                                });
}

// The checks come before anything is built: an unknown machine, a missing art pack or bad design
// data each puts up the cannot-open screen and returns, so no half-built machine screen is left
// behind.
void BuildMachineScreen(const MachineScreenDesign& d) {
  const MachineRow* row = MachineCatalog::Find(d.machine);
  if (!row) {
    const std::string error = MachineCatalog::Unknown(d.machine);
    Debug::LogError(error);
    BuildMachineCannotOpen(error);
    return;
  }
  // The background and the logo come from this pack, so it must be in before they are made.
  if (!Packs::Await(row->art)) {
    BuildMachineCannotOpen(
        row->title + "'s pictures did not come down. Check the connection and open it again.");
    return;
  }
  const CSMachineLoad load = MachineCatalog::Load(d.machine);
  if (!load) {
    Debug::LogError(load.error());
    BuildMachineCannotOpen(load.error());
    return;
  }
  BuildServices();
  RegisterWinEffects();
  MachineScreen s;
  s.data = &*load;
  s.row = row;
  s.art = row->art;
  s.canvas = BuildCanvas();
  s.background = Picture("Background", s.canvas, s.art + "/background", {0, 0}, {1920, 1080});
  BuildPagedView(s, d);
  BuildReels(s, d);
  // Effects are drawn over the bars and copied under this object.
  s.effects = Make("Effects", nullptr, {0, 0}, {10, 10});
  BuildTopPanel(s, d);
  BuildBottomPanel(s, d);
  BuildPaytable(s);
  BuildStore(s);
  s.canvas->AddComponent<CSSceneMusic>()->track = row->music;
  BuildAlerts(s);
  // Runs before the last wiring below: the builder has not yet given the reels controller its
  // basePanel, topPanel, freeGamePanel and pageView, and `s.effects` is still outside the canvas.
  // An empty hook is skipped.
  if (d.own) d.own(s);
  BuildCelebration(s);
  // Joining the canvas last makes this its last child, so particles are drawn over everything, the
  // celebration too.
  s.effects->SetParent(s.canvas);

  auto* fit = s.canvas->GetComponent<ScreenFit>();
  // The number is half the bar's height: 490 + 50 = 540, the canvas's top edge, and for the bottom
  // bar -470 - 70 = -540.
  fit->top.push_back({Ref<GameObject>(s.top), 50});
  fit->bottom.push_back({Ref<GameObject>(s.bottom), 70});
  // Assigned, not appended: this replaces a list the `own` hook may have set, while top, bottom
  // and cover keep the hook's entries and add to them.
  fit->fullWidth = {Ref<GameObject>(s.top), Ref<GameObject>(s.bottom)};
  fit->cover.push_back(Ref<GameObject>(s.background));  // beside what the machine covers

  CSReels* reels = s.reelsController;
  // The controller and the bottom panel need each other: Spin was bound to the controller when the
  // bar was made, and the controller gets the bar only now.
  reels->basePanel = Ref<CSBottomPanel>(s.bottomPanel);
  reels->topPanel = Ref<CSTopPanel>(s.topPanel);
  reels->freeGamePanel = Ref<CSFreeGamePanel>(s.freeGamePanel);
  reels->pageView = Ref<PagedScrollView>(s.paged->GetComponent<PagedScrollView>());
  WireFreeGameTotal(reels, s.rewardAlert);
}

}  // namespace slots
