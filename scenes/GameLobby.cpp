// The lobby, "GameLobby": the machine tiles, the free coins (welcome bonus,
// daily reward, timed present, bonus wheel) and the balance.
//
// Object paths (stable: tests and scripts tap them):
//   Services                  kept across scenes (made by start-up, or here when the lobby
//                             opens on its own)
//   Canvas/Background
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
#include "platform/ui/RichLabel.h"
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
    Picture("Day", card, "lobby/day_" + std::to_string(i + 1), {0, 96}, {140, 50});
    auto* label = Text<RichLabel>("Reward", card, "", {0, -74}, {170, 40}, 28, kGold);
    auto* toggle = card->AddComponent<Toggle>();
    toggle->graphic = Ref<Graphic>(lit->GetComponent<Image>());
    toggle->interactable(false);  // lit by the day, not by a tap
    auto* reward = card->AddComponent<CSLobbyDayReward>();
    reward->reward = CSFreeCoins::kDailyCards[i];
    reward->rewardLabel = Ref<RichLabel>(label);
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
  fit->arrange = [themes = Ref<GameObject>(l.canvas->Find("Themes")),
                  wheel = Ref<GameObject>(l.canvas->Find("WheelButton")),
                  present = Ref<GameObject>(l.canvas->Find("Present")),
                  daily = Ref<GameObject>(l.canvas->Find("DailyReward")),
                  top = Ref<GameObject>(l.top)](ScreenFit& f, bool portrait) {
    if (!portrait || !themes || !wheel || !present || !daily || !top) return;
    // A column: the wheel and the present under the bar, the tiles two by two, the
    // daily cards at the foot.
    const float width = f.safeMax().x - f.safeMin().x;
    const float under = f.safeMax().y - top->transform().size().y;
    f.Place(wheel.get(), {-width / 2 + 150, under - 150});
    f.Place(present.get(), {width / 2 - 150, under - 140});
    const float dailyScale = std::min(1.0f, (width - 40) / daily->transform().size().x);
    const float dailyY = f.safeMin().y + 40 + daily->transform().size().y * dailyScale / 2;
    f.Place(daily.get(), {0, dailyY}, dailyScale);
    const float from = under - 320, to = dailyY + daily->transform().size().y * dailyScale / 2 + 20;
    const float tiles = std::min({1.0f, (from - to) / 1040, (width - 40) / 800});
    f.Place(themes.get(), {0, (from + to) / 2}, tiles / themes->transform().localScale().x);
    for (size_t i = 0; i < themes->childCount() && i < 4; ++i)
      f.Place(themes->child(i), {i % 2 == 0 ? -200.0f : 200.0f, i < 2 ? 260.0f : -260.0f});
  };
}

}  // namespace

void RegisterGameLobby(World& world) {
  world.RegisterScene("GameLobby", {[] { BuildGameLobby(); }, {}});
}

}  // namespace slots
