// The lobby, "GameLobby": the machine tiles, the free coins (welcome bonus,
// daily reward, timed present, bonus wheel) and the balance.
//
// Object paths (stable: tests and scripts tap them):
//   Services                  kept across scenes (made by start-up, or here when the lobby
//                             opens on its own)
//   Canvas/Background
//   Canvas/Column             portrait only: the viewport the lobby's column scrolls in
//                             (a ScrollView on the canvas moves WheelButton, Present,
//                             Themes and DailyReward through it)
//   Canvas/TopPanel           Coins (CSBankCoinPanel): Plate, Icon, Text; BuyCoins (opens
//                             Store); Title. The right end is kept free for the settings menu.
//   Canvas/Themes             a tile (CSGameBack, Toggle) for each machine of the catalog,
//                             named by its scene (SevenSlots, LuckyFarm, Zombieland), each
//                             with Selected (lit when chosen last), Image (the button);
//                             then ComingSoon
//   Canvas/WheelButton        CSLobbyWheel: SpinIt (the pulsing badge), Timer/Text
//   Canvas/Present            CSLobbyPresent: Timer/Text, Bar; Box (the gift, a template copy)
//   Canvas/DailyReward        CSLobbyDailyReward: Day 0 .. Day 6 (CSLobbyDayReward, Toggle:
//                             Lit, Day, Reward), Collect
//   Canvas/Wheel              CSBonusWheel: Content/Wheel, Content/Spin, Content/Days/Day 0..6
//   Canvas/WheelAlert         the wheel's prize (CSLobbyWheelAlert): .../Layout/Collect
//   Canvas/WelcomeAlert       CSAlertWellcome: .../Layout/Collect
//   Canvas/Store              the store overlay (scenes/StorePanel.h)
//   Canvas/TopPanel/Menu, Canvas/TopPanel/MenuPanel, Canvas/Settings: the settings
//   Canvas/AuthEmail, AuthReward, AuthLoading, MessageBox: sign-in (scenes/AuthPanels.h)
#include <algorithm>
#include <string>
#include <vector>

#include "core/CSSceneMusic.h"
#include "lobby/CSAlertWellcome.h"
#include "lobby/CSBonusWheel.h"
#include "lobby/CSFreeCoins.h"
#include "lobby/CSGameBack.h"
#include "lobby/CSGameLobby.h"
#include "lobby/CSLobbyDailyReward.h"
#include "lobby/CSLobbyPresent.h"
#include "machines/MachineCatalog.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toggle.h"
#include "scenes/AlertKit.h"
#include "scenes/AuthPanels.h"
#include "scenes/MachineScreen.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenFit.h"
#include "scenes/StorePanel.h"
#include "store/CSGameStore.h"

namespace slots {
namespace {

using namespace kit;

// Builds the whole lobby in one pass and wires its buttons to the components that act on them. The
// struct hands shared pointers from one builder to the next, so order matters: canvas, effects
// layer and CSGameLobby come first, then the top panel, whose coin panel the store, present, daily
// reward and alerts all take. The struct is gone once the build returns, so click handlers copy
// the pointers they need and check a Ref before using them. Later siblings draw over earlier ones,
// which is why the build ends by reordering a few.
struct Lobby {
  GameObject* canvas = nullptr;
  GameObject* effects = nullptr;
  GameObject* top = nullptr;
  CSBankCoinPanel* coins = nullptr;
  CSGameLobby* lobby = nullptr;
  CSLobbyDailyReward* daily = nullptr;
};

void BuildTopPanel(Lobby& l) {
  l.top = Make("TopPanel", l.canvas, {0, screen::kTopY}, {1920, 100});
  AddImage(l.top, "common/top_bar");
  GameObject* coins = Make("Coins", l.top, {-640, 2}, {360, 76});
  Picture("Plate", coins, "common/value_plate", {20, 0}, {320, 70});
  GameObject* coinIcon = Picture("Icon", coins, "common/coin", {-150, 0}, {84, 84});
  Label* coinText = Text("Text", coins, "0", {30, 2}, {260, 60}, 42, kGold);
  l.coins = coins->AddComponent<CSBankCoinPanel>();
  l.coins->text = Ref<Label>(coinText);
  l.coins->coinIcon = Ref<GameObject>(coinIcon);
  l.coins->particle = Ref<ParticleSystem>(Effect("CoinParticle", l.effects, "common/coin_particle",
                                                 1.0f, 14, Color::White(), Color::White()));
  Text("Title", l.top, "CHOOSE YOUR MACHINE", {200, 2}, {700, 60}, 40, kGold);
  Button* buy = MakeButton("BuyCoins", l.top, "common/buy_coins", {-320, 2}, {220, 82});
  CSGameStore* store = BuildStorePanel(l.canvas, l.coins);
  buy->onClick.Add(store, [](CSGameStore& s) { s.Appear(); });
}

// One tile: the glow when chosen, the picture that opens it.
void Tile(Lobby& l, GameObject* themes, ToggleGroup* group, const std::string& name,
          const std::string& scene, const std::string& art, float x) {
  GameObject* tile = Make(name, themes, {x, 0}, {360, 480});
  GameObject* selected = Picture("Selected", tile, "lobby/tile_selected", {0, 0}, {420, 540});
  auto* toggle = tile->AddComponent<Toggle>();
  toggle->graphic = Ref<Graphic>(selected->GetComponent<Image>());
  toggle->group(group);
  GameObject* image = Make("Image", tile, {0, 0}, {360, 480});
  AddImage(image, "", Color::White(), true);
  auto* play = image->AddComponent<Button>();
  auto* back = tile->AddComponent<CSGameBack>();
  back->data = {scene, Assets::LoadSprite(art), 0};
  back->image = Ref<Image>(image->GetComponent<Image>());
  back->playButton = Ref<Button>(play);
  CSGameLobby* lobby = l.lobby;
  const Ref<GameObject> self(tile);
  play->onClick.Add(lobby, [self](CSGameLobby& l) {
    if (self) l.OnTile(self.get());
  });
  toggle->onValueChanged.Add(lobby, [self](CSGameLobby& l) {
    if (self) l.OnPlay(self.get());
  });
}

void BuildThemes(Lobby& l) {
  GameObject* themes = Make("Themes", l.canvas, {0, 60}, {1560, 520});
  themes->transform().localScale({0.9f, 0.9f, 1});  // room for the wheel and the present
  auto* group = themes->AddComponent<ToggleGroup>();
  group->allowSwitchOff = true;  // nothing is marked before the first choice
  // The tiles side by side, centred, the coming-soon tile last.
  const auto& machines = MachineCatalog::All();
  constexpr float kPitch = 380;
  float x = -kPitch * static_cast<float>(machines.size()) / 2;
  for (const MachineRow& m : machines) {
    Tile(l, themes, group, m.scene, m.loadingScene, m.tile, x);
    x += kPitch;
  }
  Button* soon = MakeButton("ComingSoon", themes, "lobby/tile_coming_soon", {x, 0}, {360, 480});
  CSGameLobby* lobby = l.lobby;
  soon->onClick.Add(lobby, &CSGameLobby::OnComingSoon);
  l.lobby->themesContent = Ref<GameObject>(themes);
}

// A dark plate with a countdown on it.
Label* TimerPlate(GameObject* parent, Vec2 at) {
  GameObject* plate = Picture("Timer", parent, "lobby/timer_plate", at, {200, 56});
  // Callers get the label, which they need for the text, and reach the plate as its parent;
  // putting another object between the two would break their timerBoard.
  return Text("Text", plate, "", {0, 2}, {180, 44}, 30, kText);
}

void BuildWheelButton(Lobby& l) {
  Button* button =
      MakeButton("WheelButton", l.canvas, "lobby/wheel_button", {-830, 170}, {170, 170});
  GameObject* go = button->gameObject();
  GameObject* badge = Picture("SpinIt", go, "lobby/wheel_badge", {0, -96}, {140, 56});
  Label* timer = TimerPlate(go, {0, -100});
  auto* wheel = go->AddComponent<CSLobbyWheel>();
  wheel->spinIt = Ref<GameObject>(badge);
  wheel->timerBoard = Ref<GameObject>(timer->gameObject()->parent());
  wheel->timerLabel = Ref<Label>(timer);
  CSGameLobby* lobby = l.lobby;
  button->onClick.Add(lobby, &CSGameLobby::OnWheel);
}

void BuildPresent(Lobby& l) {
  GameObject* go = Make("Present", l.canvas, {830, 190}, {200, 200});
  Label* timer = TimerPlate(go, {0, -130});
  GameObject* bar = Picture("Bar", go, "common/progress_bar_fill", {0, -172}, {180, 18});
  auto* fill = bar->GetComponent<Image>();
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillAmount(0);
  auto* present = go->AddComponent<CSLobbyPresent>();
  present->timerLabel = Ref<Label>(timer);
  present->timerBoard = Ref<GameObject>(timer->gameObject()->parent());
  present->bar = Ref<Image>(fill);
  present->coinPanel = Ref<CSBankCoinPanel>(l.coins);
  present->reward = CSFreeCoins::kPresentReward;
  present->timeProperty = CSTimeProperty::Minutes | CSTimeProperty::Seconds;
  present->present = [](GameObject* parent) {
    Button* b = MakeButton("Box", parent, "lobby/present_closed", {0, 0}, {200, 200});
    b->gameObject()->AddComponent<CanvasGroup>();
    auto* box = b->gameObject()->AddComponent<CSLobbyPresentBox>();
    b->onClick.Add(box, &CSLobbyPresentBox::OnPresent);
    return b->gameObject();
  };
}

void BuildDailyReward(Lobby& l) {
  GameObject* go = Make("DailyReward", l.canvas, {0, -355}, {1800, 240});
  auto* daily = go->AddComponent<CSLobbyDailyReward>();
  for (size_t i = 0; i < CSFreeCoins::kDailyCards.size(); ++i) {
    const float x = -760 + static_cast<float>(i) * 190;
    GameObject* card =
        Picture("Day " + std::to_string(i), go, "lobby/daily_card", {x, 0}, {180, 220});
    GameObject* lit = Picture("Lit", card, "lobby/daily_card_lit", {0, 0}, {180, 220});
    // Collected: the card greys with a tick (over the lit glow, under its day and amount).
    GameObject* claimed =
        Picture("Claimed", card, "lobby/daily_card_collected", {0, 0}, {180, 220});
    claimed->SetActive(false);
    Picture("Day", card, "lobby/day_" + std::to_string(i + 1), {0, 96}, {140, 50});
    auto* label = Text<RichLabel>("Reward", card, "", {0, -74}, {170, 40}, 28, kGold);
    auto* toggle = card->AddComponent<Toggle>();
    toggle->graphic = Ref<Graphic>(lit->GetComponent<Image>());
    toggle->interactable(false);  // lit by the day, not by a tap
    auto* reward = card->AddComponent<CSLobbyDayReward>();
    reward->reward = CSFreeCoins::kDailyCards[i];
    reward->rewardLabel = Ref<RichLabel>(label);
    reward->claimed = Ref<GameObject>(claimed);
    daily->days.push_back(Ref<CSLobbyDayReward>(reward));
  }
  Button* collect = MakeButton("Collect", go, "common/collect", {700, 0}, {300, 110});
  collect->interactable(false);
  daily->collect = Ref<Button>(collect);
  daily->coinPanel = Ref<CSBankCoinPanel>(l.coins);
  collect->onClick.Add(daily, &CSLobbyDailyReward::OnCollect);
  l.daily = daily;
}

// A few sparkles around the wheel while it is open.
GameObject* WheelSparkles(GameObject* parent) {
  GameObject* go = Make("Sparkles", parent, {0, -20}, {10, 10});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.duration = 2;
  ps->main.loop = true;
  ps->main.startLifetime = MinMaxCurve::Between(0.8f, 1.6f);
  ps->main.startSpeed = MinMaxCurve::Between(20, 80);
  ps->main.startSize = MinMaxCurve::Between(18, 40);
  ps->main.startColor = kGold;
  ps->main.endColor = Color::Rgb(255, 255, 255, 0);
  // With lifetimes of 0.8 to 1.6 seconds, 14 a second keeps about 17 sparkles alive at once. The
  // radius of 380 is half the 760 frame, and the end colour has alpha 0, so they fade out instead
  // of vanishing.
  ps->rateOverTime = 14;
  ps->shapeRadius = 380;
  ps->sprite = Assets::LoadSprite("common/sparkle");
  return go;
}

void BuildWheel(Lobby& l) {
  GameObject* root = Make("Wheel", l.canvas, {0, 0}, {4000, 4000});
  AddImage(root, "", Color::Rgb(8, 2, 20, 0), true);
  auto* group = root->AddComponent<CanvasGroup>();
  GameObject* content = Make("Content", root, {0, 0}, {1400, 1000});
  content->AddComponent<CanvasGroup>()->alpha(0);
  Picture("Title", content, "common/title_bonus_wheel", {0, 440}, {640, 130});
  GameObject* ring = Picture("Ring", content, "wheel/frame", {0, -40}, {760, 760});
  GameObject* wheel = Picture("Wheel", content, "wheel/wheel", {0, -40}, {676, 676});
  Picture("Lights", content, "wheel/frame_lights", {0, -40}, {760, 760});
  Picture("Pointer", content, "wheel/pointer", {0, 310}, {90, 117})
      ->transform()
      .localRotation(180);  // its tip down, onto the top sector
  Button* spin = MakeButton("Spin", content, "wheel/spin_button", {0, -40}, {190, 190});

  GameObject* days = Make("Days", content, {-560, -40}, {120, 740});
  Text("Caption", days, "DAY BONUS", {0, 380}, {300, 40}, 30, kGold);
  auto* markers = days->AddComponent<CSBonusWheelDay>();
  for (int i = 0; i < CSFreeCoins::kWheelDays; ++i) {
    const std::string n = std::to_string(i + 1);
    GameObject* marker = Picture("Day " + std::to_string(i), days, "wheel/day_" + n,
                                 {0, 300 - static_cast<float>(i) * 100}, {90, 90});
    GameObject* on = Picture("On", marker, "wheel/day_" + n + "_on", {0, 0}, {90, 90});
    auto* toggle = marker->AddComponent<Toggle>();
    toggle->graphic = Ref<Graphic>(on->GetComponent<Image>());
    toggle->interactable(false);
    markers->days.push_back(Ref<Toggle>(toggle));
  }

  auto* animation = root->AddComponent<CSBonusWheelAnimation>();
  animation->canvas = Ref<CanvasGroup>(group);
  animation->content = Ref<GameObject>(content);
  animation->ring = Ref<GameObject>(ring);
  animation->duration = 0.4f;
  animation->wheelParticle = [](GameObject* parent) { return WheelSparkles(parent); };
  auto* bonus = root->AddComponent<CSBonusWheel>();
  bonus->rotate = 5;
  bonus->duration = 5;
  bonus->wheel = Ref<GameObject>(wheel);
  bonus->day = Ref<CSBonusWheelDay>(markers);
  spin->onClick.Add(bonus, &CSBonusWheel::OnSpin);
  l.lobby->wheel = Ref<CSBonusWheel>(bonus);

  // The prize alert sits over the wheel, outside its input group.
  AlertParts a = AlertLayout("WheelAlert", l.canvas, "common/title_bonus_wheel");
  auto* alert = WireAlert<CSLobbyWheelAlert>(a, l.coins);
  alert->overlay = true;  // the wheel's own prize, over the wheel
  alert->mainWheel = Ref<CSBonusWheel>(bonus);
  bonus->alert = Ref<CSLobbyWheelAlert>(alert);
}

// Portrait: the free coins, the tiles and the daily cards in one column that scrolls
// under the top bar, at sizes a phone shows readably. Landscape keeps the scene's own
// places; the column, its masks and its scrolling are off there.
void BuildColumn(Lobby& l, ScreenFit& fit, GameObject* background) {
  GameObject* column = Make("Column", l.canvas, {0, 0}, {1000, 1000});
  AddImage(column, "", Color::Rgb(0, 0, 0, 0), true);  // drags on the gaps scroll too
  column->SetSiblingIndex(background->siblingIndex() + 1);
  column->SetActive(false);
  auto* scroll = l.canvas->AddComponent<ScrollView>();
  scroll->viewport = Ref<GameObject>(column);
  scroll->enabled(false);
  std::vector<Ref<RectMask>> masks;
  for (const char* name : {"WheelButton", "Present", "Themes", "DailyReward"}) {
    GameObject* go = l.canvas->Find(name);
    scroll->content.push_back(Ref<GameObject>(go));
    auto* mask = go->AddComponent<RectMask>();
    mask->area = Ref<GameObject>(column);
    mask->enabled(false);
    masks.push_back(Ref<RectMask>(mask));
  }
  fit.arrange = [column = Ref<GameObject>(column), scroll = Ref<ScrollView>(scroll), masks,
                 top = Ref<GameObject>(l.top),
                 back = Ref<GameObject>(background)](ScreenFit& f, bool portrait) {
    if (!column || !scroll || !top || !back) return;
    column->SetActive(portrait);
    scroll->enabled(portrait);
    for (const Ref<RectMask>& m : masks)
      if (m) m->enabled(portrait);
    if (!portrait) return;
    // The backdrop's floor, its gold curve on top, is the stage the landscape tiles stand
    // on; behind a column that scrolls it would cut across the tiles, so it falls below
    // the window and the rays fill it.
    const Vec2 canvas = f.transform().size();
    constexpr float kAboveFloor = 526.0f / 720;  // of the art's height, over the curve
    const float backHeight = canvas.y / kAboveFloor;
    f.Place(back.get(), {0, (canvas.y - backHeight) / 2});
    back->transform().size({std::max(canvas.x, backHeight * 16 / 9), backHeight});
    GameObject* wheel = scroll->content[0].get();
    GameObject* present = scroll->content[1].get();
    GameObject* themes = scroll->content[2].get();
    GameObject* daily = scroll->content[3].get();
    if (!wheel || !present || !themes || !daily) return;
    const float left = f.safeMin().x, right = f.safeMax().x, width = right - left;
    const float mid = (left + right) / 2;
    const float under = f.safeMax().y - top->transform().size().y;
    const float foot = f.safeMin().y;
    f.Place(column.get(), {mid, (under + foot) / 2});
    column->transform().size({width, under - foot});
    constexpr float kGap = 30;
    float y = under - kGap;  // the column's cursor, going down

    // The wheel and the present side by side, with their timers under them.
    constexpr float kCoins = 1.15f;
    f.Place(wheel, {mid - width / 4, y - 100 * kCoins}, kCoins);
    f.Place(present, {mid + width / 4, y - 110 * kCoins}, kCoins);
    y -= 330 * kCoins;

    // The tiles, as many a row as fit at least two, each with its glow.
    constexpr Vec2 kTile{420, 540};
    const int across = std::clamp(static_cast<int>((width - 2 * kGap) / (kTile.x * 1.1f)), 2, 4);
    const float tile = std::min(1.3f, (width - kGap * static_cast<float>(across + 1)) /
                                          (kTile.x * static_cast<float>(across)));
    const auto tiles = static_cast<int>(themes->childCount());
    const int rows = (tiles + across - 1) / across;
    const float pitchX = kTile.x + kGap / tile, pitchY = kTile.y + kGap / tile;
    const float tilesHeight = pitchY * static_cast<float>(rows) * tile;
    f.Place(themes, {mid, y - tilesHeight / 2}, tile / themes->transform().localScale().x);
    for (int i = 0; i < tiles; ++i) {
      const int r = i / across, c = i % across;
      const int inRow = std::min(across, tiles - r * across);
      f.Place(themes->child(static_cast<size_t>(i)),
              {(static_cast<float>(c) - static_cast<float>(inRow - 1) / 2) * pitchX,
               (static_cast<float>(rows - 1) / 2 - static_cast<float>(r)) * pitchY});
    }
    y -= tilesHeight + kGap;

    // The daily cards four a row, then Collect under them.
    constexpr Vec2 kCard{200, 250};
    const float card = std::min(1.3f, (width - 2 * kGap) / (kCard.x * 4));
    std::vector<GameObject*> cards;
    GameObject* collect = nullptr;
    for (size_t i = 0; i < daily->childCount(); ++i) {
      GameObject* c = daily->child(i);
      if (c->name() == "Collect")
        collect = c;
      else if (c->name().rfind("Day ", 0) == 0)
        cards.push_back(c);
    }
    const int cardRows = (static_cast<int>(cards.size()) + 3) / 4;
    const float dailyHeight = (kCard.y * static_cast<float>(cardRows) + 130) * card;
    const float dailyTop = dailyHeight / 2 / card;  // in the cards' own units
    f.Place(daily, {mid, y - dailyHeight / 2}, card);
    for (size_t i = 0; i < cards.size(); ++i) {
      const int r = static_cast<int>(i) / 4;
      const int inRow = std::min(4, static_cast<int>(cards.size()) - r * 4);
      f.Place(cards[i], {(static_cast<float>(i % 4) - static_cast<float>(inRow - 1) / 2) * kCard.x,
                         dailyTop - kCard.y * (static_cast<float>(r) + 0.5f)});
    }
    if (collect) f.Place(collect, {0, dailyTop - kCard.y * static_cast<float>(cardRows) - 60});
    y -= dailyHeight + kGap;

    scroll->contentHeight = under - y;
    scroll->Arrange();
  };
}

void BuildGameLobby() {
  BuildServices();
  Lobby l;
  l.canvas = BuildCanvas();
  l.effects = Make("Effects", nullptr, {0, 0}, {10, 10});
  GameObject* background =
      Picture("Background", l.canvas, "lobby/background", {0, 0}, {1920, 1080});
  l.lobby = l.canvas->AddComponent<CSGameLobby>();
  l.lobby->wellcomeBonus = CSFreeCoins::kWelcomeBonus;
  BuildTopPanel(l);
  BuildThemes(l);
  BuildWheelButton(l);
  BuildPresent(l);
  BuildDailyReward(l);
  BuildWheel(l);
  AlertParts a = AlertLayout("WelcomeAlert", l.canvas, "common/title_welcome");
  auto* welcome = WireAlert<CSAlertWellcome>(a, l.coins);
  welcome->dailyReward = Ref<CSLobbyDailyReward>(l.daily);
  l.lobby->wellcomeAlert = Ref<CSAlertWellcome>(welcome);
  // Store and alerts over everything but the flying coins.
  l.canvas->Find("Store")->SetAsLastSibling();
  CSSettingsPanel* settings = BuildSettingsPanels(l.canvas, l.top, {880, 2});
  BuildAuthPanels(l.canvas, settings, l.coins);
  l.canvas->AddComponent<CSSceneMusic>()->track = "music_lobby";
  l.effects->SetParent(l.canvas);

  auto* fit = l.canvas->GetComponent<ScreenFit>();
  fit->top.push_back({Ref<GameObject>(l.top), 50});
  fit->fullWidth = {Ref<GameObject>(l.top)};
  fit->cover = {Ref<GameObject>(background)};
  fit->playWidth = 1000;
  BuildColumn(l, *fit, background);
}

}  // namespace

void RegisterGameLobby(World& world) {
  world.RegisterScene("GameLobby", {[] { BuildGameLobby(); }, {}});
}

}  // namespace slots
